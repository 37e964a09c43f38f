#include "tabs/BrowserTabsController.h"

#include "core/SerialQueue.h"
#include "system/FaviconLinks.h"

#include <QPointer>

#include <algorithm>

namespace brenlux {

BrowserTabsController::BrowserTabsController(std::shared_ptr<BrowserTabReading> reader, BundleFunction bundle,
                                             InstanceFunction instance, SerialQueue* consentQueue, QObject* parent)
    : QObject(parent)
    , m_reader(std::move(reader))
    , m_bundle(std::move(bundle))
    , m_instance(std::move(instance))
    , m_consentQueue(consentQueue)
{
}

BrowserTabsController::~BrowserTabsController() = default;

void BrowserTabsController::log(const QString& line) const
{
    if (diagnostics) {
        diagnostics(line);
    }
}

void BrowserTabsController::readTabs(const QString& rowID, const QString& bundleIdentifier)
{
    const qint64 read = ++m_nextGeneration;
    m_generation.insert(rowID, read);
    runRead(rowID, bundleIdentifier, read);
}

QCoro::Task<void> BrowserTabsController::runRead(QString rowID, QString bundleIdentifier, qint64 read)
{
    QPointer<BrowserTabsController> self(this);
    const std::shared_ptr<BrowserTabReading> reader = m_reader;
    const std::optional<ProcessIdentity> instance = m_instance ? m_instance(rowID) : std::nullopt;
    auto task = reader->read(bundleIdentifier, instance);
    const BrowserReadResult result = co_await std::move(task);
    if (self) {
        self->apply(rowID, bundleIdentifier, read, result);
    }
}

void BrowserTabsController::apply(const QString& rowID, const QString& bundleIdentifier, qint64 read,
                                  const BrowserReadResult& result)
{
    const auto generation = m_generation.constFind(rowID);
    if (generation == m_generation.constEnd() || *generation != read) {
        return;
    }
    if (!m_bundle || m_bundle(rowID) != bundleIdentifier) {
        return;
    }
    const QString prefix = QStringLiteral("read ") + bundleIdentifier;
    switch (result.kind) {
    case BrowserReadResult::Kind::tabs:
        log(prefix + QStringLiteral(": ") + QString::number(result.tabs.size()) + QStringLiteral(" tabs"));
        m_refused.remove(rowID);
        m_tabs.insert(rowID, result.tabs);
        m_shown.insert(rowID, read);
        if (!result.tabs.isEmpty()) {
            m_hasListedTabs.insert(rowID);
        }
        break;
    case BrowserReadResult::Kind::failed:
        log(prefix + QStringLiteral(": failed ") + QString::number(result.code));
        return;
    case BrowserReadResult::Kind::notPermitted:
        log(prefix + QStringLiteral(": not permitted"));
        m_refused.insert(rowID);
        m_tabs.insert(rowID, {});
        m_shown.insert(rowID, read);
        break;
    case BrowserReadResult::Kind::unsupported:
        log(prefix + QStringLiteral(": no tabs shown"));
        m_refused.remove(rowID);
        if (m_hasListedTabs.contains(rowID)) {
            m_tabs.insert(rowID, {});
            m_shown.insert(rowID, read);
        } else {
            m_tabs.remove(rowID);
            m_shown.remove(rowID);
        }
        break;
    }
    notifyChanged();
}

void BrowserTabsController::notifyChanged()
{
    if (tabsChanged) {
        tabsChanged();
    }
    if (searchTabsChanged) {
        searchTabsChanged();
    }
}

bool BrowserTabsController::handles(const QString& bundleIdentifier) const
{
    return m_reader->handles(bundleIdentifier);
}

bool BrowserTabsController::isScriptableBrowser(const QString& bundleIdentifier) const
{
    return browserFamilies().contains(bundleIdentifier);
}

bool BrowserTabsController::isTabRow(const QString& rowID, const QString& bundleIdentifier) const
{
    if (m_reader->isBrowser(bundleIdentifier)) {
        return true;
    }
    const auto list = m_tabs.constFind(rowID);
    return (list != m_tabs.constEnd() && !list->isEmpty()) || m_hasListedTabs.contains(rowID);
}

bool BrowserTabsController::needsBrowserExtension(const QString& rowID) const
{
    if (!m_refused.contains(rowID) || !m_bundle) {
        return false;
    }
    const std::optional<QString> bundle = m_bundle(rowID);
    return bundle && isScriptableBrowser(*bundle);
}

std::optional<QString> BrowserTabsController::tabsLine(const QString& rowID, const QString& appName) const
{
    if (m_refused.contains(rowID)) {
        const std::optional<QString> bundle = m_bundle ? m_bundle(rowID) : std::nullopt;
        return m_reader->permissionMessage(bundle.value_or(QString()), appName);
    }
    const auto list = m_tabs.constFind(rowID);
    if (list != m_tabs.constEnd() && list->isEmpty()) {
        return tr("No open tabs.");
    }
    return std::nullopt;
}

void BrowserTabsController::retainRows(const QSet<QString>& rowIDs)
{
    bool droppedList = false;
    for (auto it = m_tabs.begin(); it != m_tabs.end();) {
        if (rowIDs.contains(it.key())) {
            ++it;
        } else {
            droppedList = true;
            it = m_tabs.erase(it);
        }
    }
    const auto keep = [&rowIDs](auto& map) {
        map.removeIf([&rowIDs](const auto& entry) { return !rowIDs.contains(entry.key()); });
    };
    keep(m_generation);
    keep(m_shown);
    m_refused.removeIf([&rowIDs](const QString& id) { return !rowIDs.contains(id); });
    m_hasListedTabs.removeIf([&rowIDs](const QString& id) { return !rowIDs.contains(id); });
    if (droppedList && searchTabsChanged) {
        searchTabsChanged();
    }
}

void BrowserTabsController::prefetch(const QStringList& rowIDs)
{
    if (!m_consent || !m_bundle) {
        return;
    }
    QList<QPair<QString, QString>> pairs;
    for (const QString& rowID : rowIDs) {
        const std::optional<QString> bundle = m_bundle(rowID);
        if (bundle && m_reader->handles(*bundle)) {
            pairs.append({rowID, *bundle});
        }
    }
    if (pairs.isEmpty()) {
        return;
    }
    runPrefetch(std::move(pairs));
}

QCoro::Task<void> BrowserTabsController::runPrefetch(QList<QPair<QString, QString>> pairs)
{
    QPointer<BrowserTabsController> self(this);
    const std::shared_ptr<AutomationConsentChecking> consent = m_consent;
    SerialQueue* queue = m_consentQueue;
    for (const auto& [rowID, bundle] : pairs) {
        std::optional<AutomationConsent> answer;
        if (queue) {
            auto ask = [consent, bundle = bundle] { return consent->consent(bundle); };
            auto task = queue->run(std::move(ask));
            answer = co_await std::move(task);
        } else {
            answer = consent->consent(bundle);
        }
        if (answer != AutomationConsent::allowed) {
            continue;
        }
        if (!self || !self->m_bundle || self->m_bundle(rowID) != bundle) {
            continue;
        }
        self->readTabs(rowID, bundle);
    }
}

AppListChild BrowserTabsController::child(const BrowserTab& tab)
{
    const std::optional<QString> host = tab.host();
    AppListChild row;
    row.id = tab.itemID();
    row.title = !tab.title.isEmpty() ? tab.title : host.value_or(tab.url);
    row.subtitle = host;
    if (const std::optional<QString> favicon = faviconHost(tab.url)) {
        row.icon = AppListIcon {QString(), 1.0, std::nullopt, favicon};
    }
    row.kind = AppListChild::Kind::tab;
    row.shortName = host;
    row.numbered = tab.url.isEmpty();
    return row;
}

std::optional<QList<AppListChild>> BrowserTabsController::children(const QString& rowID) const
{
    const auto list = m_tabs.constFind(rowID);
    if (list == m_tabs.constEnd()) {
        return std::nullopt;
    }
    QList<AppListChild> rows;
    rows.reserve(list->size());
    for (const BrowserTab& tab : *list) {
        rows.append(child(tab));
    }
    return rows;
}

LeftPanelSearchItem BrowserTabsController::searchItem(const BrowserTab& tab, qint64 origin)
{
    const AppListChild row = child(tab);
    LeftPanelSearchItem item;
    item.id = row.id;
    item.title = row.title;
    item.subtitle = row.subtitle;
    item.icon = row.icon;
    item.kind = LeftPanelResultKind::tab;
    item.tabOrigin = SearchTabOrigin {origin};
    return item;
}

QList<LeftPanelSearchItem> BrowserTabsController::searchItems() const
{
    QStringList rows = m_tabs.keys();
    std::sort(rows.begin(), rows.end());
    QList<LeftPanelSearchItem> items;
    for (const QString& rowID : rows) {
        const auto shown = m_shown.constFind(rowID);
        if (shown == m_shown.constEnd()) {
            continue;
        }
        for (const BrowserTab& tab : m_tabs.value(rowID)) {
            items.append(searchItem(tab, *shown));
        }
    }
    return items;
}

std::optional<BrowserTabsController::FoundTab> BrowserTabsController::tab(const QString& itemID,
                                                                          const TabPlace& place) const
{
    const auto inRow = [&](const QString& rowID) -> std::optional<FoundTab> {
        for (const BrowserTab& candidate : m_tabs.value(rowID)) {
            if (candidate.itemID() == itemID) {
                return FoundTab {rowID, candidate};
            }
        }
        return std::nullopt;
    };
    if (place.rowID) {
        return inRow(*place.rowID);
    }
    if (place.read) {
        for (auto it = m_shown.constBegin(); it != m_shown.constEnd(); ++it) {
            if (it.value() == *place.read) {
                return inRow(it.key());
            }
        }
        return std::nullopt;
    }
    // Two instances of one browser give the same ids: without a place, answer only when one row
    // holds the id.
    std::optional<FoundTab> found;
    for (auto it = m_tabs.constBegin(); it != m_tabs.constEnd(); ++it) {
        if (std::optional<FoundTab> hit = inRow(it.key())) {
            if (found) {
                return std::nullopt;
            }
            found = std::move(hit);
        }
    }
    return found;
}

std::optional<BrowserTabsController::CapturedTab> BrowserTabsController::shownTab(const QString& itemID,
                                                                                  const TabPlace& place) const
{
    const std::optional<FoundTab> found = tab(itemID, place);
    if (!found) {
        return std::nullopt;
    }
    const auto shown = m_shown.constFind(found->rowID);
    if (shown == m_shown.constEnd()) {
        return std::nullopt;
    }
    return CapturedTab {found->rowID, *shown, found->tab};
}

void BrowserTabsController::select(const CapturedTab& captured)
{
    const auto shown = m_shown.constFind(captured.rowID);
    if (shown != m_shown.constEnd() && *shown == captured.read && m_tabs.value(captured.rowID).contains(captured.tab)) {
        runSelect(captured);
        return;
    }
    log(QStringLiteral("select ") + captured.tab.bundleIdentifier + QStringLiteral(": stale"));
    readAgainIfHandled(captured.rowID);
}

QCoro::Task<void> BrowserTabsController::runSelect(CapturedTab captured)
{
    QPointer<BrowserTabsController> self(this);
    const std::shared_ptr<BrowserTabReading> reader = m_reader;
    const std::optional<ProcessIdentity> instance = m_instance ? m_instance(captured.rowID) : std::nullopt;
    auto task = reader->select(captured.tab, instance);
    const bool selected = co_await std::move(task);
    if (!self) {
        co_return;
    }
    self->log(QStringLiteral("select ") + captured.tab.bundleIdentifier
              + (selected ? QStringLiteral(": ok") : QStringLiteral(": changed")));
    if (!selected) {
        self->readAgainIfHandled(captured.rowID);
    }
}

void BrowserTabsController::readAgainIfHandled(const QString& rowID)
{
    const std::optional<QString> bundle = m_bundle ? m_bundle(rowID) : std::nullopt;
    if (bundle && m_reader->handles(*bundle)) {
        readTabs(rowID, *bundle);
    }
}

std::optional<QList<BrowserTab>> BrowserTabsController::tabs(const QString& bundleIdentifier) const
{
    std::optional<QList<BrowserTab>> joined;
    for (auto it = m_tabs.constBegin(); it != m_tabs.constEnd(); ++it) {
        if (m_bundle && m_bundle(it.key()) == bundleIdentifier) {
            if (!joined) {
                joined.emplace();
            }
            joined->append(it.value());
        }
    }
    return joined;
}

QCoro::Task<std::optional<FrontTab>> BrowserTabsController::frontTab(QString bundleIdentifier)
{
    const std::shared_ptr<BrowserTabReading> reader = m_reader;
    auto task = reader->frontTab(bundleIdentifier);
    const std::optional<FrontTab> front = co_await std::move(task);
    co_return front;
}

} // namespace brenlux
