#include "system/RunningAppsInventory.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace brenlux {

namespace {

// Numbers the starts of all inventories of the process.
qint64 g_runCounter = 0;

bool nonEmpty(const std::optional<QString>& text)
{
    return text.has_value() && !text->isEmpty();
}

} // namespace

QString RunningAppRecord::rowID() const
{
    return QStringLiteral("running.") + QString::number(serial);
}

std::optional<QString> RunningAppRecord::pinID() const
{
    if (!nonEmpty(bundleIdentifier)) {
        return std::nullopt;
    }
    return QStringLiteral("app:") + *bundleIdentifier;
}

RunningAppsInventory::RunningAppsInventory(std::shared_ptr<LeftPanelAppRows> model,
                                           std::shared_ptr<RunningAppSnapshotSource> source,
                                           ProcessIdentityFunction processIdentity, qint32 ownPID,
                                           std::optional<QString> ownBundleIdentifier, QObject* parent)
    : QObject(parent)
    , m_model(std::move(model))
    , m_source(std::move(source))
    , m_processIdentity(std::move(processIdentity))
    , m_ownPID(ownPID)
    , m_ownBundleIdentifier(std::move(ownBundleIdentifier))
{
    m_opener = std::make_unique<DirectAppOpener>(
        m_model, [this](const AppListItem& item) { return liveInstance(item.id) != nullptr; },
        [this](const AppListItem& item) {
            const RunningAppInstancePtr instance = liveInstance(item.id);
            return instance && instance->activate();
        },
        [this] { return m_isRunning; });
}

RunningAppsInventory::~RunningAppsInventory()
{
    *m_alive = false;
    if (m_source) {
        m_source->onChange = nullptr;
    }
}

void RunningAppsInventory::start()
{
    if (m_isRunning) {
        return;
    }
    m_isRunning = true;
    m_run = ++g_runCounter;

    // The closures outlive nothing: each checks that the inventory still exists.
    std::weak_ptr<bool> alive = m_alive;
    if (m_model) {
        AppRowActions actions;
        actions.activateApp = [this, alive](const QString& rowID) {
            if (!alive.expired()) {
                activateRow(rowID);
            }
        };
        actions.captureAppMenuInstance = [this, alive](const RunningAppRowOrigin& origin) {
            return alive.expired() ? std::nullopt : captureMenuInstance(origin);
        };
        actions.openAppMenuInstance = [this, alive](const RunningAppMenuInstance& instance) {
            if (!alive.expired()) {
                openMenuInstance(instance);
            }
        };
        m_model->setAppActions(std::move(actions));
    }
    if (m_source) {
        m_source->onChange = [this, alive] {
            if (!alive.expired()) {
                refresh();
            }
        };
        m_source->start();
    }
    refresh();
}

bool RunningAppsInventory::comesBefore(const RunningAppRecord& a, const RunningAppRecord& b)
{
    if (a.launchTime && b.launchTime && *a.launchTime != *b.launchTime) {
        return *a.launchTime < *b.launchTime;
    }
    if (a.launchTime.has_value() != b.launchTime.has_value()) {
        return a.launchTime.has_value();
    }
    const qint32 pidA = a.instance->processIdentifier();
    const qint32 pidB = b.instance->processIdentifier();
    if (pidA != pidB) {
        return pidA < pidB;
    }
    return a.snapshotIndex < b.snapshotIndex;
}

