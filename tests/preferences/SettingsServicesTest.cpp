#include "fakes/InMemoryPreferenceStore.h"
#include "panels/ShortcutValidation.h"
#include "preferences/SettingsServices.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace brenlux;
using brenlux::test::InMemoryPreferenceStore;

class RecordingHotKeys : public QObject, public PanelShortcutControlling {
public:
    void setCombos(const PanelShortcutTable& value) override
    {
        combos = value;
        log.push_back("setCombos");
    }
    void setExtraCombo(const std::optional<PanelShortcutCombo>& combo, std::uint32_t id) override
    {
        extras[id] = combo;
        log.push_back("setExtra");
    }
    void suspend() override
    {
        suspended = true;
        log.push_back("suspend");
    }
    bool isSuspended() const override { return suspended; }
    void resume() override
    {
        suspended = false;
        log.push_back("resume");
    }

    PanelShortcutTable combos;
    std::map<std::uint32_t, std::optional<PanelShortcutCombo>> extras;
    bool suspended = false;
    std::vector<std::string> log;
};

struct Fixture {
    InMemoryPreferenceStore store;
    AppPreferences preferences {store};
    ShortcutRecorder recorder;
    SettingsServices services {preferences, nullptr, recorder};
    RecordingHotKeys hotKeys;
    std::optional<ShortcutRecorder::KeyHandler> handler;
    int removed = 0;

    Fixture()
    {
        recorder.installMonitor = [this](ShortcutRecorder::KeyHandler h) {
            handler = std::move(h);
            return std::optional<ShortcutRecorder::MonitorToken>(7);
        };
        recorder.removeMonitor = [this](ShortcutRecorder::MonitorToken token) {
            EXPECT_EQ(token, 7u);
            ++removed;
            handler.reset();
        };
    }
    // A key press as the monitor delivers it; answers whether it was consumed.
    bool press(std::uint16_t key, std::uint64_t flags)
    {
        auto h = handler;
        return h && (*h)(key, flags);
    }
};

TEST(SettingsServices, AttachingRegistersTheCurrentShortcutsAtOnce)
{
    Fixture f;
    auto subscription = f.services.attachShortcutController(f.hotKeys);
    EXPECT_EQ(f.hotKeys.combos, f.preferences.shortcuts().combos);
    EXPECT_EQ(f.hotKeys.extras.at(HotKeyId::openSearch), f.preferences.searchShortcut());
    subscription.reset();
    f.preferences.setShortcut(std::nullopt, PanelSide::left);
    EXPECT_EQ(f.hotKeys.combos.size(), 2u) << "no updates after the subscription ends";
}

TEST(SettingsServices, AControllerThatIsGoneIsNotReached)
{
    Fixture f;
    auto hotKeys = std::make_unique<RecordingHotKeys>();
    auto subscription = f.services.attachShortcutController(*hotKeys);
    EXPECT_EQ(f.services.shortcuts(), hotKeys.get());
    hotKeys.reset();
    EXPECT_EQ(f.services.shortcuts(), nullptr);
    // Neither a preference change nor a recording reaches the destroyed controller.
    f.preferences.setShortcut(std::nullopt, PanelSide::left);
    f.recorder.startRecording(PanelSide::right);
    EXPECT_TRUE(f.recorder.isRecording());
    f.recorder.stopRecording();
}

TEST(ShortcutRecorder, AcceptedKeySavesAndReRegistersAfterTheResume)
{
    Fixture f;
    auto subscription = f.services.attachShortcutController(f.hotKeys);
    f.hotKeys.log.clear();
    f.recorder.startRecording(PanelSide::left);
    EXPECT_TRUE(f.hotKeys.suspended);
    EXPECT_EQ(f.recorder.recording(), PanelSide::left);

    EXPECT_TRUE(f.press(40, KeyEventFlag::option | 0x100 /* device-dependent bit */));
    EXPECT_FALSE(f.recorder.isRecording());
    EXPECT_EQ(f.removed, 1);
    EXPECT_EQ(f.hotKeys.log, (std::vector<std::string> {"suspend", "resume", "setCombos"}));
    EXPECT_EQ(f.hotKeys.combos.at(PanelSide::left).keys, QStringLiteral("Alt+K"));
    EXPECT_EQ(f.store.values.value(PreferenceKey::shortcutOpenLeftPanel).toMap().value(QStringLiteral("keyCode")),
              QVariant(qint64(40)));
}

TEST(ShortcutRecorder, RefusedKeyKeepsTheOldShortcutAndShowsWhy)
{
    Fixture f;
    auto subscription = f.services.attachShortcutController(f.hotKeys);
    const auto before = f.preferences.shortcuts();
    f.recorder.startRecording(PanelSide::left);
    f.press(40, KeyEventFlag::command);
    EXPECT_FALSE(f.recorder.isRecording());
    EXPECT_FALSE(f.hotKeys.suspended);
    EXPECT_TRUE(f.recorder.rejection().at(PanelSide::left).startsWith(QStringLiteral("Apps use")));
    EXPECT_EQ(f.preferences.shortcuts(), before);

    // Starting again clears that side's message.
    f.recorder.startRecording(PanelSide::left);
    EXPECT_FALSE(f.recorder.rejection().contains(PanelSide::left));
}

