// The settings pages offscreen over the real model, saver and preferences and a temporary
// defaults.json: each control changes the file, and a fresh start reads it back; controls of
// saved sections are off until the saver has loaded them.
#include "ui/QmlHarness.h"
#include "settings/SettingsHarness.h"

#include "app/SettingsWiring.h"
#include "services/login/LaunchAtLoginController.h"
#include "io/calendar/VdirCalendarSource.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "preferences/AppPreferences.h"
#include "preferences/SettingsModel.h"
#include "preferences/SettingsServices.h"
#include "settings/PatientAppsPicker.h"
#include "settings/SettingsPresenter.h"
#include "support/OpenedUrls.h"
#include "support/TestEnvironment.h"
#include "ui/BrowserExtensionGuide.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

void typeText(QWindow* window, const QString& text)
{
    for (const QChar c : text) {
        QTest::keyClick(window, c.toLatin1());
    }
}

// The value under `key` ("settingsAppearance/transparency") of the stored defaults, as JSON text.
QString storedJson(const SettingsHarness& h, const QString& path)
{
    QVariant value = h.storedDefaults();
    for (const QString& part : path.split(QLatin1Char('/'))) {
        value = value.toMap().value(part);
    }
    return QString::fromUtf8(QJsonDocument::fromVariant(QVariantList {value}).toJson(QJsonDocument::Compact));
}

enum class Action { click, clickAndConfirm, pick, type, keyRight, keyLeft };

struct Case {
    const char* page;
    const char* control;
    Action action;
    const char* argument; // the option's title, or the text typed
    const char* stored;   // where the value is stored
    const char* json;     // the stored value, as JSON in a list
    const char* shown;    // the control's property that shows it after a fresh start
};

const Case kCases[] = {
    {"general", "showMenuBarIcon", Action::clickAndConfirm, "", "showMenuBarIcon", "[false]", "isOn"},
    {"general", "enableScreenEdge", Action::click, "", "screenEdgeEnabled", "[true]", "isOn"},
    {"general", "screenEdge", Action::pick, "Left", "screenEdge", R"(["left"])", "selection"},
    {"general", "activationDelay", Action::type, "600", "screenEdgeActivationDelay", "[600]", "value"},
    {"general", "closeWhenCursorLeaves", Action::click, "", "closeWhenCursorLeaves", "[false]", "isOn"},
    {"general", "showPanelOn", Action::pick, "Main Display", "showPanelOn", R"(["mainDisplay"])", "selection"},
    {"general", "defaultSection", Action::pick, "Recents", "defaultSection", R"(["recents"])", "selection"},
    {"appearance", "transparency", Action::keyRight, "", "settingsAppearance/transparency", "[0.1]", "value"},
    {"appearance", "animationSpeed", Action::keyLeft, "", "settingsAppearance/animationSpeed", "[0.4]", "value"},
    {"appearance", "reduceMotion", Action::click, "", "reduceMotion", "[true]", "isOn"},
    {"shortcuts", "quickSwitch", Action::click, "", "settingsShortcuts/quickSwitch", "[false]", "isOn"},
    {"shortcuts", "selectOnKeyRelease", Action::click, "", "settingsShortcuts/selectOnKeyRelease", "[false]", "isOn"},
    {"widgets", "widget-music", Action::click, "", "settingsWidgets/shown", R"([["aiUsage","activity","calendar"]])",
     "isOn"},
    {"calendar", "upcomingEventCount", Action::pick, "2", "settingsCalendar/upcomingEvents", "[2]", "selection"},
    {"calendar", "showDeclinedEventsSwitch", Action::click, "", "settingsCalendar/declined", "[true]", "isOn"},
    {"calendar", "showEventLocationSwitch", Action::click, "", "settingsCalendar/location", "[false]", "isOn"},
    {"calendar", "showMeetingLinksSwitch", Action::click, "", "settingsCalendar/meetingLinks", "[false]", "isOn"},
    {"calendar", "timeFormat", Action::pick, "24-Hour", "settingsCalendar/timeFormat", R"(["twentyFourHour"])",
     "selection"},
    {"calendar", "showEventDurationSwitch", Action::click, "", "settingsCalendar/duration", "[false]", "isOn"},
    {"calendar", "showDetailOnClickSwitch", Action::click, "", "settingsCalendar/detailOnClick", "[false]", "isOn"},
    {"activity", "source-gitActivitySwitch", Action::click, "", "settingsActivity/sources",
     R"([["aiSessions","codingTime","designActivity","generalAppUsage","workspaceActivity"]])", "isOn"},
    {"activity", "dailyGoalHours", Action::type, "30", "settingsActivity/goalHours", "[23]", "value"},
    {"activity", "dailyGoalMinutes", Action::type, "45", "settingsActivity/goalMinutes", "[45]", "value"},
    {"activity", "countProductiveDaysOnlySwitch", Action::click, "", "settingsActivity/productiveOnly", "[true]",
     "isOn"},
    {"activity", "showCurrentStreakSwitch", Action::click, "", "settingsActivity/currentStreak", "[false]", "isOn"},
    {"activity", "showBestStreakSwitch", Action::click, "", "settingsActivity/bestStreak", "[false]", "isOn"},
    {"activity", "history", Action::pick, "12 Months", "settingsActivity/history", R"(["twelveMonths"])", "selection"},
    {"activity", "showWeekdayLabelsSwitch", Action::click, "", "settingsActivity/weekdayLabels", "[false]", "isOn"},
    {"activity", "showMonthLabelsSwitch", Action::click, "", "settingsActivity/monthLabels", "[false]", "isOn"},
    {"activity", "showDetailsOnHoverSwitch", Action::click, "", "settingsActivity/detailsOnHover", "[false]", "isOn"},
    {"activity", "showProductivityStatusSwitch", Action::click, "", "settingsActivity/productivityStatus", "[false]",
     "isOn"},
};

