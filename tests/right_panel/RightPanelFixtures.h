#pragma once

#include "core/Clock.h"
#include "core/Scheduler.h"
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

} // namespace brenlux::test
