#pragma once

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "preferences/SettingsModel.h"
#include "right_panel/RightPanelModel.h"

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
