#pragma once

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "preferences/SettingsModel.h"
#include "right_panel/RightPanelModel.h"

#include <QLinearGradient>
#include <QPainter>

#include <memory>

namespace brenlux::test {

inline UsageRing ring(const QString& name, double fraction)
{
    return UsageRing {"live.ring." + name, RingLogo {"icon/" + name, QSizeF(18, 18)}, fraction, RingAccent::orange, std::nullopt, false};
}

inline NowPlaying track(const QString& title, const QString& elapsed = "0:01")
{
    NowPlaying playing;
    playing.title = title;
    playing.artist = "Artist";
    playing.elapsed = elapsed;
    playing.remaining = "-3:00";
    playing.isPlaying = true;
    return playing;
}

// A month of `weeks` full seven-day columns at level `none`.
inline ActivityMonth month(const QString& id, int weeks, bool continuous = false)
{
    return ActivityMonth {id, id, std::vector<std::vector<ActivityLevel>>(weeks, std::vector<ActivityLevel>(7, ActivityLevel::none)),
                          continuous};
}

inline RightPanelActivityDay day(int monthIndex, int column, int row, std::optional<QString> dateKey = std::nullopt)
{
    RightPanelActivityDay record;
    record.id = QStringLiteral("day.%1.%2.%3").arg(monthIndex).arg(column).arg(row);
    record.month = monthIndex;
    record.column = column;
    record.row = row;
    record.dateKey = std::move(dateKey);
    return record;
}

inline CalendarSummary calendar(const QString& title = "Monday")
{
    CalendarSummary summary;
    summary.dateTitle = title;
    summary.weekday = "Mon";
    return summary;
}

// A square cover from `top` (top left) to `bottom` (bottom right) with a white disc.
inline QImage coverImage(QColor top, QColor bottom)
{
    QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 120, 120);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(40, 40, 40, 40));
    return image;
}

// Six rings, one per AI tool, in every accent; the last one's usage is not known.
inline void fillRings(RightPanelModel& model)
{
    const std::pair<const char*, RingAccent> tools[] = {{"claude", RingAccent::orange}, {"openai", RingAccent::cyan},
                                                        {"cursor", RingAccent::blue},   {"gemini", RingAccent::violet},
                                                        {"grok", RingAccent::yellow},   {"kimi", RingAccent::orange}};
    std::vector<UsageRing> rings;
    double fraction = 0.18;
    for (const auto& [name, accent] : tools) {
        UsageRing r = ring(QString::fromLatin1(name), fraction);
        r.logo = RingLogo {QStringLiteral("icon/") + QString::fromLatin1(name), QSizeF(18, 18)};
        r.accent = accent;
        fraction += 0.14;
        rings.push_back(r);
    }
    rings.back().isUnknown = true;
    model.setLiveUsage(rings);
}

// Twelve weeks of activity in three months running on, the first day outside them.
inline void fillActivity(RightPanelModel& model)
{
    std::vector<ActivityMonth> months {month("Oct", 4), month("Nov", 4), month("Dec", 4)};
    int n = 0;
    for (auto& m : months) {
        m.continuous = true;
        for (auto& week : m.weeks) {
            for (auto& level : week) {
                level = static_cast<ActivityLevel>((n * 7 + n / 3) % 5);
                ++n;
            }
        }
    }
    months.front().weeks.front()[0] = ActivityLevel::outside;
    model.setLiveActivity(months, day(2, 3, 4));
}

