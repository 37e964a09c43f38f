#include "app/BrowserTabsWiring.h"

#include "core/Log.h"
#include "core/Scheduler.h"
#include "core/SerialQueue.h"
#include "left_panel/LeftPanelModel.h"
#include "left_panel/TabMeaningSearching.h"
#include "panels/SidePanelController.h"
#include "platform/atspi/AtSpiAccessibleTree.h"
#include "platform/dbus/AtSpiAccessibility.h"
#include "platform/dbus/LinuxAutomationConsentChecker.h"
#include "persistence/BrowserFrontTabWatcher.h"
#include "platform/socket/LocalExtensionServer.h"
#include "preferences/PreferenceStore.h"
#include "system/AccessibilityTrustRequest.h"
#include "system/RunningAppsInventory.h"
#include "tabs/AccessibilityAppTabs.h"
#include "tabs/BrowserExtensionAccess.h"
#include "tabs/BrowserTabActions.h"
#include "tabs/BrowserTabsController.h"
#include "tabs/CombinedTabReaders.h"
#include "tabs/ExtensionBrowserTabs.h"
#include "tabs/OllamaTabMatcher.h"
#include "tabs/SemanticTabSearch.h"
#include "ui/BrowserExtensionGuide.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutexLocker>
#include <QPointer>

BRENLUX_LOG(lcBrowserTabsDiagnostics, "browser-tabs")

namespace brenlux {

namespace {

// The left panel model's view of the meaning search over tabs.
class MeaningSearchForLeftPanel final : public TabMeaningSearching {
public:
    explicit MeaningSearchForLeftPanel(SemanticTabSearch* search) : m_search(search) {}

    void setMatched(Matched matched) override
    {
        if (m_search) {
            m_search->matched = std::move(matched);
        }
    }

    void update(const QString& query, const QList<MeaningSearchTab>& tabs) override
    {
        if (!m_search) {
            return;
        }
        QList<SearchableTab> searchable;
        searchable.reserve(tabs.size());
        for (const MeaningSearchTab& tab : tabs) {
            searchable.append({tab.id, tab.title, tab.host});
        }
        m_search->update(query, searchable);
    }

private:
    QPointer<SemanticTabSearch> m_search;
};

// The front tab of a browser the tabs controller can read, by its desktop-file id.
class ControllerFrontTabs final : public FrontTabReading {
public:
    explicit ControllerFrontTabs(std::weak_ptr<BrowserTabsController> controller) : m_controller(std::move(controller)) {}

    bool supports(const QString& browser) const override { return browserFamilies().contains(browser); }

    QCoro::Task<std::optional<FrontTab>> frontTab(QString browser) override
    {
        const std::shared_ptr<BrowserTabsController> controller = m_controller.lock();
        if (!controller) {
            co_return std::nullopt;
        }
        auto task = controller->frontTab(std::move(browser));
        co_return co_await std::move(task);
    }

private:
    std::weak_ptr<BrowserTabsController> m_controller;
};

} // namespace

// The running apps' ids and processes, copied on the main thread and read from any thread
// (consent questions run off the main thread).
struct BrowserTabsWiring::RunningSnapshot {
    QMutex mutex;
    QList<QPair<QString, ProcessIdentity>> apps;

