#include "fakes/InMemoryPreferenceStore.h"
#include "panels/ShortcutValidation.h"
#include "preferences/AppPreferences.h"
#include "preferences/UserDefaultsPreferenceStore.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace brenlux;
using brenlux::test::InMemoryPreferenceStore;

QVariantMap shortcutValue(qint64 keyCode, qint64 modifiers)
{
    return {{QStringLiteral("keyCode"), keyCode}, {QStringLiteral("modifiers"), modifiers}};
}

PanelShortcutCombo combo(std::uint32_t keyCode, std::uint32_t modifiers)
{
    return PanelShortcutCombo {PanelSide::left, keyCode, modifiers, QString(), 0};
}

TEST(AppPreferences, EmptyStoreGivesTheDefaults)
{
    InMemoryPreferenceStore store;
    AppPreferences prefs(store);
    EXPECT_FALSE(prefs.reduceMotion());
    EXPECT_EQ(prefs.screenEdges(), ScreenEdgePreferences {});
    EXPECT_FALSE(prefs.screenEdges().enabled);
    EXPECT_EQ(prefs.screenEdges().edge, ScreenEdgeChoice::both);
    EXPECT_EQ(prefs.screenEdges().activationDelay, 250);
    EXPECT_EQ(prefs.screenEdges().closeDelay, 500);
    EXPECT_TRUE(prefs.screenEdges().closeWhenCursorLeaves);
    EXPECT_EQ(prefs.screenEdges().showPanelOn, DisplayChoice::displayWithCursor);
    EXPECT_TRUE(prefs.screenEdges().patientApps.isEmpty()) << "made from the installed apps at start-up";

    const auto& combos = prefs.shortcuts().combos;
    ASSERT_EQ(combos.size(), 2u);
    EXPECT_EQ(combos.at(PanelSide::left),
              (PanelShortcutCombo {PanelSide::left, 49, 0x1800, QStringLiteral("Ctrl+Alt+Space"), 1}));
    EXPECT_EQ(combos.at(PanelSide::right),
              (PanelShortcutCombo {PanelSide::right, 49, 0xA00, QStringLiteral("Alt+Shift+Space"), 2}));
    EXPECT_EQ(prefs.searchShortcut(), (PanelShortcutCombo {PanelSide::left, 44, 0x800, QStringLiteral("Alt+/"), 3}));
    EXPECT_TRUE(store.writes.isEmpty());
    EXPECT_FALSE(prefs.onboardingCompleted());
}

// The default bindings with the space bar of the window managers and shells of common Linux
// desktops (GNOME, KDE Plasma, Xfce, Cinnamon, openbox as their packages configure them).
struct DesktopBinding {
    const char* desktop;
    std::uint32_t modifiers;
};

TEST(AppPreferences, TheDefaultPanelShortcutsAreFreeOnCommonDesktops)
{
    using namespace CarbonModifier;
    const DesktopBinding taken[] = {
        {"GNOME window menu", option},
        {"GNOME next input source", command},
        {"GNOME previous input source", command | shift},
        {"KDE Plasma launcher", option},
        {"Xfce window menu", option},
        {"Cinnamon window menu", option},
        {"openbox client menu", option},
    };
    for (const PanelSide side : kPanelSides) {
        const PanelShortcutCombo standard = defaultShortcut(side);
        ASSERT_EQ(standard.keyCode, KeyCode::space);
        for (const DesktopBinding& binding : taken) {
            EXPECT_NE(standard.carbonModifiers, binding.modifiers)
                << standard.keys.toStdString() << " is the " << binding.desktop;
        }
    }
    EXPECT_EQ(defaultShortcut(PanelSide::left).keys, QStringLiteral("Ctrl+Alt+Space"));
    EXPECT_EQ(defaultShortcut(PanelSide::right).keys, QStringLiteral("Alt+Shift+Space"));
}

