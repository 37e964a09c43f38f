#include "RightPanelFixtures.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;

namespace {

RightPanelOverview overview()
{
    RightPanelOverview data;
    data.usage = {ring("claude", 0.4)};
    data.activity = {month("jan", 5)};
    data.calendar = calendar("Snapshot");
    data.nowPlaying = track("Snapshot song");
    return data;
}

// Each section's widget and height, in order; empty for none.
std::vector<std::pair<SettingsWidget, double>> shape(const RightPanelModel& model)
{
    std::vector<std::pair<SettingsWidget, double>> result;
    if (const auto sections = model.sections()) {
        for (const auto& section : *sections) {
            result.emplace_back(section.id(), RightPanelModel::sectionHeight(section));
        }
    }
    return result;
}

} // namespace

TEST(RightPanelSections, NothingReceivedIsNoSectionList)
{
    ModelRig rig;
    EXPECT_FALSE(rig.model->sections());
    EXPECT_DOUBLE_EQ(rig.model->estimatedHeight(), 443);
    EXPECT_DOUBLE_EQ(RightPanelModel::estimatedPanelHeight(std::vector<RightPanelSection> {}), 208);

    // Something was pushed but no shown widget can show it: still none, not an empty list.
    ModelRig timerOnly({SettingsWidget::focusTimer});
    timerOnly.model->setLiveUsage(std::vector {ring("claude", 0.2)});
    EXPECT_FALSE(timerOnly.model->sections());
}

TEST(RightPanelSections, SectionPerWidget)
{
    using W = SettingsWidget;
    struct Case {
        const char* name;
        std::function<void(RightPanelModel&)> push;
        bool snapshot;
        std::vector<std::pair<W, double>> expected;
    };
    const std::vector<Case> cases = {
        {"live values", [](RightPanelModel& m) {
             m.setLiveUsage(std::vector {ring("claude", 0.3)});
             m.setLiveActivity(std::vector {month("jan", 5)}, day(0, 0, 0));
             m.setLiveCalendar(calendar());
             m.setLiveMusic(track("Song"));
         }, false, {{W::aiUsage, 67}, {W::activity, 108}, {W::calendar, 120}, {W::music, 86}}},
        {"snapshot stands in", [](RightPanelModel&) {}, true,
         {{W::aiUsage, 67}, {W::activity, 108}, {W::calendar, 120}, {W::music, 86}}},
        {"snapshot with nothing playing", [](RightPanelModel& m) { m.setMusicState(RightPanelMusicState::nothingPlaying); },
         true, {{W::aiUsage, 67}, {W::activity, 108}, {W::calendar, 120}, {W::music, 100}}},
        {"set-up cards without a snapshot", [](RightPanelModel& m) {
             m.setSetups({{W::aiUsage, RightPanelSetup::claude()}, {W::calendar, RightPanelSetup::calendar(true)},
                          {W::activity, RightPanelSetup::claude()}});
         }, false, {{W::aiUsage, 100}, {W::calendar, 100}}},
        {"snapshot wins over set-up cards", [](RightPanelModel& m) {
             m.setSetups({{W::aiUsage, RightPanelSetup::claude()}, {W::calendar, RightPanelSetup::calendar(false)}});
         }, true, {{W::aiUsage, 67}, {W::activity, 108}, {W::calendar, 120}, {W::music, 86}}},
        {"live calendar replaces its card", [](RightPanelModel& m) {
             m.setSetups({{W::calendar, RightPanelSetup::calendar(true)}});
             m.setLiveCalendar(calendar());
         }, false, {{W::calendar, 120}}},
        {"music spoke with nothing playing", [](RightPanelModel& m) { m.setLiveMusic(std::nullopt); }, false,
         {{W::music, 100}}},
        {"live nothing playing over a snapshot track", [](RightPanelModel& m) { m.setLiveMusic(std::nullopt); }, true,
         {{W::aiUsage, 67}, {W::activity, 108}, {W::calendar, 120}, {W::music, 100}}},
        {"smaller displays", [](RightPanelModel& m) {
             m.setRingDisplay({UsagePercentageMode::used, false});
             m.setHeatmapDisplay({true, false, true});
         }, true, {{W::aiUsage, 44}, {W::activity, 87}, {W::calendar, 120}, {W::music, 86}}},
    };
    for (const auto& c : cases) {
        ModelRig rig({W::aiUsage, W::activity, W::calendar, W::music, W::focusTimer},
                     c.snapshot ? std::optional(overview()) : std::nullopt);
        c.push(*rig.model);
        EXPECT_EQ(shape(*rig.model), c.expected) << c.name;
    }
}

TEST(RightPanelSections, EstimatedPanelHeights)
{
    ModelRig full;
    full.model->setLiveUsage(std::vector {ring("claude", 0.3)});
    full.model->setLiveActivity(std::vector {month("jan", 5)}, day(0, 0, 0));
    full.model->setLiveCalendar(calendar());
    full.model->setLiveMusic(track("Song"));
    EXPECT_DOUBLE_EQ(full.model->estimatedHeight(), 655);

    ModelRig musicOnly({SettingsWidget::aiUsage, SettingsWidget::music});
    musicOnly.model->setLiveMusic(std::nullopt);
    EXPECT_DOUBLE_EQ(musicOnly.model->estimatedHeight(), 326);

    ModelRig setup({SettingsWidget::aiUsage});
    setup.model->setSetups({{SettingsWidget::aiUsage, RightPanelSetup::claude()}});
    EXPECT_DOUBLE_EQ(setup.model->firstSectionGap(), 12);
    EXPECT_DOUBLE_EQ(setup.model->estimatedHeight(), 156 + 12 + 100 + 18 + 34);

    ModelRig calendarCard({SettingsWidget::calendar});
    calendarCard.model->setSetups({{SettingsWidget::calendar, RightPanelSetup::calendar(false)}});
    EXPECT_DOUBLE_EQ(calendarCard.model->firstSectionGap(), 18);
    EXPECT_DOUBLE_EQ(calendarCard.model->estimatedHeight(), 156 + 18 + 100 + 18 + 34);
}

