// Panel error contents, their announcements and the accessibility events that carry them.
#include "panels/PanelErrors.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

struct AnnouncerFixture {
    PanelErrorAnnouncer announcer;
    QStringList spoken;
    AnnouncerFixture()
    {
        announcer.post = [this](const QString& text) { spoken << text; };
    }
};

const PanelErrorAlertContent kCalendar {"Calendar access is off", PanelErrorDestination::calendar};

} // namespace

TEST(PanelErrors, DestinationsHaveTheirLinkLabels)
{
    EXPECT_EQ(settingsLabel(PanelErrorDestination::appsAndPermissions), "Apps & Permissions settings");
    EXPECT_EQ(settingsLabel(PanelErrorDestination::calendar), "Calendar settings");
    EXPECT_EQ(settingsLabel(PanelErrorDestination::aiUsage), "AI Usage settings");
    EXPECT_EQ(settingsLabel(PanelErrorDestination::claudeCodeNotFound), "Claude Code settings");
    for (auto destination : {PanelErrorDestination::appsAndPermissions, PanelErrorDestination::calendar,
                             PanelErrorDestination::aiUsage, PanelErrorDestination::claudeCodeNotFound}) {
        EXPECT_EQ(panelErrorDestinationFromText(toText(destination)), destination);
    }
    EXPECT_EQ(panelErrorDestinationFromText("settings"), std::nullopt);
}

TEST(PanelErrors, ContentsAndKindsCompareByEveryField)
{
    const PanelErrorAlertContent same {kCalendar.message, PanelErrorDestination::calendar};
    const PanelErrorAlertContent otherDestination {kCalendar.message, PanelErrorDestination::aiUsage};
    const PanelErrorAlertContent none1 {"x", std::nullopt};
    const PanelErrorAlertContent none2 {"x", std::nullopt};
    EXPECT_EQ(kCalendar, same);
    EXPECT_NE(kCalendar, otherDestination);
    EXPECT_EQ(none1, none2);

    const QUuid id = QUuid::createUuid();
    EXPECT_EQ(PanelNotificationKind(PanelNotificationUndo {id}), PanelNotificationKind(PanelNotificationUndo {id}));
    EXPECT_NE(PanelNotificationKind(PanelNotificationUndo {id}), PanelNotificationKind(PanelNotificationUndo {QUuid::createUuid()}));
    EXPECT_NE(PanelNotificationKind(PanelNotificationError {kCalendar}), PanelNotificationKind(PanelNotificationError {otherDestination}));
    EXPECT_EQ(PanelNotificationKind(PanelNotificationSessionOffer {}), PanelNotificationKind(PanelNotificationSessionOffer {}));
}

TEST(PanelErrors, CardLabelNamesTheLinkOnlyWhenThereIsOne)
{
    EXPECT_EQ(cardAccessibilityLabel({"Could not read usage", std::nullopt}), "Error: Could not read usage");
    EXPECT_EQ(cardAccessibilityLabel(kCalendar), "Error: Calendar access is off. Opens Calendar settings");
}

TEST(PanelErrors, TheSameErrorIsAnnouncedOnce)
{
    AnnouncerFixture f;
    f.announcer.announce(kCalendar);
    f.announcer.announce(kCalendar);
    EXPECT_EQ(f.spoken, QStringList {"Error: Calendar access is off"});

    // Gone and back again: spoken again. Nothing shown speaks nothing.
    f.announcer.announce(std::nullopt);
    f.announcer.announce(kCalendar);
    EXPECT_EQ(f.spoken.size(), 2);

    // Same message, another destination: a new error. The link is never spoken.
    f.announcer.announce(PanelErrorAlertContent {kCalendar.message, PanelErrorDestination::appsAndPermissions});
    EXPECT_EQ(f.spoken.size(), 3);
    EXPECT_FALSE(f.spoken.last().contains("Opens"));
    EXPECT_EQ(f.announcer.lastShown()->destination, PanelErrorDestination::appsAndPermissions);
}

TEST(PanelErrors, PreviewModelOpensTheDestinationOfTheShownError)
{
    PanelErrorPreviewModel model;
    QSignalSpy leftChanged(&model, &PanelErrorPreviewModel::leftContentChanged);
    std::vector<PanelErrorDestination> opened;

    model.activate(PanelSide::left); // nothing shown, nothing set: nothing happens
    model.setLeftContent(kCalendar);
    model.setLeftContent(kCalendar);
    EXPECT_EQ(leftChanged.count(), 1);
    model.activate(PanelSide::left); // `open` not set yet
    model.open = [&](PanelErrorDestination d) { opened.push_back(d); };
    model.activate(PanelSide::left);
    model.setRightContent(PanelErrorAlertContent {"No link", std::nullopt});
    model.activate(PanelSide::right);
    EXPECT_EQ(opened, std::vector {PanelErrorDestination::calendar});
    EXPECT_EQ(model.rightMessage(), "No link");
}