struct ScreenEdgeReadCase {
    const char* name;
    QString key;
    QVariant stored;
    std::function<bool(const ScreenEdgePreferences&)> check;
};

TEST(AppPreferences, StoredScreenEdgeValuesAreCheckedOneByOne)
{
    const auto delay = [](qint64 ms) {
        return [ms](const ScreenEdgePreferences& p) { return p.activationDelay == ms; };
    };
    QVariantList sixty;
    for (int i = 0; i < 60; ++i) {
        sixty.append(QStringLiteral("app.%1").arg(i));
    }
    const auto defaultApps = [](const ScreenEdgePreferences& p) { return p.patientApps.isEmpty(); };
    const ScreenEdgeReadCase cases[] = {
        {"delay 2001", PreferenceKey::screenEdgeActivationDelay, qint64(2001), delay(250)},
        {"delay -5", PreferenceKey::screenEdgeActivationDelay, qint64(-5), delay(250)},
        {"delay 2000", PreferenceKey::screenEdgeActivationDelay, qint64(2000), delay(2000)},
        {"delay 0", PreferenceKey::screenEdgeActivationDelay, qint64(0), delay(0)},
        {"delay 300.5", PreferenceKey::screenEdgeActivationDelay, 300.5, delay(250)},
        {"delay 300.0", PreferenceKey::screenEdgeActivationDelay, 300.0, delay(300)},
        {"delay Boolean", PreferenceKey::screenEdgeActivationDelay, true, delay(250)},
        {"close delay text", PreferenceKey::closeDelay, QStringLiteral("700"),
         [](const ScreenEdgePreferences& p) { return p.closeDelay == 500; }},
        {"enabled as number 1", PreferenceKey::screenEdgeEnabled, qint64(1),
         [](const ScreenEdgePreferences& p) { return !p.enabled; }},
        {"enabled true", PreferenceKey::screenEdgeEnabled, true, [](const ScreenEdgePreferences& p) { return p.enabled; }},
        {"close when leaves as number 0", PreferenceKey::closeWhenCursorLeaves, qint64(0),
         [](const ScreenEdgePreferences& p) { return p.closeWhenCursorLeaves; }},
        {"edge top", PreferenceKey::screenEdge, QStringLiteral("top"),
         [](const ScreenEdgePreferences& p) { return p.edge == ScreenEdgeChoice::both; }},
        {"edge Left (case)", PreferenceKey::screenEdge, QStringLiteral("Left"),
         [](const ScreenEdgePreferences& p) { return p.edge == ScreenEdgeChoice::both; }},
        {"edge right", PreferenceKey::screenEdge, QStringLiteral("right"),
         [](const ScreenEdgePreferences& p) { return p.edge == ScreenEdgeChoice::right; }},
        {"show on main", PreferenceKey::showPanelOn, QStringLiteral("main"),
         [](const ScreenEdgePreferences& p) { return p.showPanelOn == DisplayChoice::displayWithCursor; }},
        {"show on mainDisplay", PreferenceKey::showPanelOn, QStringLiteral("mainDisplay"),
         [](const ScreenEdgePreferences& p) { return p.showPanelOn == DisplayChoice::mainDisplay; }},
        {"patient duplicate", PreferenceKey::screenEdgePatientApps,
         QVariantList {QStringLiteral("a"), QStringLiteral("a")}, defaultApps},
        {"patient empty text", PreferenceKey::screenEdgePatientApps, QVariantList {QStringLiteral("")}, defaultApps},
        {"patient 256 characters", PreferenceKey::screenEdgePatientApps, QVariantList {QString(256, QLatin1Char('x'))},
         defaultApps},
        {"patient number", PreferenceKey::screenEdgePatientApps, QVariantList {QStringLiteral("a"), qint64(3)},
         defaultApps},
        {"patient not a list", PreferenceKey::screenEdgePatientApps, QStringLiteral("a"), defaultApps},
        {"patient 255 characters", PreferenceKey::screenEdgePatientApps, QVariantList {QString(255, QLatin1Char('x'))},
         [](const ScreenEdgePreferences& p) { return p.patientApps.size() == 1 && p.patientApps[0].size() == 255; }},
        {"patient empty list", PreferenceKey::screenEdgePatientApps, QVariantList {},
         [](const ScreenEdgePreferences& p) { return p.patientApps.isEmpty(); }},
        {"patient sixty", PreferenceKey::screenEdgePatientApps, sixty,
         [](const ScreenEdgePreferences& p) {
             return p.patientApps.size() == 50 && p.patientApps.first() == QStringLiteral("app.0") &&
                    p.patientApps.last() == QStringLiteral("app.49");
         }},
    };
    for (const auto& c : cases) {
        InMemoryPreferenceStore store;
        store.values.insert(c.key, c.stored);
        AppPreferences prefs(store);
        EXPECT_TRUE(c.check(prefs.screenEdges())) << c.name;
        EXPECT_TRUE(store.writes.isEmpty()) << c.name << ": reading never rewrites";
    }
}

