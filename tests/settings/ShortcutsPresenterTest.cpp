// What the Shortcuts page's rows show and offer, over the real preferences and recorder.
#include "fakes/InMemoryPreferenceStore.h"
#include "panels/ShortcutValidation.h"
#include "preferences/AppPreferences.h"
#include "preferences/SettingsServices.h"
#include "settings/ShortcutsPresenter.h"

#include <gtest/gtest.h>

namespace brenlux {
namespace {

struct Rows {
    test::InMemoryPreferenceStore store;
    AppPreferences preferences {store};
    ShortcutRecorder recorder;
    ShortcutsPresenter presenter {preferences, recorder};
    std::optional<ShortcutRecorder::KeyHandler> handler;

    Rows()
    {
        recorder.installMonitor = [this](ShortcutRecorder::KeyHandler h) {
            handler = std::move(h);
            return std::optional<ShortcutRecorder::MonitorToken>(1);
        };
        recorder.removeMonitor = [this](ShortcutRecorder::MonitorToken) { handler.reset(); };
        recorder.save = [this](const PanelShortcutCombo& combo, PanelSide side) { preferences.setShortcut(combo, side); };
        recorder.saveSearch = [this](const PanelShortcutCombo& combo) { preferences.setSearchShortcut(combo); };
    }
    QVariantMap row(int index) const { return presenter.rows().at(index).toMap(); }
    void press(std::uint16_t key, std::uint64_t flags)
    {
        auto h = handler;
        ASSERT_TRUE(h);
        (*h)(key, flags);
    }
};

TEST(ShortcutsPresenter, AFreshInstallShowsTheDefaultsWithNothingToRestore)
{
    Rows r;
    EXPECT_TRUE(r.presenter.isAtDefaults());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(r.row(i).value("canRestore").toBool()) << i;
        EXPECT_TRUE(r.row(i).value("canClear").toBool()) << i;
        EXPECT_TRUE(r.row(i).value("canRecord").toBool()) << i;
    }
    EXPECT_EQ(r.row(0).value("keys").toString(), "Ctrl+Alt+Space");
    EXPECT_EQ(r.row(1).value("keys").toString(), "Alt+Shift+Space");
}

TEST(ShortcutsPresenter, WhileOneRowRecordsTheOthersOfferNothing)
{
    Rows r;
    r.presenter.record("right");
    EXPECT_TRUE(r.row(1).value("isRecording").toBool());
    EXPECT_TRUE(r.row(1).value("canRecord").toBool()) << "a second click on the recording box is harmless";
    for (int i : {0, 2}) {
        EXPECT_FALSE(r.row(i).value("canRecord").toBool()) << i;
        EXPECT_FALSE(r.row(i).value("canRestore").toBool()) << i;
        EXPECT_FALSE(r.row(i).value("canClear").toBool()) << i;
    }
    r.presenter.record("left");
    EXPECT_FALSE(r.row(0).value("isRecording").toBool());

    // Ctrl+Alt+Space on the right takes it from the left, which then offers restore but not clear.
    r.press(KeyCode::space, KeyEventFlag::control | KeyEventFlag::option);
    EXPECT_EQ(r.row(1).value("keys").toString(), "Ctrl+Alt+Space");
    EXPECT_EQ(r.row(0).value("keys").toString(), "");
    EXPECT_TRUE(r.row(0).value("canRestore").toBool());
    EXPECT_FALSE(r.row(0).value("canClear").toBool());
    EXPECT_FALSE(r.presenter.isAtDefaults());
}

TEST(ShortcutsPresenter, ARefusedKeyIsTheRowsLineAndResetRestoresAll)
{
    Rows r;
    r.presenter.record("left");
    r.press(40, 0); // K alone
    EXPECT_EQ(r.row(0).value("keys").toString(), "Ctrl+Alt+Space") << "the old combo stays";
    EXPECT_TRUE(r.row(0).value("message").toString().startsWith("Use Alt or Ctrl with the key"))
        << r.row(0).value("message").toString().toStdString();

    r.presenter.clear("search");
    EXPECT_FALSE(r.presenter.isAtDefaults()) << "a cleared search shortcut enables Reset";
    r.presenter.resetAll();
    EXPECT_TRUE(r.presenter.isAtDefaults());
}

} // namespace
} // namespace brenlux
