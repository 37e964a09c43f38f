#include "preferences/SettingsEnums.h"

#include "BuildNumber.h"

#include "support/TestEnvironment.h"

#include <QProcess>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using namespace brenlux;

template <typename E>
void expectRoundTrip()
{
    for (const E value : allCases<E>()) {
        const QString text = toText(value);
        EXPECT_FALSE(text.isEmpty());
        EXPECT_EQ(fromText<E>(text), value) << qPrintable(text);
        EXPECT_EQ(fromText<E>(text.toLower() == text ? text.toUpper() : text.toLower()), std::nullopt)
            << qPrintable(text);
    }
}

TEST(SettingsEnums, RawTextsRoundTripAndMatchExactly)
{
    expectRoundTrip<SettingsPage>();
    expectRoundTrip<SettingsWidget>();
    expectRoundTrip<AIService>();
    expectRoundTrip<AIRingWindow>();
    expectRoundTrip<ActivitySource>();
    expectRoundTrip<ActivityHistoryRange>();
    expectRoundTrip<ShortcutAction>();
    expectRoundTrip<ScreenEdgeChoice>();
    expectRoundTrip<DisplayChoice>();
    expectRoundTrip<DefaultPanelSection>();
    expectRoundTrip<CalendarTimeFormat>();
    expectRoundTrip<CalendarAccessStatus>();
    expectRoundTrip<PermissionStatus>();
    EXPECT_EQ(fromText<SettingsWidget>(QStringLiteral("aiusage")), std::nullopt);
    EXPECT_EQ(fromText<SettingsWidget>(QStringLiteral("aiUsage")), SettingsWidget::aiUsage);
    EXPECT_EQ(toText(SettingsPage::appsAndPermissions), QStringLiteral("appsAndPermissions"));
    EXPECT_EQ(allCases<SettingsPage>().size(), 9u);
    EXPECT_EQ(allCases<ShortcutAction>().back(), ShortcutAction::closePanel);
}

TEST(SettingsEnums, MembershipTables)
{
    EXPECT_TRUE(SettingsWidgets::isComingSoon(SettingsWidget::downloads));
    EXPECT_FALSE(SettingsWidgets::isComingSoon(SettingsWidget::music));
    EXPECT_FALSE(AIServices::isRingCapable(AIService::other));
    EXPECT_TRUE(AIServices::isCommandLineService(AIService::kimi));
    EXPECT_FALSE(AIServices::isCommandLineService(AIService::claude));
    EXPECT_TRUE(grantsAccess(CalendarAccessStatus::connectedSample));
    EXPECT_FALSE(grantsAccess(CalendarAccessStatus::writeOnly));
    EXPECT_TRUE(isNeutral(PermissionStatus::notUsed));
    EXPECT_FALSE(isNeutral(PermissionStatus::notAllowed));
    EXPECT_EQ(title(CalendarAccessStatus::denied), QStringLiteral("Not Allowed"));
    EXPECT_EQ(title(ScreenEdgeChoice::both), QStringLiteral("Both Edges"));
}

TEST(SettingsEnums, CatalogLooksUpWholeIdsOnly)
{
    EXPECT_EQ(AICatalog::entries().size(), 11u);
    EXPECT_FALSE(AICatalog::entry(QStringLiteral("copilot")).has_value());
    const auto qwen = AICatalog::entry(QStringLiteral("qwen"));
    ASSERT_TRUE(qwen.has_value());
    EXPECT_EQ(qwen->name, QStringLiteral("Qwen"));
    EXPECT_EQ(qwen->reason, QStringLiteral("Brenlux doesn't have a way to read Qwen's plan usage yet. When Qwen offers "
                                           "one, it can be connected here."));
}