// The first patient-apps list is the installed candidates, stored as made; a stored list (even
// an empty one) stays as it is.
TEST(AppPreferences, TheFirstPatientAppsListIsMadeOnceFromTheInstalledApps)
{
    const QStringList installed {QStringLiteral("vivaldi-stable"), QStringLiteral("opera")};
    {
        InMemoryPreferenceStore store;
        AppPreferences prefs(store);
        QSignalSpy published(&prefs, &AppPreferences::screenEdgesChanged);
        prefs.makeFirstPatientApps(installed);
        EXPECT_EQ(prefs.screenEdges().patientApps, installed);
        EXPECT_EQ(store.values.value(PreferenceKey::screenEdgePatientApps).toStringList(), installed);
        EXPECT_EQ(published.count(), 1);
        prefs.makeFirstPatientApps({QStringLiteral("microsoft-edge")});
        EXPECT_EQ(prefs.screenEdges().patientApps, installed) << "made once";
    }
    {
        InMemoryPreferenceStore store;
        AppPreferences prefs(store);
        prefs.makeFirstPatientApps({});
        EXPECT_TRUE(prefs.screenEdges().patientApps.isEmpty());
        EXPECT_TRUE(store.values.contains(PreferenceKey::screenEdgePatientApps)) << "none installed is stored too";
    }
    for (const QVariant& stored : {QVariant(QVariantList {QStringLiteral("org.example.Mine")}), QVariant(QVariantList {})}) {
        InMemoryPreferenceStore store;
        store.values.insert(PreferenceKey::screenEdgePatientApps, stored);
        AppPreferences prefs(store);
        prefs.makeFirstPatientApps(installed);
        EXPECT_EQ(QVariant(prefs.screenEdges().patientApps).toList(), stored.toList());
        EXPECT_TRUE(store.writes.isEmpty());
    }
}

// A hand-edited value of the wrong kind falls back to its default and says so once, naming the
// key; an absent key and a good value say nothing.
TEST(AppPreferences, AnUnusableStoredValueIsLoggedOncePerKey)
{
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (text.contains(QStringLiteral("defaults.json"))) {
            messages << text;
        }
    });
    InMemoryPreferenceStore store;
    store.values.insert(PreferenceKey::reduceMotion, QStringLiteral("yes"));
    store.values.insert(PreferenceKey::closeDelay, QStringLiteral("700"));
    store.values.insert(PreferenceKey::screenEdgeEnabled, true);
    {
        AppPreferences first(store);
        AppPreferences second(store);
        EXPECT_FALSE(second.reduceMotion());
        EXPECT_EQ(second.screenEdges().closeDelay, 500);
    }
    qInstallMessageHandler(previous);
    const auto about = [](const char* key) {
        return std::count_if(messages.begin(), messages.end(), [key](const QString& m) {
            return m.contains(QStringLiteral("\"%1\"").arg(QLatin1String(key)));
        });
    };
    EXPECT_EQ(about("reduceMotion"), 1) << messages.join('\n').toStdString();
    EXPECT_EQ(about("closeDelay"), 1);
    EXPECT_EQ(about("screenEdgeEnabled"), 0);
    EXPECT_EQ(about("screenEdge"), 0);
    EXPECT_EQ(messages.size(), 2) << messages.join('\n').toStdString();
}