std::vector<RunningAppRecord> RunningAppsInventory::reconcile(const std::vector<RunningAppInstancePtr>& snapshot)
{
    std::vector<RunningAppRecord> next;
    for (std::size_t index = 0; index < snapshot.size(); ++index) {
        const RunningAppInstancePtr& element = snapshot[index];
        if (!element || element->isTerminated() || !element->isRegular() || element->processIdentifier() == m_ownPID) {
            continue;
        }
        const std::optional<QString> bundle = element->bundleIdentifier();
        if (m_ownBundleIdentifier && bundle && *bundle == *m_ownBundleIdentifier) {
            continue;
        }
        RunningAppRecord record;
        record.instance = element;
        const auto old = std::find_if(m_records.begin(), m_records.end(),
                                      [&](const RunningAppRecord& r) { return r.instance->isSame(*element); });
        record.serial = old != m_records.end() ? old->serial : ++m_nextSerial;
        const qint32 pid = element->processIdentifier();
        if (pid > 0 && m_processIdentity) {
            record.processIdentity = m_processIdentity(pid);
        }
        if (record.processIdentity) {
            record.launchTime = static_cast<double>(record.processIdentity->startSeconds)
                + static_cast<double>(record.processIdentity->startMicroseconds) / 1000000.0;
        } else if (const auto date = element->launchDate(); date && date->isValid()) {
            record.launchTime = static_cast<double>(date->toMSecsSinceEpoch()) / 1000.0;
        }
        const std::optional<QString> name = element->localizedName();
        record.name = name ? *name : bundle ? *bundle : QStringLiteral("App");
        record.bundleIdentifier = bundle;
        record.bundlePath = element->bundlePath();
        record.snapshotIndex = static_cast<qsizetype>(index);
        next.push_back(std::move(record));
    }
    std::stable_sort(next.begin(), next.end(), &RunningAppsInventory::comesBefore);
    return next;
}

AppListItem RunningAppsInventory::row(const RunningAppRecord& record) const
{
    AppListItem item;
    item.id = record.rowID();
    item.name = record.name;
    if (record.bundlePath) {
        item.icon = AppListIcon {QString(), 1.0, record.bundlePath, std::nullopt};
    }
    item.pinID = record.pinID();
    item.openRoute = AppListItem::OpenRoute::activate;
    item.isRunningInstance = true;
    item.inventoryOrigin = RunningAppRowOrigin {item.id, m_run, record.instance};
    if (m_browserTabs && record.bundleIdentifier && m_browserTabs->handles(*record.bundleIdentifier)
        && m_browserTabs->isTabRow(item.id, *record.bundleIdentifier)) {
        item.tabSource = record.bundleIdentifier;
        item.openRoute = AppListItem::OpenRoute::expand;
        item.tabsLine = m_browserTabs->tabsLine(item.id, record.name);
        item.needsBrowserExtension = m_browserTabs->needsBrowserExtension(item.id);
        item.items = m_browserTabs->children(item.id).value_or(QList<AppListChild>());
    }
    return item;
}

void RunningAppsInventory::refresh()
{
    if (!m_isRunning || !m_source) {
        return;
    }
    m_records = reconcile(m_source->snapshot());
    QList<AppListItem> rows;
    rows.reserve(static_cast<qsizetype>(m_records.size()));
    for (const RunningAppRecord& record : m_records) {
        rows.append(row(record));
    }
    markSharedNames(rows);
    if (m_browserTabs) {
        QSet<QString> ids;
        for (const AppListItem& item : rows) {
            ids.insert(item.id);
        }
        m_browserTabs->retainRows(ids);
    }
    if (m_model) {
        QList<LeftPanelSearchItem> search;
        search.reserve(rows.size());
        for (const AppListItem& item : rows) {
            LeftPanelSearchItem searchItem = item.searchItem();
            searchItem.subtitle = item.windowLine;
            search.append(searchItem);
        }
        // Window titles change all the time; a refresh that changes nothing the panel shows
        // leaves the model alone, so the rows, the keyboard focus and an open menu stay.
        if (!m_handedOver || m_handedOver->rows != rows || m_handedOver->search != search) {
            m_model->setRunningAppSearch(search);
            m_model->updateDiscoveredApps(rows);
            m_handedOver = HandedOver {rows, search};
        }
    }
    emit recordsChanged();
}

