#include "persistence/RecentVisits.h"

#include "core/Clock.h"
#include "core/ClockFormat.h"
#include "library/LibraryModel.h"

#include <QCoreApplication>
#include <QLocale>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <iterator>

namespace brenlux {

namespace {

template <typename Record, typename KeyOf>
QList<Record> pruned(QList<Record> list, const QDateTime& now, int limit, KeyOf keyOf)
{
    const QDateTime cutoff = now.addSecs(-RecentVisits::kMaxAgeSeconds);
    list.removeIf([&](const Record& record) { return record.visitedAt < cutoff; });
    std::stable_sort(list.begin(), list.end(),
                     [](const Record& a, const Record& b) { return a.visitedAt > b.visitedAt; });
    QSet<QString> seen;
    QList<Record> result;
    for (const auto& record : list) {
        const QString key = keyOf(record);
        if (seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        result.append(record);
        if (result.size() == limit) {
            break;
        }
    }
    return result;
}

QString newID(const char* prefix)
{
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// The day section and time text of visits, seen from one moment in one zone; what every visit
// shares (the day, the locale's time format) is worked out once.
class VisitDays {
public:
    VisitDays(const QDateTime& now, const QTimeZone& zone)
        : m_zone(zone)
        , m_today(now.toTimeZone(zone).date())
        , m_timeFormat(hourAndMinuteFormat(m_locale))
    {
    }

    std::pair<LibraryRecentDay, QString> operator()(const QDateTime& visitedAt) const
    {
        const QDateTime local = visitedAt.toTimeZone(m_zone);
        if (local.date() == m_today) {
            return {LibraryRecentDay::today, m_locale.toString(local.time(), m_timeFormat)};
        }
        if (local.date() == m_today.addDays(-1)) {
            return {LibraryRecentDay::yesterday, m_locale.toString(local.time(), m_timeFormat)};
        }
        return {LibraryRecentDay::earlier, m_locale.toString(local.date(), QLocale::ShortFormat)};
    }

private:
    QTimeZone m_zone;
    QLocale m_locale;
    QDate m_today;
    QString m_timeFormat;
};

QString shownHost(const QString& key)
{
    return key.startsWith(QStringLiteral("www.")) ? key.mid(4) : key;
}

} // namespace

std::optional<QString> faviconCacheKey(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))
        || parsed.host().isEmpty()) {
        return std::nullopt;
    }
    return parsed.host().toLower();
}

RecentVisits::RecentVisits(RecentVisitsStoring& store, RecentTabsStoring* tabStore, AppActivationSource& source,
                           const Clock& clock, QTimeZone zone, BundlePathLookup bundlePath)
    : m_store(store)
    , m_tabStore(tabStore)
    , m_source(source)
    , m_clock(clock)
    , m_zone(std::move(zone))
    , m_bundlePath(std::move(bundlePath))
{
}

QList<RecentVisitRecord> RecentVisits::prunedVisits(QList<RecentVisitRecord> visits, const QDateTime& now)
{
    return pruned(std::move(visits), now, kMaxApps, [](const RecentVisitRecord& r) { return r.bundleIdentifier; });
}

QList<RecentTabVisitRecord> RecentVisits::prunedTabVisits(QList<RecentTabVisitRecord> tabs, const QDateTime& now)
{
    // Ids are unique too: the tab store refuses a list that repeats one.
    QSet<QString> ids;
    tabs.removeIf([&](const RecentTabVisitRecord& r) {
        const bool repeated = ids.contains(r.id);
        ids.insert(r.id);
        return repeated;
    });
    return pruned(std::move(tabs), now, kMaxTabs,
                  [](const RecentTabVisitRecord& r) { return normalizedVisitURL(r.url).value_or(r.url); });
}

std::optional<QString> RecentVisits::normalizedVisitURL(const QString& url)
{
    QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))
        || parsed.host().isEmpty()) {
        return std::nullopt;
    }
    return parsed.toString(QUrl::RemoveFragment);
}

