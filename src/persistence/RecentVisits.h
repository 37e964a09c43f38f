#pragma once

#include "core/Subscription.h"
#include "library/LibraryTypes.h"
#include "persistence/PinnedAppsPersistence.h"
#include "persistence/RecentTabsStore.h"
#include "persistence/RecentsStore.h"

#include <QPointer>
#include <QTimeZone>

#include <functional>
#include <optional>

namespace brenlux {

class Clock;
class LibraryModel;

// A source of app activations: a change of the front app, this app's own never reported.
class AppActivationSource {
public:
    virtual ~AppActivationSource() = default;
    // Desktop-file id and name of the app that came to the front.
    std::function<void(const QString& bundleIdentifier, const QString& name)> onActivate;
    // Begins delivering; a second call does nothing.
    virtual void start() = 0;
};

// The favicon cache key of an address: the lower-cased host of an http or https address.
std::optional<QString> faviconCacheKey(const QString& url);

// The apps brought to the front and the browser tabs looked at, newest first, pruned to 30
// days, one entry per app (at most 500) and per page (at most 300), kept in the two recent
// stores and shown as the library's recents. Every save writes a whole list; a list whose save
// failed stays in memory and counts as unsaved until one succeeds, and the day change writes
// an unsaved list even when pruning changes nothing in it.
class RecentVisits {
public:
    static constexpr int kMaxApps = 500;
    static constexpr int kMaxTabs = 300;
    static constexpr qint64 kMaxAgeSeconds = 2592000;

    RecentVisits(RecentVisitsStoring& store, RecentTabsStoring* tabStore, AppActivationSource& source,
                 const Clock& clock, QTimeZone zone, BundlePathLookup bundlePath);

    void start(LibraryModel& library);
    void recordApp(const QString& bundleIdentifier, const QString& name);
    void recordTab(const QString& bundleIdentifier, const QString& appName, const QString& title, const QString& url);
    // At every day change: prune, save what changed, publish again.
    void pruneAndSave();
    void publishRows();
    void applyLibraryRecents(const QSet<QString>& ids);

    const QList<RecentVisitRecord>& visits() const { return m_visits; }
    const QList<RecentTabVisitRecord>& tabs() const { return m_tabs; }
    // Whether a list's last save failed.
    bool hasUnsavedVisits() const { return m_visitsUnsaved; }
    bool hasUnsavedTabs() const { return m_tabsUnsaved; }

    static QList<RecentVisitRecord> prunedVisits(QList<RecentVisitRecord> visits, const QDateTime& now);
    // The comparison form of a tab address: http or https with a host, without the fragment.
    static std::optional<QString> normalizedVisitURL(const QString& url);

private:
    // What a tab's address gives once parsed: its comparison form and its favicon cache key
    // (both none for an address that is not http or https with a host).
    struct TabAddress {
        std::optional<QString> comparable;
        std::optional<QString> faviconKey;
    };

    void saveVisits();
    void saveTabs();
    // The parse of an address, made once per address and kept while a listed tab has it.
    TabAddress tabAddress(const QString& url);
    QList<RecentTabVisitRecord> prunedTabVisits(QList<RecentTabVisitRecord> tabs, const QDateTime& now);

    RecentVisitsStoring& m_store;
    RecentTabsStoring* m_tabStore;
    AppActivationSource& m_source;
    const Clock& m_clock;
    QTimeZone m_zone;
    BundlePathLookup m_bundlePath;
    QPointer<LibraryModel> m_library;
    Subscription m_subscription;
    std::optional<QStringList> m_lastIDs;
    QList<RecentVisitRecord> m_visits;
    QList<RecentTabVisitRecord> m_tabs;
    QHash<QString, TabAddress> m_tabAddresses;
    bool m_visitsUnsaved = false;
    bool m_tabsUnsaved = false;
};

} // namespace brenlux
