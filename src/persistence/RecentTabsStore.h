#pragma once

#include "persistence/PersistentStore.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace brenlux {

class SingleInstanceLock;

// One browser tab that was seen in front.
struct RecentTabVisitRecord {
    QString id;
    QString bundleIdentifier;
    QString appName;
    QString title;
    QString url;
    QDateTime visitedAt;

    bool operator==(const RecentTabVisitRecord&) const = default;
};

class RecentTabsStoring {
public:
    virtual ~RecentTabsStoring() = default;
    virtual QList<RecentTabVisitRecord> loadAll() const = 0;
    // Makes `tabs` the whole content, in order. A list with a repeated id is refused whole.
    virtual bool save(const QList<RecentTabVisitRecord>& tabs) = 0;
};

// The recent tab visits, in "RecentTabs.sqlite" (entity "RecentTabVisit"). Unlike the other
// stores it keeps no text of a failed save.
class RecentTabsStore final : private PersistentStore, public RecentTabsStoring {
public:
    using Location = StoreLocation;
    static constexpr const char* fileName = "RecentTabs.sqlite";
    static constexpr const char* containerName = "RecentTabs";

    explicit RecentTabsStore(Location location, std::optional<QString> refusal = std::nullopt);
    static std::unique_ptr<RecentTabsStore> makeDefault(const SingleInstanceLock& lock);
    static const StoreModel& model();

    using PersistentStore::damage;
    using PersistentStore::damagedCopyPath;
    using PersistentStore::isUsable;
    using PersistentStore::loadError;
    using PersistentStore::notWritten;
    using PersistentStore::onSaveOutcome;
    using PersistentStore::recoveredRows;
    using PersistentStore::unrecoveredRows;
    using PersistentStore::unrecoveredRowsEstimated;

    QList<RecentTabVisitRecord> loadAll() const override;
    bool save(const QList<RecentTabVisitRecord>& tabs) override;
};

} // namespace brenlux