// Every widget filled, as a user with every tool connected sees it: the rings and activity
// above, the day's events (one across midnight, one with a meeting service) and a playing track
// over a light cover. The media closures are set, doing nothing.
inline void fillPanel(RightPanelModel& model)
{
    model.musicCommand = [](PlayerCommand) {};
    model.musicSeek = [](double) {};
    model.musicOutput = [] {};
    fillRings(model);
    fillActivity(model);
    CalendarSummary summary = calendar("17");
    summary.weekday = "Thursday";
    summary.month = 12;
    CalendarDay today;
    today.isToday = true;
    const auto event = [](const char* id, const char* title, CalendarTime start, CalendarTime end, EventMarker marker) {
        CalendarEvent e;
        e.id = QString::fromLatin1(id);
        e.title = QString::fromLatin1(title);
        e.start = start;
        e.end = end;
        e.marker = marker;
        return e;
    };
    CalendarEvent standup = event("standup", "Team standup", {9, 0}, {9, 15}, EventMarker::violet);
    standup.service = CalendarService {QStringLiteral("Video call"), std::nullopt, QSizeF(14, 14)};
    standup.hasMeetingLink = true;
    today.events = {standup, event("late", "Release night watch", {23, 0}, {1, 0}, EventMarker::magenta),
                    event("review", "Design review", {11, 0}, {13, 30}, EventMarker::blue),
                    event("lunch", "Lunch", {12, 15}, {12, 45}, EventMarker::blue),
                    event("retro", "Retro", {15, 0}, {16, 0}, EventMarker::violet)};
    summary.days = {today};
    model.setLiveCalendar(summary);
    model.setCalendarPresentation(CalendarPresentation {false, 4, true, true, true, CalendarTimeFormat::twelveHour});
    NowPlaying playing = track("Morning Light");
    playing.artist = "The Quiet Hours";
    playing.elapsed = "1:12";
    playing.remaining = "-2:40";
    playing.progress = 0.31;
    playing.artwork = makeArtworkImage(QStringLiteral("light|cover"), coverImage(QColor(250, 230, 200), QColor(240, 190, 150)));
    model.setLiveMusic(playing);
}

// A model on a manual clock and scheduler that counts its published changes.
struct ModelRig {
    ManualClock clock;
    ManualScheduler scheduler {&clock};
    std::unique_ptr<RightPanelModel> model;
    int changes = 0;
    bool reduce = false;

    explicit ModelRig(std::vector<SettingsWidget> widgets = {SettingsWidget::aiUsage, SettingsWidget::activity,
                                                               SettingsWidget::calendar, SettingsWidget::music},
                      std::optional<RightPanelOverview> data = std::nullopt)
        : model(std::make_unique<RightPanelModel>(std::move(data), std::move(widgets), clock, scheduler))
    {
        QObject::connect(model.get(), &RightPanelModel::changed, [this] { ++changes; });
        model->reduceMotion = [this] { return reduce; };
    }

    // Presents the panel, so that the layout animation is a spring.
    void present()
    {
        model->panelOpening(true);
        model->panelOpened();
    }
};

// A presented model with four live sections, bound to real widget settings through the
// closures the application sets.
struct SettingsRig : ModelRig {
    SettingsModel settings;
    int keyboardRequests = 0;
    int keyboardReleases = 0;

    SettingsRig()
        : ModelRig(std::vector<SettingsWidget> {})
    {
        settings.setWidgets(WidgetSettings::normalized(
            {SettingsWidget::aiUsage, SettingsWidget::activity, SettingsWidget::calendar, SettingsWidget::music}, {}));
        model->moveWidget = [this](SettingsWidget widget, int index) {
            auto value = settings.widgets();
            value.moveVisibleWidget(widget, index);
            settings.setWidgets(value);
        };
        model->addWidget = [this](SettingsWidget widget) {
            auto value = settings.widgets();
            value.shown.insert(widget);
            settings.setWidgets(WidgetSettings::normalized(value.shown, value.order));
        };
        model->removeWidget = [this](SettingsWidget widget) {
            auto value = settings.widgets();
            value.shown.erase(widget);
            settings.setWidgets(WidgetSettings::normalized(value.shown, value.order));
        };
        model->requestKeyboardInput = [this] { ++keyboardRequests; };
        model->releaseKeyboardFocus = [this] { ++keyboardReleases; };
        model->bindWidgetSettings(settings);
        model->setLiveUsage(std::vector {ring("claude", 0.3)});
        model->setLiveActivity(std::vector {month("jan", 5)}, day(0, 0, 0));
        model->setLiveCalendar(calendar());
        model->setLiveMusic(track("Song"));
        present();
    }

    void drag(double translation)
    {
        auto press = *model->press();
        press.translation = translation;
        model->pressMoved(press);
    }
};

} // namespace brenlux::test
