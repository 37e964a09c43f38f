#pragma once

#include "persistence/PersistentStore.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace brenlux {

class SingleInstanceLock;

// One app that came to the front.
struct RecentVisitRecord {
    QString id;
    QString bundleIdentifier;
    QString name;
    QDateTime visitedAt;

    bool operator==(const RecentVisitRecord&) const = default;
};

class RecentVisitsStoring {
public:
    virtual ~RecentVisitsStoring() = default;
    virtual QList<RecentVisitRecord> loadAll() const = 0;
    // Makes `visits` the whole content, in order; the first of repeated ids wins.
    virtual bool save(const QList<RecentVisitRecord>& visits) = 0;
};

// The recent app visits, in "Recents.sqlite" (entity "RecentVisit"). The store neither prunes
// nor sorts by date: its controller does.
class RecentsStore final : public PersistentStore, public RecentVisitsStoring {
public:
    static constexpr const char* fileName = "Recents.sqlite";
    static constexpr const char* containerName = "Recents";

    explicit RecentsStore(Location location, std::optional<QString> refusal = std::nullopt);
    static std::unique_ptr<RecentsStore> makeDefault(const SingleInstanceLock& lock);
    static const StoreModel& model();

    QList<RecentVisitRecord> loadAll() const override;
    bool save(const QList<RecentVisitRecord>& visits) override;
};

} // namespace brenlux