struct ShortcutReadCase {
    const char* name;
    QVariant stored;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> expected; // key, mask; none: no shortcut
};

TEST(AppPreferences, StoredShortcutsAreDecodedOrReplaced)
{
    const std::pair<std::uint32_t, std::uint32_t> leftDefault {49, 0x1800};
    const ShortcutReadCase cases[] = {
        {"empty dictionary clears", QVariantMap {}, std::nullopt},
        {"Command+K gives the default", shortcutValue(40, 0x100), leftDefault},
        {"key 200 clears", shortcutValue(200, 0x800), std::nullopt},
        {"Command+Option+Space accepted", shortcutValue(49, 0x900), std::make_pair(49u, 0x900u)},
        {"a stored Alt+Space stays", shortcutValue(49, 0x800), std::make_pair(49u, 0x800u)},
        {"stray modifier bit clears", shortcutValue(49, 0x801), std::nullopt},
        {"K without modifiers clears", shortcutValue(40, 0), std::nullopt},
        {"fractional key clears", QVariantMap {{QStringLiteral("keyCode"), 49.5}, {QStringLiteral("modifiers"), qint64(0x800)}},
         std::nullopt},
        {"whole real key accepted", QVariantMap {{QStringLiteral("keyCode"), 40.0}, {QStringLiteral("modifiers"), qint64(0x1000)}},
         std::make_pair(40u, 0x1000u)},
        {"not a dictionary clears", QStringLiteral("Option+Space"), std::nullopt},
        {"Command+F5 accepted", shortcutValue(96, 0x100), std::make_pair(96u, 0x100u)},
    };
    for (const auto& c : cases) {
        InMemoryPreferenceStore store;
        store.values.insert(PreferenceKey::shortcutOpenLeftPanel, c.stored);
        AppPreferences prefs(store);
        const auto& combos = prefs.shortcuts().combos;
        if (!c.expected) {
            EXPECT_FALSE(combos.contains(PanelSide::left)) << c.name;
        } else {
            ASSERT_TRUE(combos.contains(PanelSide::left)) << c.name;
            const auto& left = combos.at(PanelSide::left);
            EXPECT_EQ(left.keyCode, c.expected->first) << c.name;
            EXPECT_EQ(left.carbonModifiers, c.expected->second) << c.name;
            EXPECT_EQ(left.id, 1u) << c.name;
            EXPECT_EQ(left.keys, shortcutKeysText(left.keyCode, left.carbonModifiers)) << c.name;
        }
        // The right side is untouched by the left key.
        EXPECT_EQ(combos.at(PanelSide::right), defaultShortcut(PanelSide::right)) << c.name;
    }
}

TEST(AppPreferences, StoredSearchShortcutGetsIdThree)
{
    InMemoryPreferenceStore store;
    store.values.insert(PreferenceKey::shortcutOpenSearch, shortcutValue(1, 0x1000));
    AppPreferences prefs(store);
    EXPECT_EQ(prefs.searchShortcut(), (PanelShortcutCombo {PanelSide::left, 1, 0x1000, QStringLiteral("Ctrl+S"), 3}));

    InMemoryPreferenceStore cleared;
    cleared.values.insert(PreferenceKey::shortcutOpenSearch, QVariantMap {});
    EXPECT_FALSE(AppPreferences(cleared).searchShortcut().has_value());
}

