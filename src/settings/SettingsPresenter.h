#pragma once

#include "core/Subscription.h"
#include "preferences/SettingsEnums.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace brenlux {

class LaunchAtLoginController;
class PanelShortcutController;
class AIUsagePresenter;
class PatientAppsPicker;
class SettingsModel;
class SettingsServices;
class ShortcutsPresenter;

// What the settings window's views read and call: the settings model's navigation and
// sections, the panel preferences and the services, as QML values. It keeps no settings of its
// own: every getter reads the model or the preferences, every call writes them at once.
// `changed` is emitted after any of them publishes.
class SettingsPresenter : public QObject {
    Q_OBJECT
    // Navigation.
    Q_PROPERTY(QString selectedPage READ selectedPage NOTIFY changed)
    Q_PROPERTY(QString routeView READ routeView NOTIFY changed)
    Q_PROPERTY(QStringList pages READ pages CONSTANT)
    Q_PROPERTY(bool savesSettings READ savesSettings NOTIFY changed)
    // General and screen edges.
    Q_PROPERTY(QVariantMap general READ general NOTIFY changed)
    Q_PROPERTY(QVariantMap screenEdges READ screenEdges NOTIFY changed)
    Q_PROPERTY(QObject* launchAtLogin READ launchAtLogin CONSTANT)
    Q_PROPERTY(QObject* patientApps READ patientApps CONSTANT)
    // Appearance.
    Q_PROPERTY(QVariantMap appearance READ appearance NOTIFY changed)
    Q_PROPERTY(bool reduceMotionPreference READ reduceMotionPreference NOTIFY changed)
    // Shortcuts.
    Q_PROPERTY(QObject* shortcuts READ shortcuts CONSTANT)
    Q_PROPERTY(QVariantMap shortcutSettings READ shortcutSettings NOTIFY changed)
    // Widgets.
    Q_PROPERTY(QVariantMap widgets READ widgets NOTIFY changed)
    // Calendar.
    Q_PROPERTY(QVariantMap calendar READ calendar NOTIFY changed)
    Q_PROPERTY(QVariantList calendarGroups READ calendarGroups NOTIFY changed)
    // Activity.
    Q_PROPERTY(QVariantMap activity READ activity NOTIFY changed)
    Q_PROPERTY(bool canResetActivity READ canResetActivity NOTIFY changed)
    Q_PROPERTY(QString activityResetError READ activityResetError NOTIFY changed)
    // Apps and permissions.
    Q_PROPERTY(QVariantList appAccess READ appAccess NOTIFY changed)
    Q_PROPERTY(QVariantList permissionRows READ permissionRows NOTIFY changed)
    // About.
    Q_PROPERTY(QVariantMap about READ about NOTIFY changed)
    // The AI Usage page and its service pages.
    Q_PROPERTY(QObject* aiUsage READ aiUsage CONSTANT)

public:
    SettingsPresenter(SettingsModel& model, SettingsServices* services, QObject* parent = nullptr);
    ~SettingsPresenter() override;

    SettingsModel* model() const;
    SettingsServices* services() const;

    // Joined by the composition root once it exists; may stay unset. The update centre is the
    // model's, read when the presenter is made.
    void setShortcutController(PanelShortcutController* controller);
    PatientAppsPicker* patientAppsPicker() const { return m_patientApps; }
    ShortcutsPresenter* shortcutsPresenter() const { return m_shortcuts; }
    AIUsagePresenter* aiUsagePresenter() const { return m_aiUsage; }
    QObject* aiUsage() const;

    QString selectedPage() const;
    QString routeView() const;
    QStringList pages() const;
    bool savesSettings() const;
    QVariantMap general() const;
    QVariantMap screenEdges() const;
    QObject* launchAtLogin() const;
    QObject* patientApps() const;
    QVariantMap appearance() const;
    bool reduceMotionPreference() const;
    QObject* shortcuts() const;
    QVariantMap shortcutSettings() const;
    QVariantMap widgets() const;
    QVariantMap calendar() const;
    QVariantList calendarGroups() const;
    QVariantMap activity() const;
    bool canResetActivity() const;
    QString activityResetError() const { return m_activityResetError; }
    QVariantList appAccess() const;
    QVariantList permissionRows() const;
    QVariantMap about() const;

    // The choices of a pop-up ("defaultSection", "screenEdge", "showPanelOn", "eventCount",
    // "timeFormat", "openEventsIn", "history"): [{value, title}] in menu order.
    Q_INVOKABLE QVariantList options(const QString& popUp) const;

    // A sidebar click.
    Q_INVOKABLE void selectPage(const QString& page);
    Q_INVOKABLE void showCalendarList(bool shown);

    // General. Writes to a section the saver stores are refused while savesSettings is false.
    Q_INVOKABLE void setShowMenuBarIcon(bool shown);
    Q_INVOKABLE void setDefaultSection(const QString& section);
    Q_INVOKABLE void quitApp();
    // Opens the folder of the autostart entry (the launch-at-login row's notice).
    Q_INVOKABLE void openStartupFolder();
    // Screen edges: "enabled", "edge", "activationDelay", "closeWhenCursorLeaves", "closeDelay",
    // "showPanelOn". An empty value (no choice, no number) changes nothing.
    Q_INVOKABLE void setScreenEdge(const QString& field, const QVariant& value);

    // Appearance.
    Q_INVOKABLE void setTransparency(double value);
    Q_INVOKABLE void setAnimationSpeed(double value);
    Q_INVOKABLE void setReduceMotionPreference(bool on);
    // The Shortcuts page's two switches: "quickSwitch", "selectOnKeyRelease".
    Q_INVOKABLE void setShortcutSetting(const QString& field, bool on);

    // Widgets.
    Q_INVOKABLE void setWidgetShown(const QString& widget, bool shown);
    Q_INVOKABLE void moveVisibleWidget(const QString& widget, int index);
    Q_INVOKABLE void resetWidgetOrder();

    // Calendar: a field of the section ("upcomingEventCount", "showDeclinedEvents", ...).
    Q_INVOKABLE void setCalendarValue(const QString& field, const QVariant& value);
    Q_INVOKABLE void setCalendarIncluded(const QString& calendarID, bool included);
    Q_INVOKABLE void requestCalendarAccess();
    Q_INVOKABLE void openCalendarPrivacySettings();

    // Activity: a field of the section ("sources:<source>", "dailyGoalHours", ...).
    Q_INVOKABLE void setActivityValue(const QString& field, const QVariant& value);
    // Deletes the recorded history; on failure the error stays shown on the row.
    Q_INVOKABLE void resetActivityHistory();

    // Apps and permissions.
    Q_INVOKABLE void openPermissionSettings(const QString& permission);

    // About.
    Q_INVOKABLE void checkForUpdates();
    Q_INVOKABLE void openAboutLink(const QString& link);
    // Where an About link goes (opened through `openUrl`).
    Q_INVOKABLE QUrl aboutLinkUrl(const QString& link) const;

    // How web and mail addresses are opened; QDesktopServices unless replaced.
    std::function<void(const QUrl&)> openUrl;

Q_SIGNALS:
    void changed();

private:
    void watchModel();
    void publish();

    QPointer<SettingsModel> m_model;
    QPointer<SettingsServices> m_services;
    PatientAppsPicker* m_patientApps;
    ShortcutsPresenter* m_shortcuts;
    AIUsagePresenter* m_aiUsage;
    QString m_activityResetError;
    SubscriptionBag m_subscriptions;
};

} // namespace brenlux