class SettingsPages : public ::testing::Test {
protected:
    QQuickItem* control(SettingsHarness& h, const Case& c)
    {
        EXPECT_TRUE(h.showPage(QString::fromLatin1(c.page))) << c.page;
        return h.find(QString::fromLatin1(c.control));
    }

    void act(SettingsHarness& h, QQuickItem* item, const Case& c)
    {
        const QString argument = QString::fromUtf8(c.argument);
        switch (c.action) {
        case Action::click:
            h.click(item);
            break;
        case Action::clickAndConfirm:
            h.click(item);
            ASSERT_TRUE(waitUntil([&] { return h.find("alertAction") && h.find("alertAction")->isVisible(); }));
            h.click(h.find("alertAction"));
            break;
        case Action::pick: {
            h.click(item);
            QQuickItem* list = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                list = h.find("popUpList");
                return list != nullptr && list->isVisible();
            }));
            QQuickItem* entry = nullptr;
            for (int i = 0; i < 8 && entry == nullptr; ++i) {
                QQuickItem* candidate = test::QmlHarness::findIn(list, QStringLiteral("popUpEntry%1").arg(i));
                if (candidate != nullptr && candidate->property("title").toString() == argument) {
                    entry = candidate;
                }
            }
            ASSERT_NE(entry, nullptr) << c.control << " offers " << c.argument;
            h.click(entry);
            break;
        }
        case Action::type: {
            QQuickItem* input = test::QmlHarness::findIn(item, QStringLiteral("stepperInput"));
            ASSERT_NE(input, nullptr);
            h.click(input);
            QTest::keyClick(&h.window(), Qt::Key_A, Qt::ControlModifier);
            typeText(&h.window(), argument);
            QTest::keyClick(&h.window(), Qt::Key_Return);
            h.settle();
            break;
        }
        case Action::keyRight:
        case Action::keyLeft:
            item->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&h.window(), c.action == Action::keyRight ? Qt::Key_Right : Qt::Key_Left);
            h.settle();
            break;
        }
    }

    QTemporaryDir folder;
};