TEST(AppPreferences, UpdateScreenEdgesClampsWritesChangedKeysInOrderAndPublishes)
{
    InMemoryPreferenceStore store;
    AppPreferences prefs(store);
    QSignalSpy published(&prefs, &AppPreferences::screenEdgesChanged);

    prefs.updateScreenEdges(prefs.screenEdges());
    EXPECT_TRUE(store.writes.isEmpty());
    EXPECT_EQ(published.count(), 0);

    ScreenEdgePreferences value = prefs.screenEdges();
    value.closeDelay = 5000;
    value.activationDelay = -10;
    value.edge = ScreenEdgeChoice::left;
    value.patientApps = {QStringLiteral("x"), QStringLiteral("x")};
    prefs.updateScreenEdges(value);
    EXPECT_EQ(store.writes, (QStringList {PreferenceKey::screenEdge, PreferenceKey::screenEdgeActivationDelay,
                                          PreferenceKey::closeDelay, PreferenceKey::screenEdgePatientApps}));
    EXPECT_EQ(store.values.value(PreferenceKey::closeDelay), QVariant(qint64(2000)));
    EXPECT_EQ(store.values.value(PreferenceKey::screenEdgeActivationDelay), QVariant(qint64(0)));
    EXPECT_EQ(store.values.value(PreferenceKey::screenEdge), QVariant(QStringLiteral("left")));
    ASSERT_EQ(published.count(), 1);
    EXPECT_EQ(prefs.screenEdges().closeDelay, 2000);
    // Patient apps pass through as given when written.
    EXPECT_EQ(prefs.screenEdges().patientApps.size(), 2);
}

TEST(AppPreferences, SettingASideToTheOtherSidesComboTakesItAway)
{
    InMemoryPreferenceStore store;
    AppPreferences prefs(store);
    QSignalSpy published(&prefs, &AppPreferences::shortcutsChanged);
    prefs.setShortcut(combo(49, 0x1800), PanelSide::right);

    EXPECT_EQ(store.values.value(PreferenceKey::shortcutOpenLeftPanel), QVariant(QVariantMap {}));
    EXPECT_EQ(store.values.value(PreferenceKey::shortcutOpenRightPanel), QVariant(shortcutValue(49, 0x1800)));
    ASSERT_EQ(published.count(), 1);
    EXPECT_FALSE(prefs.shortcuts().combos.contains(PanelSide::left));
    EXPECT_EQ(prefs.shortcuts().combos.at(PanelSide::right),
              (PanelShortcutCombo {PanelSide::right, 49, 0x1800, QStringLiteral("Ctrl+Alt+Space"), 2}));
}

TEST(AppPreferences, SettingTheCurrentComboWritesNothing)
{
    InMemoryPreferenceStore store;
    AppPreferences prefs(store);
    QSignalSpy published(&prefs, &AppPreferences::shortcutsChanged);
    prefs.setShortcut(combo(49, 0x1800), PanelSide::left);
    prefs.setSearchShortcut(combo(44, 0x800));
    EXPECT_TRUE(store.writes.isEmpty());
    EXPECT_EQ(published.count(), 0);
}

TEST(AppPreferences, SideComboEqualToSearchClearsSearch)
{
    InMemoryPreferenceStore store;
    AppPreferences prefs(store);
    QSignalSpy search(&prefs, &AppPreferences::searchShortcutChanged);
    prefs.setShortcut(combo(44, 0x800), PanelSide::left);
    EXPECT_EQ(store.writes, (QStringList {PreferenceKey::shortcutOpenSearch, PreferenceKey::shortcutOpenLeftPanel}));
    EXPECT_EQ(store.values.value(PreferenceKey::shortcutOpenSearch), QVariant(QVariantMap {}));
    EXPECT_EQ(search.count(), 1);
    EXPECT_FALSE(prefs.searchShortcut().has_value());
}