QList<LibraryRecentItem> RecentVisits::recentAppRows(const QList<RecentVisitRecord>& visits, const QDateTime& now,
                                                     const QTimeZone& zone, const BundlePathLookup& bundlePath)
{
    QList<LibraryRecentItem> rows;
    rows.reserve(visits.size());
    const VisitDays days(now, zone);
    const QString source = QCoreApplication::translate("Library", "App");
    for (const auto& visit : visits) {
        LibraryRecentItem row;
        row.id = visit.id;
        row.title = visit.name;
        row.app.id = QStringLiteral("recent-app.") + visit.bundleIdentifier;
        row.app.name = visit.name;
        row.app.icon.bundlePath = bundlePath ? bundlePath(visit.bundleIdentifier) : std::nullopt;
        row.source = source;
        std::tie(row.day, row.timeAgo) = days(visit.visitedAt);
        row.kind = LibraryPinnedKind::app;
        if (!visit.bundleIdentifier.isEmpty()) {
            row.pinID = kLibraryAppIDPrefix + visit.bundleIdentifier;
        }
        row.visitedAt = visit.visitedAt;
        rows.append(std::move(row));
    }
    return rows;
}

QList<LibraryRecentItem> RecentVisits::recentTabRows(const QList<RecentTabVisitRecord>& tabs, const QDateTime& now,
                                                     const QTimeZone& zone)
{
    QList<LibraryRecentItem> rows;
    rows.reserve(tabs.size());
    const VisitDays days(now, zone);
    for (const auto& tab : tabs) {
        const auto key = faviconCacheKey(tab.url);
        const QString host = key ? shownHost(*key) : QString();
        LibraryRecentItem row;
        row.id = tab.id;
        row.title = !tab.title.isEmpty() ? tab.title : (!host.isEmpty() ? host : tab.url);
        row.app.id = QStringLiteral("recent-tab.") + tab.id;
        row.app.name = tab.appName;
        row.app.icon.faviconHost = key;
        row.source = host.isEmpty() ? tab.appName : tab.appName + QStringLiteral(" \u00B7 ") + host;
        std::tie(row.day, row.timeAgo) = days(tab.visitedAt);
        row.kind = LibraryPinnedKind::tab;
        row.visitedAt = tab.visitedAt;
        row.url = tab.url;
        row.browserBundle = tab.bundleIdentifier;
        rows.append(std::move(row));
    }
    return rows;
}

void RecentVisits::start(LibraryModel& library)
{
    m_library = &library;
    const auto loaded = m_store.loadAll();
    m_visits = prunedVisits(loaded, m_clock.now());
    if (m_visits != loaded) {
        saveVisits();
    }
    if (m_tabStore != nullptr) {
        const auto loadedTabs = m_tabStore->loadAll();
        m_tabs = prunedTabVisits(loadedTabs, m_clock.now());
        if (m_tabs != loadedTabs) {
            saveTabs();
        }
    }
    publishRows();

    const auto idsOf = [](const LibraryModel& model) {
        QStringList ids;
        for (const auto& entry : model.content().recents) {
            ids.append(entry.id);
        }
        return ids;
    };
    m_lastIDs = idsOf(library);
    QPointer<LibraryModel> guard(&library);
    m_subscription = library.subscribeChanges([this, guard, idsOf] {
        if (!guard) {
            return;
        }
        QStringList ids = idsOf(*guard);
        if (ids == m_lastIDs) {
            return;
        }
        m_lastIDs = ids;
        applyLibraryRecents(QSet<QString>(ids.begin(), ids.end()));
    });
    m_source.onActivate = [this](const QString& bundleIdentifier, const QString& name) {
        recordApp(bundleIdentifier, name);
    };
    m_source.start();
}

void RecentVisits::recordApp(const QString& bundleIdentifier, const QString& name)
{
    const QDateTime now = m_clock.now();
    const auto at = std::find_if(m_visits.begin(), m_visits.end(),
                                 [&](const RecentVisitRecord& v) { return v.bundleIdentifier == bundleIdentifier; });
    RecentVisitRecord visit;
    if (at != m_visits.end()) {
        visit = *at;
        m_visits.erase(at);
        visit.visitedAt = now;
        visit.name = name;
    } else {
        visit = {newID("visit."), bundleIdentifier, name, now};
    }
    m_visits.prepend(visit);
    m_visits = prunedVisits(m_visits, now);
    saveVisits();
    publishRows();
}