TEST_F(SettingsPages, EachControlIsStoredAndReadBackAfterARestart)
{
    std::vector<QVariant> shownBefore;
    {
        SettingsHarness h(folder.path());
        ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
        for (const Case& c : kCases) {
            QQuickItem* item = control(h, c);
            ASSERT_NE(item, nullptr) << c.control;
            act(h, item, c);
            EXPECT_EQ(storedJson(h, QString::fromLatin1(c.stored)).toStdString(), c.json) << c.page << " " << c.control;
            // A row that moved to another list is a new item.
            item = h.find(QString::fromLatin1(c.control));
            ASSERT_NE(item, nullptr) << c.control;
            shownBefore.push_back(item->property(c.shown));
        }
    }
    // A fresh model, saver and page over the same file show the same values.
    SettingsHarness fresh(folder.path());
    ASSERT_NE(fresh.view(), nullptr) << fresh.error().toStdString();
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        QQuickItem* item = control(fresh, c);
        ASSERT_NE(item, nullptr) << c.control;
        EXPECT_EQ(item->property(c.shown), shownBefore[i]) << c.page << " " << c.control;
    }
    EXPECT_FALSE(fresh.model().general().showMenuBarIcon);
    EXPECT_EQ(fresh.preferences().screenEdges().activationDelay, 600);
    EXPECT_TRUE(fresh.preferences().reduceMotion());
}

// In an open pop-up the row under the pointer becomes the current row: it alone is lit, and
// Return picks it (not the checked one).
TEST_F(SettingsPages, ThePointerMovesThePopUpsCurrentRowAndReturnPicksIt)
{
    SettingsHarness h(folder.path());
    ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
    ASSERT_TRUE(h.showPage(QStringLiteral("general")));
    QQuickItem* popUp = h.find("defaultSection");
    ASSERT_NE(popUp, nullptr);
    const QString checkedTitle = popUp->property("shownTitle").toString();
    h.click(popUp);
    QQuickItem* list = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        list = h.find("popUpList");
        return list != nullptr && list->isVisible();
    }));
    h.settle();
    const int count = list->property("count").toInt();
    ASSERT_GE(count, 3);
    const auto entry = [&](int index) {
        return test::QmlHarness::findIn(list, QStringLiteral("popUpEntry%1").arg(index));
    };
    // The checked row by its title: the pointer that opened the pop-up may already rest on
    // another row, which is then the current one.
    int checked = -1;
    for (int i = 0; i < count; ++i) {
        if (entry(i) != nullptr && entry(i)->property("title").toString() == checkedTitle) {
            checked = i;
        }
    }
    ASSERT_GE(checked, 0);
    const int hovered = (checked + 2) % count;
    QQuickItem* target = entry(hovered);
    ASSERT_NE(target, nullptr);
    // Over the row from above it, as a pointer comes.
    const QPointF middle = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseMove(&h.window(), (middle - QPointF(0, 4)).toPoint());
    QTest::mouseMove(&h.window(), middle.toPoint());
    h.settle();
    EXPECT_EQ(list->property("currentIndex").toInt(), hovered);
    for (int i = 0; i < count; ++i) {
        const bool lit = entry(i)->property("color").value<QColor>().alpha() > 0;
        EXPECT_EQ(lit, i == hovered) << "row " << i;
    }
    QTest::keyClick(&h.window(), Qt::Key_Return);
    h.settle();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(popUp->property("shownTitle").toString(), target->property("title").toString());
    EXPECT_NE(popUp->property("shownTitle").toString(), checkedTitle);
}