TEST(ShortcutRecorder, OnlyOneRecordingAtATime)
{
    Fixture f;
    f.recorder.startRecording(PanelSide::right);
    f.recorder.startRecording(PanelSide::left);
    f.recorder.startRecordingSearch();
    EXPECT_EQ(f.recorder.recording(), PanelSide::right);
    EXPECT_FALSE(f.recorder.recordingSearch());
}

TEST(ShortcutRecorder, SearchRecordingKeepsItsMessageUntilTheNextResult)
{
    Fixture f;
    auto subscription = f.services.attachShortcutController(f.hotKeys);
    f.recorder.startRecordingSearch();
    f.press(40, 0);
    ASSERT_TRUE(f.recorder.searchRejection().has_value());
    f.recorder.startRecordingSearch();
    f.press(53, 0); // Escape cancels
    EXPECT_FALSE(f.recorder.isRecording());
    EXPECT_TRUE(f.recorder.searchRejection().has_value());

    // The right side's combination moves to search.
    f.recorder.startRecordingSearch();
    f.press(49, KeyEventFlag::option | KeyEventFlag::shift);
    EXPECT_FALSE(f.recorder.searchRejection().has_value());
    EXPECT_FALSE(f.preferences.shortcuts().combos.contains(PanelSide::right));
    EXPECT_EQ(f.preferences.searchShortcut()->keys, QStringLiteral("Alt+Shift+Space"));
    EXPECT_EQ(f.hotKeys.extras.at(HotKeyId::openSearch), f.preferences.searchShortcut());
}

TEST(ShortcutRecorder, StoppingFromOutsideSavesNothing)
{
    Fixture f;
    auto subscription = f.services.attachShortcutController(f.hotKeys);
    f.recorder.startRecording(PanelSide::left);
    f.recorder.stopRecording();
    EXPECT_FALSE(f.press(40, KeyEventFlag::option));
    EXPECT_TRUE(f.store.writes.isEmpty());
    EXPECT_FALSE(f.hotKeys.suspended);
}

TEST(ShortcutRecorder, WithoutAControllerAcceptedKeysAreDropped)
{
    Fixture f;
    f.recorder.startRecording(PanelSide::left);
    f.press(40, KeyEventFlag::option);
    EXPECT_FALSE(f.recorder.isRecording());
    EXPECT_TRUE(f.store.writes.isEmpty());
}

class FakeEdges : public ScreenEdgeControlling {
public:
    void configure(const ScreenEdgeConfiguration& value) override
    {
        configuration = value;
        log.push_back("configure");
    }
    bool isEnabled() const override { return enabled; }
    void setEnabled(bool on) override
    {
        enabled = on;
        log.push_back(on ? "enable" : "disable");
    }
    void clearLog() override { log.push_back("clearLog"); }
    void refresh(bool force) override { log.push_back(force ? "refresh!" : "refresh"); }

    ScreenEdgeConfiguration configuration;
    bool enabled = false;
    std::vector<std::string> log;
};

TEST(ApplyScreenEdgePreferences, ConfiguresThenSwitchesAndHandsOnTheDisplayChoice)
{
    FakeEdges edges;
    std::vector<DisplayChoice> choices;
    const auto choose = [&](DisplayChoice c) { choices.push_back(c); };

    ScreenEdgePreferences prefs;
    prefs.enabled = true;
    prefs.edge = ScreenEdgeChoice::right;
    prefs.activationDelay = 300;
    prefs.closeDelay = 1500;
    prefs.showPanelOn = DisplayChoice::mainDisplay;
    applyScreenEdgePreferences(prefs, &edges, choose);
    EXPECT_EQ(edges.log, (std::vector<std::string> {"configure", "enable", "clearLog", "refresh!"}));
    EXPECT_EQ(edges.configuration.sides, std::set<PanelSide> {PanelSide::right});
    EXPECT_EQ(edges.configuration.dwellNs, 300'000'000ULL);
    EXPECT_DOUBLE_EQ(edges.configuration.closeDelay, 1.5);
    EXPECT_EQ(edges.configuration.patientDwellNs, 1'000'000'000ULL);
    EXPECT_EQ(choices, std::vector<DisplayChoice> {DisplayChoice::mainDisplay});

    edges.log.clear();
    prefs.activationDelay = 400;
    applyScreenEdgePreferences(prefs, &edges, choose);
    EXPECT_EQ(edges.log, std::vector<std::string> {"configure"});

    edges.log.clear();
    prefs.enabled = false;
    applyScreenEdgePreferences(prefs, &edges, choose);
    EXPECT_EQ(edges.log, (std::vector<std::string> {"configure", "disable", "refresh!"}));

    applyScreenEdgePreferences(prefs, nullptr, choose);
    EXPECT_EQ(choices.size(), 4u);
}

} // namespace