void RecentVisits::recordTab(const QString& bundleIdentifier, const QString& appName, const QString& title,
                             const QString& url)
{
    if (m_tabStore == nullptr) {
        return;
    }
    const auto normal = normalizedVisitURL(url);
    if (!normal) {
        return;
    }
    const QDateTime now = m_clock.now();
    const auto at = std::find_if(m_tabs.begin(), m_tabs.end(),
                                 [&](const RecentTabVisitRecord& t) { return normalizedVisitURL(t.url) == normal; });
    RecentTabVisitRecord tab;
    if (at != m_tabs.end()) {
        tab = *at;
        m_tabs.erase(at);
        tab.visitedAt = now;
        tab.title = title;
        tab.url = url;
        tab.bundleIdentifier = bundleIdentifier;
        tab.appName = appName;
    } else {
        tab = {newID("tabvisit."), bundleIdentifier, appName, title, url, now};
    }
    m_tabs.prepend(tab);
    m_tabs = prunedTabVisits(m_tabs, now);
    saveTabs();
    publishRows();
}

void RecentVisits::pruneAndSave()
{
    // A list whose last save failed is written again, changed or not.
    const auto visits = prunedVisits(m_visits, m_clock.now());
    if (visits != m_visits || m_visitsUnsaved) {
        m_visits = visits;
        saveVisits();
    }
    const auto tabs = prunedTabVisits(m_tabs, m_clock.now());
    if (tabs != m_tabs || m_tabsUnsaved) {
        m_tabs = tabs;
        saveTabs();
    }
    publishRows();
}

void RecentVisits::publishRows()
{
    const QDateTime now = m_clock.now();
    QList<LibraryRecentItem> apps = recentAppRows(m_visits, now, m_zone, m_bundlePath);
    QList<LibraryRecentItem> tabs = recentTabRows(m_tabs, now, m_zone);
    if (!m_library) {
        return;
    }
    // Newest first, apps before tabs at the same moment. Both lists come pruned, so newest first
    // already, and are merged; sorted as one otherwise.
    const auto newer = [](const LibraryRecentItem& a, const LibraryRecentItem& b) {
        return a.visitedAt.value_or(QDateTime()) > b.visitedAt.value_or(QDateTime());
    };
    QList<LibraryRecentItem> rows;
    if (std::is_sorted(apps.begin(), apps.end(), newer) && std::is_sorted(tabs.begin(), tabs.end(), newer)) {
        rows.reserve(apps.size() + tabs.size());
        std::merge(std::make_move_iterator(apps.begin()), std::make_move_iterator(apps.end()),
                   std::make_move_iterator(tabs.begin()), std::make_move_iterator(tabs.end()),
                   std::back_inserter(rows), newer);
    } else {
        rows = std::move(apps);
        rows.append(std::move(tabs));
        std::stable_sort(rows.begin(), rows.end(), newer);
    }
    m_library->setRecents(rows);
}

void RecentVisits::applyLibraryRecents(const QSet<QString>& ids)
{
    const auto before = m_visits.size();
    m_visits.removeIf([&](const RecentVisitRecord& v) { return !ids.contains(v.id); });
    if (m_visits.size() < before) {
        saveVisits();
    }
    const auto tabsBefore = m_tabs.size();
    m_tabs.removeIf([&](const RecentTabVisitRecord& t) { return !ids.contains(t.id); });
    if (m_tabs.size() < tabsBefore) {
        saveTabs();
    }
}

void RecentVisits::saveVisits()
{
    m_visitsUnsaved = !m_store.save(m_visits);
}

void RecentVisits::saveTabs()
{
    if (m_tabStore != nullptr) {
        m_tabsUnsaved = !m_tabStore->save(m_tabs);
    }
}

} // namespace brenlux