TEST_F(SettingsPages, UntilTheSaverHasLoadedExactlyTheSavedSectionsAreOff)
{
    SettingsHarness h(folder.path(), false);
    ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
    ASSERT_FALSE(h.model().savesSettings());
    // Rows that answer to other switches or actions respond.
    ScreenEdgePreferences edges = h.preferences().screenEdges();
    edges.enabled = true;
    h.preferences().updateScreenEdges(edges);
    h.model().requestCalendarAccess = [] {};
    // Which controls respond, page by page (false: drawn disabled).
    const struct {
        const char* page;
        const char* control;
        bool enabled;
    } expected[] = {
        {"general", "launchAtLoginRow", true},
        {"general", "showMenuBarIconRow", false},
        {"general", "enableScreenEdgeRow", true},
        {"general", "showPanelOnRow", true},
        {"general", "patientAppsRow", true},
        {"general", "openingSection", false},
        {"appearance", "appearancePanelSection", false},
        {"appearance", "animationSpeedRow", false},
        {"appearance", "reduceMotion", true},
        {"shortcuts", "shortcutKeys-left", true},
        {"shortcuts", "shortcutKeys-search", true},
        {"shortcuts", "quickSwitchSection", false},
        {"widgets", "widget-music", false},
        {"widgets", "resetWidgetOrder", false},
        {"calendar", "calendarsRow", true},
        {"calendar", "calendarOptions", false},
        {"calendar", "calendarAccessButton", true},
        {"activity", "activityOptions", false},
        {"activity", "resetActivityRow", true},
        {"appsAndPermissions", "permission-accessibility", true},
        {"about", "aboutLink-website", true},
    };
    for (const auto& e : expected) {
        ASSERT_TRUE(h.showPage(QString::fromLatin1(e.page))) << e.page;
        QQuickItem* item = h.find(QString::fromLatin1(e.control));
        ASSERT_NE(item, nullptr) << e.control;
        EXPECT_EQ(item->isEnabled(), e.enabled) << e.page << " " << e.control;
    }
    // The saved reduce-motion switch works all the same.
    ASSERT_TRUE(h.showPage("appearance"));
    h.click(h.find("reduceMotion"));
    EXPECT_TRUE(h.preferences().reduceMotion());
    EXPECT_EQ(storedJson(h, "reduceMotion"), "[true]");
}

// "How to Allow" of the automation row gives the steps to add the browser extension and opens
// the folder that holds it.
TEST_F(SettingsPages, AutomationExplainsHowToAddTheBrowserExtension)
{
    BrowserExtensionGuide::setFolder(QStringLiteral("/usr/share/brenlux/browser-extension"));
    OpenedUrls opened(QStringLiteral("file"));
    SettingsHarness h(folder.path());
    // The button is there once the app has given the model its permission action, as it does at
    // start-up.
    QList<SystemPermission> asked;
    h.model().openPermissionSettings = [&asked](SystemPermission permission) { asked << permission; };
    ASSERT_TRUE(h.showPage("appsAndPermissions"));
    QQuickItem* card = h.find("permission-automation");
    ASSERT_NE(card, nullptr);
    QQuickItem* steps = QmlHarness::findIn(card, "browserExtensionSteps");
    ASSERT_NE(steps, nullptr);
    EXPECT_FALSE(steps->isVisible());
    h.click(QmlHarness::findIn(card, "howToAllow-automation"));
    ASSERT_TRUE(steps->isVisible());
    EXPECT_EQ(asked, QList<SystemPermission> {SystemPermission::automation});
    EXPECT_TRUE(QmlHarness::findIn(card, "permissionSteps-automation")->property("text").toString().contains(
        "add to each browser yourself"));
    EXPECT_TRUE(QmlHarness::findIn(steps, "chromiumSteps")->property("text").toString().contains(
        "choose Load unpacked and pick the folder /usr/share/brenlux/browser-extension/unpacked"));
    EXPECT_TRUE(QmlHarness::findIn(steps, "firefoxSteps")->property("text").toString().contains(
        "set xpinstall.signatures.required to false"));
    EXPECT_EQ(QmlHarness::findIn(steps, "browserExtensionStepsToggle")->isVisible(), false);
    h.click(QmlHarness::findIn(steps, "openBrowserExtensionFolder"));
    EXPECT_EQ(opened.urls, QList<QUrl> {QUrl::fromLocalFile("/usr/share/brenlux/browser-extension")});
    BrowserExtensionGuide::setFolder(QString());
}