TEST(SettingsEnums, VersionInfoTrimsOnlyBlanksAndTabs)
{
    const auto info = [](QVariant version, QVariant build) {
        QVariantMap map;
        if (version.isValid()) {
            map.insert(QStringLiteral("CFBundleShortVersionString"), version);
        }
        if (build.isValid()) {
            map.insert(QStringLiteral("CFBundleVersion"), build);
        }
        return AppVersionInfo::fromInfo(map);
    };
    EXPECT_EQ(info(QStringLiteral("  "), QVariant()).version, std::nullopt);
    EXPECT_EQ(info(QStringLiteral(" 1.4 "), QVariant()).version, QStringLiteral(" 1.4 "));
    EXPECT_EQ(info(QStringLiteral("\n"), QVariant()).version, QStringLiteral("\n"));
    EXPECT_EQ(info(qint64(3), QVariant()).version, std::nullopt);
    EXPECT_EQ(AppVersionInfo::fromInfo(std::nullopt), AppVersionInfo {});
    EXPECT_EQ(info(QStringLiteral("1.4"), QVariant()).displayText(), QStringLiteral("Version 1.4"));
    EXPECT_EQ(info(QStringLiteral("1.4"), QStringLiteral("88")).displayText(), QStringLiteral("Version 1.4 (88)"));
    EXPECT_EQ(info(QVariant(), QStringLiteral("88")).displayText(), std::nullopt);
}

// The build number is the build setting when one is given, else the count of commits up to the
// commit that was checked out when it was built, else none; never a part of the version.
TEST(SettingsEnums, TheBuildNumberCountsTheCommits)
{
    std::optional<QString> expected;
    if (const QString setting = QStringLiteral(BRENLUX_BUILD_NUMBER_SETTING); !setting.isEmpty()) {
        expected = setting;
    } else {
        QProcess git;
        git.setWorkingDirectory(test::sourceDir());
        const QString built = QStringLiteral(BRENLUX_BUILD_COMMIT);
        git.start(QStringLiteral("git"), {QStringLiteral("rev-list"), QStringLiteral("--count"),
                                          built.isEmpty() ? QStringLiteral("HEAD") : built});
        if (git.waitForFinished(10000) && git.exitStatus() == QProcess::NormalExit && git.exitCode() == 0) {
            expected = QString::fromLatin1(git.readAllStandardOutput()).trimmed();
        }
    }
    const AppVersionInfo current = AppVersionInfo::current();
    EXPECT_EQ(current.build, expected);
    ASSERT_TRUE(current.version);
    EXPECT_EQ(current.displayText(), expected ? QStringLiteral("Version %1 (%2)").arg(*current.version, *expected)
                                              : QStringLiteral("Version %1").arg(*current.version));
}

TEST(SettingsEnums, AboutLinks)
{
    const AboutDeployment deployment {QStringLiteral("https://example.org/app"), QStringLiteral("https://x.example/dev"),
                                      QStringLiteral("dev"), QStringLiteral("help@example.org")};
    const QUrl feedback = aboutLinkUrl(AboutLink::feedback, {}, QStringLiteral("Debian 12"), deployment);
    EXPECT_EQ(feedback.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(feedback.path(), QStringLiteral("help@example.org"));
    EXPECT_EQ(QUrlQuery(feedback).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Brenlux feedback"));

    const QUrl report = aboutLinkUrl(AboutLink::bugReport, {}, QStringLiteral("Debian 12 & more"), deployment);
    const QUrlQuery query(report);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Brenlux bug report"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("\n\n\u2014\nBrenlux version unknown\nLinux Debian 12 & more"));

    const AppVersionInfo version {QStringLiteral("1.4"), QStringLiteral("88")};
    const QUrlQuery versioned(aboutLinkUrl(AboutLink::bugReport, version, QStringLiteral("x"), deployment));
    EXPECT_TRUE(versioned.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded)
                    .contains(QStringLiteral("Brenlux Version 1.4 (88)")));

    EXPECT_EQ(aboutLinkUrl(AboutLink::website, {}, {}, deployment), QUrl(QStringLiteral("https://example.org/app")));
    EXPECT_EQ(aboutLinkSubtitle(AboutLink::website, deployment), QStringLiteral("Opens example.org"));
    EXPECT_EQ(aboutLinkSubtitle(AboutLink::followOnX, deployment), QStringLiteral("Opens the developer's X profile (@dev)"));
    EXPECT_EQ(aboutLinkSubtitle(AboutLink::bugReport, deployment), QStringLiteral("Starts an email to help@example.org"));
}

} // namespace
