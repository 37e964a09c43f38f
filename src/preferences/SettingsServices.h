#pragma once

#include "core/Subscription.h"
#include "core/WeakInterface.h"
#include "panels/PanelShortcutControlling.h"
#include "panels/ScreenEdgeConfiguration.h"
#include "preferences/AppPreferences.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>

namespace brenlux {

class LaunchAtLoginController;

// Captures a new global shortcut. While recording, the hot keys are suspended and the next
// key press is taken by a local key monitor, validated, and saved through the callbacks.
class ShortcutRecorder : public QObject {
    Q_OBJECT

public:
    // A key-down handler answers true to consume the event.
    using KeyHandler = std::function<bool(std::uint16_t keyCode, std::uint64_t modifierFlags)>;
    using MonitorToken = std::uint64_t;

    explicit ShortcutRecorder(QObject* parent = nullptr);

    std::optional<PanelSide> recording() const { return m_recording; }
    bool recordingSearch() const { return m_recordingSearch; }
    bool isRecording() const { return m_recording.has_value() || m_recordingSearch; }
    const std::map<PanelSide, QString>& rejection() const { return m_rejection; }
    const std::optional<QString>& searchRejection() const { return m_searchRejection; }
    bool hasMonitor() const { return m_monitor.has_value(); }

    void startRecording(PanelSide side);
    void startRecordingSearch();
    void stopRecording();
    // Acts on one recorded key press (key code in the stored format, key-event modifier flags).
    void handleKey(std::uint16_t keyCode, std::uint64_t modifierFlags);

    // Saving, set by SettingsServices::attachShortcutController; do nothing until then.
    std::function<void(const PanelShortcutCombo&, PanelSide)> save;
    std::function<void(const PanelShortcutCombo&)> saveSearch;
    // The hot-key controller, suspended while recording; held weakly.
    WeakInterface<PanelShortcutControlling> controller;
    // How the key monitor is installed and removed. The live pair comes with the X11 key
    // capture; until one is set no monitor is installed and recording waits for stopRecording().
    std::function<std::optional<MonitorToken>(KeyHandler)> installMonitor;
    std::function<void(MonitorToken)> removeMonitor;

Q_SIGNALS:
    void recordingChanged();
    void rejectionChanged();

private:
    void begin();

    std::optional<PanelSide> m_recording;
    bool m_recordingSearch = false;
    std::map<PanelSide, QString> m_rejection;
    std::optional<QString> m_searchRejection;
    std::optional<MonitorToken> m_monitor;
};

// What the settings pages need besides the settings model.
class SettingsServices : public QObject {
    Q_OBJECT

public:
    SettingsServices(AppPreferences& preferences, LaunchAtLoginController* launchAtLogin,
                     ShortcutRecorder& recorder, QObject* parent = nullptr);

    AppPreferences& preferences() const { return m_preferences; }
    LaunchAtLoginController* launchAtLogin() const { return m_launchAtLogin; }
    ShortcutRecorder& shortcutRecorder() const { return m_recorder; }
    // None until attached, and again once the controller is gone.
    PanelShortcutControlling* shortcuts() const { return m_shortcuts.get(); }

    // Connects recorder, preferences and hot keys; the current shortcuts are registered at
    // once. Dropping the returned subscription ends the preference subscriptions. The
    // controller (a QObject) is held weakly: once it is destroyed nothing reaches it.
    [[nodiscard]] Subscription attachShortcutController(PanelShortcutControlling& controller);

private:
    AppPreferences& m_preferences;
    LaunchAtLoginController* m_launchAtLogin;
    ShortcutRecorder& m_recorder;
    WeakInterface<PanelShortcutControlling> m_shortcuts;
};

// The screen-edge configuration the preferences ask for.
ScreenEdgeConfiguration screenEdgeConfiguration(const ScreenEdgePreferences& preferences);

// Configures, then enables or disables, the screen-edge controller (when there is one), and
// hands the display choice on.
void applyScreenEdgePreferences(const ScreenEdgePreferences& preferences, ScreenEdgeControlling* controller,
                                const std::function<void(DisplayChoice)>& applyDisplayChoice);

} // namespace brenlux