void RunningAppsInventory::markSharedNames(QList<AppListItem>& rows) const
{
    // Several processes of one desktop entry are common on Linux: rows that share a name tell
    // themselves apart by their front windows' titles.
    QHash<QString, int> uses;
    for (const AppListItem& item : rows) {
        ++uses[item.name];
    }
    for (qsizetype i = 0; i < rows.size() && i < qsizetype(m_records.size()); ++i) {
        AppListItem& item = rows[i];
        if (uses.value(item.name) > 1 && !item.tabSource) {
            item.windowLine = m_records[std::size_t(i)].instance->frontWindowTitle();
        }
    }
}

std::optional<QString> RunningAppsInventory::bundleIdentifier(const QString& rowID) const
{
    for (const RunningAppRecord& record : m_records) {
        if (record.rowID() == rowID) {
            return record.bundleIdentifier;
        }
    }
    return std::nullopt;
}

bool RunningAppsInventory::snapshotHolds(const RunningAppInstance& instance) const
{
    const auto snapshot = m_source->snapshot();
    return std::any_of(snapshot.begin(), snapshot.end(),
                       [&](const RunningAppInstancePtr& element) { return element && element->isSame(instance); });
}

RunningAppInstancePtr RunningAppsInventory::runningInstance(const QString& bundleIdentifier) const
{
    if (!m_isRunning || !m_source) {
        return nullptr;
    }
    for (const RunningAppRecord& record : m_records) {
        if (record.bundleIdentifier != bundleIdentifier || record.instance->isTerminated()) {
            continue;
        }
        if (snapshotHolds(*record.instance)) {
            return record.instance;
        }
    }
    return nullptr;
}

RunningAppInstancePtr RunningAppsInventory::liveInstance(const QString& rowID) const
{
    if (!m_isRunning || !m_source) {
        return nullptr;
    }
    const auto found = std::find_if(m_records.begin(), m_records.end(),
                                    [&](const RunningAppRecord& r) { return r.rowID() == rowID; });
    if (found == m_records.end() || found->instance->isTerminated()) {
        return nullptr;
    }
    return snapshotHolds(*found->instance) ? found->instance : nullptr;
}

void RunningAppsInventory::activateRow(const QString& rowID)
{
    m_opener->activate(rowID);
}

std::optional<RunningAppMenuInstance> RunningAppsInventory::captureMenuInstance(const RunningAppRowOrigin& origin) const
{
    if (origin.run != m_run) {
        return std::nullopt;
    }
    const RunningAppInstancePtr live = liveInstance(origin.rowID);
    if (!live || live.get() != origin.instance.get()) {
        return std::nullopt;
    }
    return RunningAppMenuInstance {origin.rowID, live, origin.run};
}

void RunningAppsInventory::openMenuInstance(const RunningAppMenuInstance& menuInstance)
{
    const auto isLive = [this, menuInstance] {
        if (menuInstance.run != m_run || !menuInstance.instance) {
            return false;
        }
        const RunningAppInstancePtr live = liveInstance(menuInstance.rowID);
        return live && live->isSame(*menuInstance.instance) && !menuInstance.instance->isTerminated();
    };
    const auto activate = [menuInstance] { return menuInstance.instance && menuInstance.instance->activate(); };
    m_opener->activate(menuInstance.rowID, isLive, activate);
}

void RunningAppsInventory::prefetchTabs()
{
    if (!m_browserTabs) {
        return;
    }
    QStringList ids;
    for (const RunningAppRecord& record : m_records) {
        ids << record.rowID();
    }
    m_browserTabs->prefetch(ids);
}

bool RunningAppsInventory::hasAccessibilityTabApp() const
{
    if (!m_browserTabs) {
        return false;
    }
    return std::any_of(m_records.begin(), m_records.end(), [&](const RunningAppRecord& record) {
        return record.bundleIdentifier && m_browserTabs->handles(*record.bundleIdentifier)
            && !m_browserTabs->isScriptableBrowser(*record.bundleIdentifier);
    });
}

} // namespace brenlux
