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
    const auto newer = [](const Record& a, const Record& b) { return a.visitedAt > b.visitedAt; };
    // Lists are kept newest first, so a sort is seldom needed.
    if (!std::is_sorted(list.cbegin(), list.cend(), newer)) {
        std::stable_sort(list.begin(), list.end(), newer);
    }
    QSet<QString> seen;
    seen.reserve(std::min<qsizetype>(list.size(), limit));
    QList<Record> result;
    result.reserve(std::min<qsizetype>(list.size(), limit));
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
// shares (the day, the locale's time format) is worked out once, and each text once per minute
// or day it names.
class VisitDays {
public:
    VisitDays(const QDateTime& now, const QTimeZone& zone)
        : m_zone(zone)
        , m_today(now.toTimeZone(zone).date())
        , m_yesterday(m_today.addDays(-1))
        , m_timeFormat(hourAndMinuteFormat(m_locale))
        , m_dateFormat(mediumDateFormat(m_locale))
        // A format that shows seconds, fractions or the zone is not one text per minute.
        , m_sameTextPerMinute(!m_timeFormat.contains(QLatin1Char('s')) && !m_timeFormat.contains(QLatin1Char('z'))
                              && !m_timeFormat.contains(QLatin1Char('t')))
    {
    }

    std::pair<LibraryRecentDay, QString> operator()(const QDateTime& visitedAt)
    {
        const QDateTime local = visitedAt.toTimeZone(m_zone);
        const QDate date = local.date();
        if (date == m_today || date == m_yesterday) {
            const LibraryRecentDay day = date == m_today ? LibraryRecentDay::today : LibraryRecentDay::yesterday;
            const QTime time = local.time();
            if (!m_sameTextPerMinute) {
                return {day, m_locale.toString(time, m_timeFormat)};
            }
            const int minute = time.hour() * 60 + time.minute();
            auto text = m_minuteTexts.constFind(minute);
            if (text == m_minuteTexts.cend()) {
                text = m_minuteTexts.insert(minute, m_locale.toString(time, m_timeFormat));
            }
            return {day, *text};
        }
        auto text = m_dayTexts.constFind(date.toJulianDay());
        if (text == m_dayTexts.cend()) {
            text = m_dayTexts.insert(date.toJulianDay(), m_locale.toString(date, m_dateFormat));
        }
        return {LibraryRecentDay::earlier, *text};
    }

private:
    QTimeZone m_zone;
    QLocale m_locale;
    QDate m_today;
    QDate m_yesterday;
    QString m_timeFormat;
    QString m_dateFormat;
    bool m_sameTextPerMinute;
    QHash<int, QString> m_minuteTexts;
    QHash<qint64, QString> m_dayTexts;
};

QList<LibraryRecentItem> recentAppRows(const QList<RecentVisitRecord>& visits, VisitDays& days,
                                       const BundlePathLookup& bundlePath)
{
    QList<LibraryRecentItem> rows;
    rows.reserve(visits.size());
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

QString shownHost(const QString& key)
{
    return key.startsWith(QStringLiteral("www.")) ? key.mid(4) : key;
}

} // namespace

namespace {

// An address parsed as the recents read it: none unless it is http or https with a host.
std::optional<QUrl> webAddress(const QString& url)
{
    QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))
        || parsed.host().isEmpty()) {
        return std::nullopt;
    }
    return parsed;
}

} // namespace

std::optional<QString> faviconCacheKey(const QString& url)
{
    const auto parsed = webAddress(url);
    return parsed ? std::optional<QString>(parsed->host().toLower()) : std::nullopt;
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

RecentVisits::TabAddress RecentVisits::tabAddress(const QString& url)
{
    auto known = m_tabAddresses.constFind(url);
    if (known == m_tabAddresses.cend()) {
        // Addresses of tabs no longer listed go once there are twice as many as listed tabs.
        if (m_tabAddresses.size() >= 2 * kMaxTabs) {
            QHash<QString, TabAddress> listed;
            for (const RecentTabVisitRecord& tab : std::as_const(m_tabs)) {
                if (const auto kept = m_tabAddresses.constFind(tab.url); kept != m_tabAddresses.cend()) {
                    listed.insert(tab.url, *kept);
                }
            }
            m_tabAddresses = std::move(listed);
        }
        TabAddress address;
        if (const auto parsed = webAddress(url)) {
            address = {parsed->toString(QUrl::RemoveFragment), parsed->host().toLower()};
        }
        known = m_tabAddresses.insert(url, std::move(address));
    }
    return *known;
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
                  [this](const RecentTabVisitRecord& r) { return tabAddress(r.url).comparable.value_or(r.url); });
}

std::optional<QString> RecentVisits::normalizedVisitURL(const QString& url)
{
    const auto parsed = webAddress(url);
    return parsed ? std::optional<QString>(parsed->toString(QUrl::RemoveFragment)) : std::nullopt;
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
    const auto normal = tabAddress(url).comparable;
    if (!normal) {
        return;
    }
    const QDateTime now = m_clock.now();
    const auto at = std::find_if(m_tabs.begin(), m_tabs.end(),
                                 [&](const RecentTabVisitRecord& t) { return tabAddress(t.url).comparable == normal; });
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
    if (!m_library) {
        return;
    }
    VisitDays days(m_clock.now(), m_zone);
    QList<LibraryRecentItem> apps = recentAppRows(m_visits, days, m_bundlePath);
    QList<LibraryRecentItem> tabs;
    tabs.reserve(m_tabs.size());
    for (const auto& tab : std::as_const(m_tabs)) {
        const auto key = tabAddress(tab.url).faviconKey;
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
        tabs.append(std::move(row));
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