TEST_F(SettingsPages, TheScreenEdgeRowsFollowTheirSwitches)
{
    SettingsHarness h(folder.path());
    ASSERT_TRUE(h.showPage("general"));
    const auto enabledRows = [&] {
        QStringList rows;
        for (const char* row : {"enableScreenEdgeRow", "screenEdgeRow", "activationDelayRow", "patientAppsRow",
                                "closeWhenCursorLeavesRow", "closeDelayRow", "showPanelOnRow"}) {
            if (h.find(QString::fromLatin1(row))->isEnabled()) {
                rows << QString::fromLatin1(row);
            }
        }
        return rows;
    };
    EXPECT_EQ(enabledRows(), QStringList({"enableScreenEdgeRow", "showPanelOnRow"}));
    h.click(h.find("enableScreenEdge"));
    EXPECT_EQ(enabledRows().size(), 7);
    h.click(h.find("closeWhenCursorLeaves"));
    EXPECT_FALSE(enabledRows().contains("closeDelayRow"));
    EXPECT_EQ(enabledRows().size(), 6);
}

// A disabled icon button is drawn dimmed like the kit's other disabled controls: on the
// Shortcuts page at the defaults, "Restore default shortcut" is off and "Clear shortcut" on.
TEST_F(SettingsPages, DisabledIconButtonsAreDimmed)
{
    SettingsHarness h(folder.path());
    ASSERT_TRUE(h.showPage("shortcuts"));
    QQuickItem* keys = h.find("shortcutKeys-left");
    ASSERT_NE(keys, nullptr);
    QQuickItem* restore = test::QmlHarness::findIn(keys, "shortcutRestore");
    QQuickItem* clear = test::QmlHarness::findIn(keys, "shortcutClear");
    ASSERT_NE(restore, nullptr);
    ASSERT_NE(clear, nullptr);
    ASSERT_FALSE(restore->isEnabled());
    ASSERT_TRUE(clear->isEnabled());
    EXPECT_DOUBLE_EQ(restore->opacity(), 0.5);
    EXPECT_DOUBLE_EQ(clear->opacity(), 1.0);

    // The brightest pixel of each symbol as drawn on the dark page.
    h.settle();
    const QImage image = h.grab();
    const auto brightest = [&](QQuickItem* button) {
        const QRect area = button->mapRectToScene(QRectF(0, 0, button->width(), button->height())).toAlignedRect();
        int lightness = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                lightness = std::max(lightness, image.pixelColor(x, y).lightness());
            }
        }
        return lightness;
    };
    const int background = image.pixelColor(restore->mapToScene(QPointF(-10, 8)).toPoint()).lightness();
    const int dimmed = brightest(restore);
    const int full = brightest(clear);
    EXPECT_GT(full - background, 60) << "the enabled symbol stands out";
    EXPECT_LT(dimmed - background, (full - background) * 0.6) << "the disabled one is dimmed: " << dimmed << " against "
                                                              << full << " on " << background;
}