TEST(RightPanelSections, SlotGeometry)
{
    const std::vector<double> heights {67, 108, 120, 86};
    EXPECT_EQ(RightPanelModel::slotTops(heights, 18), (std::vector<double> {0, 85, 211, 349}));
    EXPECT_DOUBLE_EQ(RightPanelModel::stackHeight(heights, 18), 435);
    EXPECT_DOUBLE_EQ(RightPanelModel::stackHeight({}, 18), 0);

    struct Case {
        int from;
        double offset;
        int expected;
    };
    // Two equal slots 100 apart: halfway is a tie, which goes to the lower slot.
    const std::vector<double> equal {82, 82, 82};
    const Case cases[] = {{0, 0, 0}, {0, 49, 0}, {0, 50, 0}, {0, 51, 1}, {0, 400, 2}, {2, -150, 0}, {2, -50, 1}, {1, -51, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(RightPanelModel::dropIndex(c.from, equal, c.offset, 18), c.expected) << c.from << " " << c.offset;
    }
    EXPECT_EQ(RightPanelModel::dropIndex(0, {67}, 300, 18), 0);
    // Moving down compares against where the dragged section's top would land (T[i] + H[i] - H[f]).
    EXPECT_EQ(RightPanelModel::dropIndex(0, heights, 126, 18), 1);

    EXPECT_FALSE(RightPanelModel::dropLineOffset(1, 1, heights, 18));
    EXPECT_DOUBLE_EQ(*RightPanelModel::dropLineOffset(0, 2, heights, 18), 211 + 120 + 9);
    EXPECT_DOUBLE_EQ(*RightPanelModel::dropLineOffset(3, 1, heights, 18), 85 - 9);
}

TEST(RightPanelSections, SectionTopWhileDragging)
{
    ModelRig rig;
    rig.model->setLiveUsage(std::vector {ring("claude", 0.3)});
    rig.model->setLiveActivity(std::vector {month("jan", 5)}, day(0, 0, 0));
    rig.model->setLiveCalendar(calendar());
    rig.model->setLiveMusic(track("Song"));
    rig.present();
    EXPECT_DOUBLE_EQ(rig.model->sectionTop(SettingsWidget::calendar, false), 12 + 211);

    RightPanelWidgetPress press;
    press.widget = SettingsWidget::aiUsage;
    press.from = 0;
    press.items = rig.model->widgets();
    press.phase = RightPanelWidgetPress::Phase::lifted;
    press.translation = 200;
    press.scrollDelta = 11; // dragged top 211: slot 2
    rig.model->setPress(press);
    EXPECT_DOUBLE_EQ(rig.model->sectionTop(SettingsWidget::aiUsage, false), 12 + 211);
    EXPECT_DOUBLE_EQ(rig.model->sectionTop(SettingsWidget::calendar, false), 12 + 211 - (67 + 18));
    EXPECT_DOUBLE_EQ(rig.model->sectionTop(SettingsWidget::activity, false), 12 + 85 - (67 + 18));
    EXPECT_DOUBLE_EQ(rig.model->sectionTop(SettingsWidget::music, false), 12 + 349);

    rig.reduce = true;
    EXPECT_DOUBLE_EQ(rig.model->sectionTop(SettingsWidget::calendar, false), 12 + 211);
    rig.reduce = false;
    press.isCancelled = true;
    rig.model->setPress(press);
    EXPECT_DOUBLE_EQ(rig.model->sectionTop(SettingsWidget::calendar, false), 12 + 211);

    rig.model->setSettleOffset(SettingsWidget::calendar, -30);
    EXPECT_DOUBLE_EQ(rig.model->sectionTop(SettingsWidget::calendar, true), 12 + 211 - 30);
    EXPECT_DOUBLE_EQ(rig.model->sectionTop(SettingsWidget::calendar, false), 12 + 211);
}

TEST(RightPanelSections, SectionTopSkipsAWidgetWithoutASection)
{
    // AI usage before its first reading: no rings, no card. The sections after it keep their slots.
    ModelRig rig;
    rig.model->setLiveActivity(std::vector {month("jan", 5)}, day(0, 0, 0));
    rig.model->setLiveCalendar(calendar());
    EXPECT_DOUBLE_EQ(rig.model->sectionTop(SettingsWidget::activity, false), 18);
    EXPECT_DOUBLE_EQ(rig.model->sectionTop(SettingsWidget::calendar, false), 18 + 108 + 18);
    EXPECT_DOUBLE_EQ(rig.model->sectionTop(SettingsWidget::aiUsage, false), 0);
    EXPECT_DOUBLE_EQ(rig.model->sectionTop(SettingsWidget::music, false), 0);
}