TEST(AppPreferences, SearchComboTakesItFromTheSideFirst)
{
    InMemoryPreferenceStore store;
    AppPreferences prefs(store);
    prefs.setSearchShortcut(combo(49, 0x1800));
    EXPECT_EQ(store.writes, (QStringList {PreferenceKey::shortcutOpenLeftPanel, PreferenceKey::shortcutOpenSearch}));
    EXPECT_FALSE(prefs.shortcuts().combos.contains(PanelSide::left));
    EXPECT_EQ(prefs.searchShortcut(), (PanelShortcutCombo {PanelSide::left, 49, 0x1800, QStringLiteral("Ctrl+Alt+Space"), 3}));

    prefs.setSearchShortcut(std::nullopt);
    EXPECT_EQ(store.values.value(PreferenceKey::shortcutOpenSearch), QVariant(QVariantMap {}));
    EXPECT_FALSE(prefs.searchShortcut().has_value());
}

TEST(AppPreferences, ReduceMotionIsWrittenBeforeItIsPublished)
{
    InMemoryPreferenceStore store;
    AppPreferences prefs(store);
    QVariant seenInStore;
    QObject::connect(&prefs, &AppPreferences::reduceMotionChanged,
                     [&] { seenInStore = store.object(PreferenceKey::reduceMotion); });
    prefs.setReduceMotion(false);
    EXPECT_TRUE(store.writes.isEmpty());
    prefs.setReduceMotion(true);
    EXPECT_EQ(seenInStore, QVariant(true));
}

TEST(AppPreferences, OnboardingCompletedAcceptsBooleansAndZeroOrOne)
{
    const std::pair<QVariant, bool> cases[] = {
        {QVariant(), false},          {QVariant(true), true},         {QVariant(qint64(1)), true},
        {QVariant(qint64(0)), false}, {QVariant(qint64(2)), false},   {QVariant(1.0), true},
        {QVariant(QStringLiteral("true")), false},
    };
    for (const auto& [stored, expected] : cases) {
        InMemoryPreferenceStore store;
        if (stored.isValid()) {
            store.values.insert(PreferenceKey::onboardingCompleted, stored);
        }
        EXPECT_EQ(AppPreferences(store).onboardingCompleted(), expected) << qPrintable(stored.toString());
    }
}

TEST(AppPreferences, EveryPreferenceRoundTripsThroughTheRealFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("defaults.json"));
    ScreenEdgePreferences edges;
    edges.enabled = true;
    edges.edge = ScreenEdgeChoice::right;
    edges.activationDelay = 600;
    edges.closeWhenCursorLeaves = false;
    edges.closeDelay = 1200;
    edges.showPanelOn = DisplayChoice::mainDisplay;
    edges.patientApps = {QStringLiteral("org.example.Slow"), QStringLiteral("org.example.Other")};
    {
        UserDefaultsPreferenceStore store(path);
        AppPreferences prefs(store);
        prefs.updateScreenEdges(edges);
        prefs.setShortcut(combo(40, 0x1800), PanelSide::left);
        prefs.setShortcut(std::nullopt, PanelSide::right);
        prefs.setSearchShortcut(combo(1, 0x1000));
        prefs.setReduceMotion(true);
    }
    UserDefaultsPreferenceStore store(path);
    AppPreferences prefs(store);
    EXPECT_EQ(prefs.screenEdges(), edges);
    EXPECT_TRUE(prefs.reduceMotion());
    EXPECT_EQ(prefs.shortcuts().combos.size(), 1u);
    EXPECT_EQ(prefs.shortcuts().combos.at(PanelSide::left),
              (PanelShortcutCombo {PanelSide::left, 40, 0x1800, QStringLiteral("Ctrl+Alt+K"), 1}));
    EXPECT_EQ(prefs.searchShortcut()->keys, QStringLiteral("Ctrl+S"));
}

} // namespace