// Hiding the tray icon asks first; Cancel keeps it, Hide turns it off and offers Quit.
TEST_F(SettingsPages, HidingTheTrayIconAsksAndThenOffersQuit)
{
    SettingsHarness h(folder.path());
    int quits = 0;
    h.model().quitApp = [&] { ++quits; };
    Q_EMIT h.presenter().changed();
    ASSERT_TRUE(h.showPage("general"));
    h.click(h.find("showMenuBarIcon"));
    ASSERT_TRUE(waitUntil([&] { return h.find("alertCancel") && h.find("alertCancel")->isVisible(); }));
    EXPECT_TRUE(h.model().general().showMenuBarIcon) << "the switch stays on while asking";
    h.click(h.find("alertCancel"));
    EXPECT_TRUE(h.model().general().showMenuBarIcon);
    EXPECT_FALSE(h.find("quitRow")->isVisible());

    h.click(h.find("showMenuBarIcon"));
    ASSERT_TRUE(waitUntil([&] { return h.find("alertAction") && h.find("alertAction")->isVisible(); }));
    h.click(h.find("alertAction"));
    EXPECT_FALSE(h.model().general().showMenuBarIcon);
    ASSERT_TRUE(waitUntil([&] { return h.find("quitRow")->isVisible(); }));
    h.click(h.find("quit"));
    EXPECT_EQ(quits, 1);
    h.click(h.find("showMenuBarIcon"));
    EXPECT_TRUE(h.model().general().showMenuBarIcon) << "turning it on asks nothing";
    EXPECT_FALSE(h.find("quitRow")->isVisible());
}

