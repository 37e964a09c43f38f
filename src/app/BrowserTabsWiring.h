#pragma once

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QString>

#include <functional>
#include <memory>

namespace brenlux {

class AccessibilityAppTabs;
class AccessibilityTrustRequest;
class BrowserExtensionAccess;
class BrowserTabActions;
class BrowserTabsController;
class CombinedTabReaders;
class ExtensionBrowserTabs;
class FrontTabReading;
class LeftPanelModel;
class LocalExtensionServer;
class OllamaTabMatcher;
class PreferenceStore;
class RunningAppsInventory;
class SemanticTabSearch;
class SerialQueue;
class SidePanelController;
class TabReadConsent;
struct ProcessIdentity;

// The browser tabs: the extension's socket, the tab readers and their consent, the tabs
// controller over the running apps' rows, and the meaning search over tabs.
class BrowserTabsWiring {
public:
    // `defaults` must outlive this wiring.
    explicit BrowserTabsWiring(PreferenceStore& defaults);
    ~BrowserTabsWiring();

    // The controller reads the inventory's rows and fills their tabs; the left panel's search
    // tabs follow it, its expanded rows are read, and its tab rows and tab results select their
    // tab and then call `closeLeftPanel`. Running browsers' tabs are read again every 600 s.
    void wire(RunningAppsInventory& inventory, LeftPanelModel& model, std::function<void()> closeLeftPanel = {});
    // Each time the left panel is put on screen, the running browsers' tabs are read again, and
    // while an app whose tabs are read through the accessibility bus runs, accessibility is asked
    // for once (never again once asked).
    void observeLeftPanel(SidePanelController& left);

    BrowserTabsController* controller() const { return m_controller.get(); }
    // The browsers' extension reader; also answers their consent.
    ExtensionBrowserTabs* extension() const { return m_extension.get(); }
    std::shared_ptr<ExtensionBrowserTabs> sharedExtension() const { return m_extension; }
    // For the left panel model.
    SemanticTabSearch* meaningSearch() const { return m_meaningSearch.get(); }
    // The front tab of a supported browser, for the recents (after wire()).
    std::shared_ptr<FrontTabReading> frontTabs() const { return m_frontTabs; }
    // The automation consent and asking of the access setup and the permission rows: the
    // browsers by their extension (asking registers the host with the browser), the media
    // players by their bus names (after wire()).
    std::shared_ptr<BrowserExtensionAccess> access() const { return m_access; }
    // Other apps' tabs over the accessibility bus (after wire()).
    std::shared_ptr<AccessibilityAppTabs> appTabs() const { return m_appTabs; }
    // The one-time accessibility request; the settings and the access setup set `openSettings`.
    std::shared_ptr<AccessibilityTrustRequest> trustRequest() const { return m_trustRequest; }

    // Where the host's manifests to copy into a user's browsers are: beside the installed
    // program, else the build folder's.
    static QString hostManifestFolder();
    // Where the extension is for the user to add to a browser (its unpacked folder and Firefox
    // archive): beside the installed program, else the build folder's.
    static QString extensionFolder();

private:
    struct RunningSnapshot;

    PreferenceStore& m_defaults;
    std::shared_ptr<RunningSnapshot> m_running;
    std::unique_ptr<LocalExtensionServer> m_server;
    std::shared_ptr<ExtensionBrowserTabs> m_extension;
    std::shared_ptr<AccessibilityAppTabs> m_appTabs;
    std::shared_ptr<AccessibilityTrustRequest> m_trustRequest;
    std::shared_ptr<CombinedTabReaders> m_readers;
    std::shared_ptr<BrowserTabsController> m_controller;
    std::unique_ptr<SerialQueue> m_indexQueue;
    std::unique_ptr<SemanticTabSearch> m_meaningSearch;
    std::shared_ptr<FrontTabReading> m_frontTabs;
    std::shared_ptr<BrowserExtensionAccess> m_access;
    std::shared_ptr<BrowserTabActions> m_tabActions;
    std::unique_ptr<QTimer> m_tabRefresh;
    QPointer<RunningAppsInventory> m_inventory;
    QMetaObject::Connection m_recordsConnection;
};

} // namespace brenlux