    void update(const std::vector<RunningAppRecord>& records)
    {
        QList<QPair<QString, ProcessIdentity>> next;
        for (const RunningAppRecord& record : records) {
            if (record.bundleIdentifier && record.processIdentity) {
                next.append({*record.bundleIdentifier, *record.processIdentity});
            }
        }
        QMutexLocker lock(&mutex);
        apps = std::move(next);
    }
    bool runs(const QString& bundleIdentifier, const std::optional<ProcessIdentity>& instance)
    {
        QMutexLocker lock(&mutex);
        return std::any_of(apps.cbegin(), apps.cend(), [&](const auto& app) {
            return app.first == bundleIdentifier && (!instance || app.second == *instance);
        });
    }
    // That instance while it runs; without one, the app's first running process.
    std::optional<ProcessIdentity> process(const QString& bundleIdentifier, const std::optional<ProcessIdentity>& instance)
    {
        QMutexLocker lock(&mutex);
        for (const auto& app : apps) {
            if (app.first == bundleIdentifier && (!instance || app.second == *instance)) {
                return app.second;
            }
        }
        return std::nullopt;
    }
    std::optional<QString> bundleOf(const ProcessIdentity& identity)
    {
        QMutexLocker lock(&mutex);
        for (const auto& app : apps) {
            if (app.second == identity) {
                return app.first;
            }
        }
        return std::nullopt;
    }
};

namespace {

// The program's data folder `name`: installed, below the prefix's share folder; in the build
// folder, beside the executable, as its helpers are.
QString besideProgram(const QString& name)
{
    const QDir program(QCoreApplication::applicationDirPath());
    const QString installed = program.filePath(QStringLiteral("../share/brenlux/") + name);
    return QDir::cleanPath(QDir(installed).exists() ? installed : program.filePath(name));
}

} // namespace

QString BrowserTabsWiring::hostManifestFolder()
{
    return besideProgram(QStringLiteral("native-messaging-hosts"));
}

QString BrowserTabsWiring::extensionFolder()
{
    return besideProgram(QStringLiteral("browser-extension"));
}

BrowserTabsWiring::BrowserTabsWiring(PreferenceStore& defaults)
    : m_defaults(defaults)
    , m_running(std::make_shared<RunningSnapshot>())
    , m_trustRequest(std::make_shared<AccessibilityTrustRequest>(defaults))
{
    m_trustRequest->isTrusted = [] { return AtSpiAccessibility().isTrusted(); };
    m_trustRequest->askSystem = [] { AtSpiAccessibility().requestTrust(); };
    BrowserExtensionGuide::setFolder(extensionFolder());
}

BrowserTabsWiring::~BrowserTabsWiring()
{
    QObject::disconnect(m_recordsConnection);
}

void BrowserTabsWiring::wire(RunningAppsInventory& inventory, LeftPanelModel& model,
                             std::function<void()> closeLeftPanel)
{
    m_inventory = &inventory;
    std::shared_ptr<RunningSnapshot> running = m_running;
    running->update(inventory.records());
    m_recordsConnection = QObject::connect(&inventory, &RunningAppsInventory::recordsChanged, &inventory,
                                           [running, weak = QPointer<RunningAppsInventory>(&inventory)] {
                                               if (weak) {
                                                   running->update(weak->records());
                                               }
                                           });

    m_server = std::make_unique<LocalExtensionServer>();
    m_extension = std::make_shared<ExtensionBrowserTabs>(
        *m_server,
        [running](qint32 hostPID) {
            return ExtensionBrowserTabs::ownerByAncestry(
                hostPID, [running](const ProcessIdentity& identity) { return running->bundleOf(identity); });
        },
        [running](const QString& bundleIdentifier, std::optional<ProcessIdentity> instance) {
            return running->runs(bundleIdentifier, instance);
        },
        QtScheduler::shared());
    m_server->listen();

    m_access = std::make_shared<BrowserExtensionAccess>(m_extension, hostManifestFolder(),
                                                        std::make_shared<LinuxAutomationConsentChecker>(),
                                                        std::make_shared<LinuxAccessAsking>());

    QPointer<RunningAppsInventory> weakInventory(&inventory);
    // Other apps' tabs over the accessibility bus: Electron apps, found by their running executable.
    const auto isTrusted = [] { return AtSpiAccessibility().isTrusted(); };
    auto electron = std::make_shared<ElectronAppTest>([running](const QString& bundleIdentifier) -> std::optional<QString> {
        const std::optional<ProcessIdentity> process = running->process(bundleIdentifier, std::nullopt);
        const QString path = process ? ProcessInfo::executablePath(process->pid) : QString();
        return path.isEmpty() ? std::nullopt : std::optional(path);
    });
    m_appTabs = std::make_shared<AccessibilityAppTabs>(
        std::make_shared<AtSpiAccessibleTree>(), SerialQueue::named(SerialQueue::labelFor("app-tabs")), isTrusted,
        [electron](const QString& bundleIdentifier) { return (*electron)(bundleIdentifier); },
        [running](const QString& bundleIdentifier, std::optional<ProcessIdentity> instance) {
            return running->process(bundleIdentifier, instance);
        },
        [weakInventory](const QString& bundleIdentifier, std::optional<ProcessIdentity> instance) {
            if (!weakInventory) {
                return;
            }
            for (const RunningAppRecord& record : weakInventory->records()) {
                if (record.instance && record.bundleIdentifier == bundleIdentifier
                    && (!instance || record.processIdentity == instance)) {
                    record.instance->activate();
                    return;
                }
            }
        });
    m_readers = std::make_shared<CombinedTabReaders>(m_extension, m_appTabs);
    // The browsers' consent is their extension's, as the access setup shows it.
    auto consent = std::make_shared<TabReadConsent>(m_access, isTrusted);

    m_controller = std::make_shared<BrowserTabsController>(
        m_readers,
        [weakInventory](const QString& rowID) {
            return weakInventory ? weakInventory->bundleIdentifier(rowID) : std::nullopt;
        },
        [weakInventory](const QString& rowID) -> std::optional<ProcessIdentity> {
            if (weakInventory) {
                for (const RunningAppRecord& record : weakInventory->records()) {
                    if (record.rowID() == rowID) {
                        return record.processIdentity;
                    }
                }
            }
            return std::nullopt;
        },
        &SerialQueue::named(SerialQueue::labelFor("browser-tabs-consent")));
    m_controller->setConsent(consent);
    m_controller->diagnostics = [](const QString& line) { qCInfo(lcBrowserTabsDiagnostics).noquote() << line; };
    m_controller->tabsChanged = [weakInventory] {
        if (weakInventory) {
            weakInventory->refresh();
        }
    };
    QPointer<LeftPanelModel> weakModel(&model);
    BrowserTabsController* controller = m_controller.get();
    m_controller->searchTabsChanged = [weakModel, controller] {
        if (weakModel) {
            weakModel->setSearchTabs(controller->searchItems());
        }
    };
    inventory.setBrowserTabs(m_controller);
    // A browser's row follows its extension connecting and going away.
    QObject::connect(m_extension.get(), &ExtensionBrowserTabs::connectionsChanged, &inventory,
                     [weakInventory] {
                         if (weakInventory) {
                             weakInventory->refresh();
                         }
                     });
    inventory.refresh();

    const PreferenceStore* defaults = &m_defaults;
    m_indexQueue = std::make_unique<SerialQueue>(SerialQueue::labelFor("tab-search"));
    m_meaningSearch = std::make_unique<SemanticTabSearch>(
        std::make_shared<OllamaTabMatcher>([defaults] { return OllamaTabMatcher::modelName(*defaults); }),
        QtScheduler::shared(), *m_indexQueue);
    m_frontTabs = std::make_shared<ControllerFrontTabs>(m_controller);
    model.meaningSearch = std::make_shared<MeaningSearchForLeftPanel>(m_meaningSearch.get());
    model.connectMeaningSearch();

    m_tabActions = std::make_shared<BrowserTabActions>(m_controller, std::move(closeLeftPanel));
    std::weak_ptr<BrowserTabActions> actions = m_tabActions;
    model.tabExpansionChanged = [actions](const std::optional<QString>& rowID) {
        if (const auto live = actions.lock()) {
            live->tabExpansionChanged(rowID);
        }
    };
    model.browserTabAction = [actions](const QString& itemID) -> std::function<void()> {
        const auto live = actions.lock();
        return live ? live->browserTabAction(itemID) : std::function<void()> {};
    };
    model.searchTabAction = [actions](const LeftPanelSearchItem& item) -> std::function<void()> {
        const auto live = actions.lock();
        return live ? live->searchTabAction(item) : std::function<void()> {};
    };
    model.searchStarted = [weakInventory] {
        if (weakInventory) {
            weakInventory->prefetchTabs();
        }
    };
    m_tabRefresh = std::make_unique<QTimer>();
    m_tabRefresh->setInterval(std::chrono::seconds(600));
    QObject::connect(m_tabRefresh.get(), &QTimer::timeout, &inventory, [weakInventory] {
        if (weakInventory) {
            weakInventory->prefetchTabs();
        }
    });
    m_tabRefresh->start();
}

void BrowserTabsWiring::observeLeftPanel(SidePanelController& left)
{
    QPointer<RunningAppsInventory> inventory = m_inventory;
    std::weak_ptr<AccessibilityTrustRequest> trust = m_trustRequest;
    left.addOpeningObserver([inventory, trust](bool) {
        if (!inventory) {
            return;
        }
        inventory->prefetchTabs();
        const std::shared_ptr<AccessibilityTrustRequest> request = trust.lock();
        if (request && inventory->hasAccessibilityTabApp()) {
            request->askOnce();
        }
    });
}

} // namespace brenlux