void writeDesktopEntry(const QString& folder, const QString& id, const QString& name)
{
    QFile file(folder + QLatin1Char('/') + id + QStringLiteral(".desktop"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nName[de]=%1 DE\nExec=true\nIcon=%2\n")
                   .arg(name, id)
                   .toUtf8());
}

// "Add App…" lists the fixture's desktop entries; two ticked are appended in the order
// ticked; the app itself is never offered; an uninstalled id shows itself and can go.
TEST_F(SettingsPages, PatientAppsArePickedFromTheDesktopEntries)
{
    const QString applications = folder.path() + QStringLiteral("/applications");
    QDir().mkpath(applications);
    writeDesktopEntry(applications, "org.example.Arcade", "Arcade Browser");
    writeDesktopEntry(applications, "org.example.Notes", "Notes");
    writeDesktopEntry(applications, "org.example.Zebra", "Zebra");
    writeDesktopEntry(applications, "org.brenlux.Brenlux", "Brenlux");
    DesktopEntryIndex index({applications});
    // A list kept from before holds an id that is not installed here.
    const QString home = folder.path() + QStringLiteral("/home");
    QDir().mkpath(home);
    QFile defaults(home + QStringLiteral("/defaults.json"));
    ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
    defaults.write(R"({"screenEdgePatientApps": ["company.thebrowser.Browser"]})");
    defaults.close();

    SettingsHarness h(home);
    PatientAppsPicker& picker = *h.presenter().patientAppsPicker();
    picker.ownIdentifier = QStringLiteral("org.brenlux.Brenlux");
    picker.setListing(std::make_shared<DesktopEntryAppsListing>(index));
    ASSERT_TRUE(h.showPage("general"));
    h.click(h.find("enableScreenEdge"));

    QQuickItem* uninstalled = h.find("patientApp-company.thebrowser.Browser");
    ASSERT_NE(uninstalled, nullptr);
    EXPECT_EQ(test::QmlHarness::findIn(uninstalled, "patientAppName")->property("text").toString(), "company.thebrowser.Browser");
    EXPECT_EQ(test::QmlHarness::findIn(uninstalled, "removePatientApp")->property("label").toString(), "Remove company.thebrowser.Browser");

    h.click(h.find("addPatientApp"));
    ASSERT_TRUE(waitUntil([&] { return h.find("patientAppsPicker") && h.find("patientAppsPicker")->isVisible(); }));
    EXPECT_EQ(h.find("patientChoice-org.brenlux.Brenlux"), nullptr) << "the app itself is not offered";
    QQuickItem* search = h.find("patientAppsSearch");
    h.click(search);
    typeText(&h.window(), "not");
    ASSERT_TRUE(waitUntil([&] { return h.find("patientChoice-org.example.Zebra") == nullptr; }));
    EXPECT_NE(h.find("patientChoice-org.example.Notes"), nullptr);
    h.click(h.find("patientChoice-org.example.Notes"));
    search->setProperty("text", QString());
    h.presenter().patientAppsPicker()->setQuery(QString());
    ASSERT_TRUE(waitUntil([&] { return h.find("patientChoice-org.example.Arcade") != nullptr; }));
    h.click(h.find("patientChoice-org.example.Arcade"));
    h.click(h.find("patientAppsAdd"));
    EXPECT_EQ(h.preferences().screenEdges().patientApps,
              QStringList({"company.thebrowser.Browser", "org.example.Notes", "org.example.Arcade"}));
    EXPECT_EQ(storedJson(h, "screenEdgePatientApps"),
              R"([["company.thebrowser.Browser","org.example.Notes","org.example.Arcade"]])");
    ASSERT_TRUE(waitUntil([&] { return h.find("patientApp-org.example.Arcade") != nullptr; }));
    EXPECT_EQ(test::QmlHarness::findIn(h.find("patientApp-org.example.Arcade"), "patientAppName")->property("text").toString(),
              "Arcade Browser");

    h.click(test::QmlHarness::findIn(h.find("patientApp-company.thebrowser.Browser"), "removePatientApp"));
    h.click(test::QmlHarness::findIn(h.find("patientApp-org.example.Notes"), "removePatientApp"));
    h.click(test::QmlHarness::findIn(h.find("patientApp-org.example.Arcade"), "removePatientApp"));
    ASSERT_TRUE(waitUntil([&] { return h.find("patientAppsEmpty")->isVisible(); }));
    EXPECT_EQ(h.find("patientAppsEmpty")->property("text").toString(), "No apps: the usual delay everywhere.");
}

TEST(PatientApps, MergeKeepsOrderSkipsRepeatsItselfAndWhatTheListCannotKeep)
{
    const QString own = QStringLiteral("org.brenlux.Brenlux");
    EXPECT_EQ(mergePatientApps({"b", "a", "b", own, "", "a"}, {"a"}, own), QStringList({"a", "b"}));
    const QString tooLong(256, QLatin1Char('x'));
    const QString longest(255, QLatin1Char('y'));
    EXPECT_EQ(mergePatientApps({tooLong, longest}, {}, own), QStringList({longest}))
        << "an id the stored list would drop at the next start is not added";
    QStringList fortyNine;
    for (int i = 0; i < 49; ++i) {
        fortyNine << QStringLiteral("app%1").arg(i);
    }
    EXPECT_EQ(mergePatientApps({"new1", "new2", "new3"}, fortyNine, own), fortyNine + QStringList({"new1"}));
}

// The calendar list over a vdir folder of two accounts: sections by account title, a dot in
// each calendar's colour, and switches that exclude a calendar.
TEST_F(SettingsPages, TheCalendarListShowsTheFolderAndExcludesCalendars)
{
    const QString root = folder.path() + QStringLiteral("/calendars");
    const auto calendar = [&](const QString& path, const QString& name, const QString& color) {
        QDir().mkpath(root + QLatin1Char('/') + path);
        QFile title(root + QLatin1Char('/') + path + QStringLiteral("/displayname"));
        ASSERT_TRUE(title.open(QIODevice::WriteOnly));
        title.write(name.toUtf8());
        if (!color.isEmpty()) {
            QFile colour(root + QLatin1Char('/') + path + QStringLiteral("/color"));
            ASSERT_TRUE(colour.open(QIODevice::WriteOnly));
            colour.write(color.toUtf8());
        }
    };
    calendar("work/meetings", "Meetings", "#e5484d");
    calendar("work/deadlines", "Deadlines with a rather long title that goes on and on and on", "#30a46c");
    calendar("personal/home", "Home", "");
    VdirCalendarSource source({[root] { return std::optional<QString>(root); }, {}, {}, {}});
    QSignalSpy read(&source, &VdirCalendarSource::readFinished);
    source.events(QDateTime::currentDateTime(), QDateTime::currentDateTime().addDays(1));
    ASSERT_TRUE(waitUntil([&] { return !source.calendarGroups().empty() || read.count() > 0; }));
    ASSERT_TRUE(waitUntil([&] { return !source.calendarGroups().empty(); }));

    SettingsHarness h(folder.path() + QStringLiteral("/home"));
    CalendarSettings settings = h.model().calendar();
    settings.accessStatus = CalendarAccessStatus::allowed;
    h.model().setCalendar(settings);
    h.model().setCalendarGroups(source.calendarGroups());
    ASSERT_TRUE(h.showPage("calendar"));
    h.click(h.find("calendarsRow"));
    ASSERT_TRUE(h.model().showsCalendarList());
    ASSERT_TRUE(waitUntil([&] { return h.find("calendarGroups") != nullptr; }));
    h.settle();

    const auto groups = source.calendarGroups();
    ASSERT_EQ(groups.size(), 2u);
    const QString meetings = groups[1].calendars[1].id;
    QQuickItem* row = h.find(QStringLiteral("calendar-") + meetings);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(test::QmlHarness::findIn(row, "calendarDot")->property("color").value<QColor>(), QColor("#e5484d"));
    EXPECT_EQ(test::QmlHarness::findIn(row, "calendarDot")->width(), 10);
    QQuickItem* plain = h.find(QStringLiteral("calendar-") + groups[0].calendars[0].id);
    EXPECT_NE(test::QmlHarness::findIn(plain, "calendarDot")->property("color").value<QColor>(), QColor("#e5484d"));

    h.click(h.find(QStringLiteral("calendarSwitch-") + meetings));
    EXPECT_EQ(h.model().calendar().excludedCalendarIDs, QStringList({meetings}));
    EXPECT_EQ(storedJson(h, "settingsCalendar/excludedCalendars"), QStringLiteral(R"([["%1"]])").arg(meetings));
    h.click(h.find(QStringLiteral("calendarSwitch-") + meetings));
    EXPECT_TRUE(h.model().calendar().excludedCalendarIDs.isEmpty());

    h.click(h.find("breadcrumbBack"));
    EXPECT_FALSE(h.model().showsCalendarList());
}

// A failed reset keeps the days and says so on the row; a good one clears the message.
TEST_F(SettingsPages, ResetActivityHistoryAnswersTheStoresResult)
{
    SettingsHarness h(folder.path());
    bool deletes = false;
    int resets = 0;
    h.model().resetActivityHistory = [&] {
        ++resets;
        return deletes;
    };
    Q_EMIT h.presenter().changed();
    ASSERT_TRUE(h.showPage("activity"));
    QQuickItem* row = h.find("resetActivityRow");
    const QString standard = row->property("description").toString();

    h.click(h.find("resetActivity"));
    ASSERT_TRUE(waitUntil([&] { return h.find("alertCancel") && h.find("alertCancel")->isVisible(); }));
    h.click(h.find("alertCancel"));
    EXPECT_EQ(resets, 0) << "Cancel deletes nothing";

    h.click(h.find("resetActivity"));
    ASSERT_TRUE(waitUntil([&] { return h.find("alertAction") && h.find("alertAction")->isVisible(); }));
    h.click(h.find("alertAction"));
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(row->property("description").toString().startsWith("Couldn't delete the activity history"));

    deletes = true;
    h.click(h.find("resetActivity"));
    ASSERT_TRUE(waitUntil([&] { return h.find("alertAction") && h.find("alertAction")->isVisible(); }));
    h.click(h.find("alertAction"));
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(row->property("description").toString(), standard);
}

} // namespace
} // namespace brenlux::test
