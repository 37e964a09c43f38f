#pragma once

#include "core/Subscription.h"

#include <QPointer>

#include <functional>
#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace brenlux {

class AppWindowPresenter;
class DesktopEntryIndex;
class PanelContentHost;
class PanelShortcutController;
class SettingsModel;
class SettingsPresenter;
class SettingsServices;

// The settings window's content and the services its pages reach: the presenter over the
// settings model and services, the installed applications for the patient apps picker, and
// the window's view, made when the presenter makes the window.
class SettingsWiring {
public:
    SettingsWiring(SettingsModel& model, SettingsServices& services, QQmlEngine& engine);
    ~SettingsWiring();

    SettingsPresenter& presenter() const { return *m_presenter; }

    // The hot-key controller whose statuses the Shortcuts page shows.
    void setShortcutController(PanelShortcutController& controller);
    // The applications the patient apps picker lists.
    void listApplications(DesktopEntryIndex& index, const QString& ownIdentifier);
    // Shows the settings view in the presenter's settings window once it is made.
    void hostIn(AppWindowPresenter& windows);
    // Puts the view into `window` (the settings window).
    void host(QQuickWindow& window);
    PanelContentHost* content() const { return m_content.get(); }

private:
    QQmlEngine& m_engine;
    std::unique_ptr<SettingsPresenter> m_presenter;
    std::unique_ptr<PanelContentHost> m_content;
};

} // namespace brenlux
