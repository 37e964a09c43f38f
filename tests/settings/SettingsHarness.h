#pragma once

#include <QImage>
#include <QQuickItem>
#include <QString>
#include <QVariantMap>

#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace brenlux {
class AppPreferences;
class LaunchAtLoginController;
class PanelContentHost;
class SettingsModel;
class SettingsPresenter;
class SettingsSaver;
class SettingsServices;
class ShortcutRecorder;
class UserDefaultsPreferenceStore;
} // namespace brenlux

namespace brenlux::test {

// The settings window as the app makes it, offscreen: the preference store over
// <folder>/defaults.json, the panel preferences, the launch-at-login controller over
// <folder>/autostart, the recorder and services, the settings model with the app's standard
// sections, the saver (unless `attachSaver` is false) and SettingsWindowView in a window forced
// dark (unless `showView` is false: then only the window is made). A second harness over the same
// folder is a fresh start that reads the file back.
class SettingsHarness {
public:
    explicit SettingsHarness(const QString& folder, bool attachSaver = true, bool showView = true);
    ~SettingsHarness();

    SettingsHarness(const SettingsHarness&) = delete;
    SettingsHarness& operator=(const SettingsHarness&) = delete;

    // The view; null when it could not be made (see error()).
    QQuickItem* view() const;
    QString error() const;
    QQuickWindow& window() const { return *m_window; }
    SettingsModel& model() const { return *m_model; }
    SettingsPresenter& presenter() const { return *m_presenter; }
    AppPreferences& preferences() const { return *m_preferences; }
    ShortcutRecorder& recorder() const { return *m_recorder; }
    LaunchAtLoginController& launchAtLogin() const { return *m_launchAtLogin; }
    QQmlEngine& engine() const { return *m_engine; }
    UserDefaultsPreferenceStore& store() const { return *m_store; }
    QString defaultsPath() const;
    QString autostartFolder() const;

    // The stored values as the file holds them now.
    QVariantMap storedDefaults() const;

    // Selects a page as a sidebar click does and waits until its view is shown.
    bool showPage(const QString& page);
    // The item with that objectName in the window (the visual tree, pop-ups included).
    QQuickItem* find(const QString& objectName) const;
    // Presses the primary button at the item's centre.
    void click(QQuickItem* item);
    // Lets bindings and the scene settle.
    void settle();
    QImage grab() const;

private:
    QString m_folder;
    std::unique_ptr<UserDefaultsPreferenceStore> m_store;
    std::unique_ptr<AppPreferences> m_preferences;
    std::unique_ptr<LaunchAtLoginController> m_launchAtLogin;
    std::unique_ptr<ShortcutRecorder> m_recorder;
    std::unique_ptr<SettingsServices> m_services;
    std::unique_ptr<SettingsModel> m_model;
    std::unique_ptr<SettingsSaver> m_saver;
    std::unique_ptr<SettingsPresenter> m_presenter;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<PanelContentHost> m_content;
};

} // namespace brenlux::test
