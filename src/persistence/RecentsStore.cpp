#include "persistence/RecentsStore.h"

#include "persistence/StoreFolder.h"
#include "persistence/StoreRows.h"

#include <QSet>

namespace brenlux {

namespace {
const QString kEntity = QStringLiteral("RecentVisit");
} // namespace

const StoreModel& RecentsStore::model()
{
    static const StoreModel shared{
        QStringLiteral("RecentsModelV1"),
        {StoreEntity{kEntity,
                     {{QStringLiteral("id"), AttributeType::string},
                      {QStringLiteral("bundleIdentifier"), AttributeType::string},
                      {QStringLiteral("name"), AttributeType::string},
                      {QStringLiteral("visitedAt"), AttributeType::date},
                      {QStringLiteral("position"), AttributeType::integer64}},
                     {{QStringLiteral("id")}}}}};
    return shared;
}

RecentsStore::RecentsStore(Location location, std::optional<QString> refusal)
    : PersistentStore(model(), std::move(location), std::move(refusal))
{
}

std::unique_ptr<RecentsStore> RecentsStore::makeDefault(const SingleInstanceLock& lock)
{
    return std::make_unique<RecentsStore>(defaultStoreLocation(QString::fromLatin1(fileName)), storeRefusal(lock));
}

QList<RecentVisitRecord> RecentsStore::loadAll() const
{
    QList<RecentVisitRecord> visits;
    enum Column { id, bundleIdentifier, name, visitedAt };
    const auto rows = m_database.fetch(kEntity,
                                       {QStringLiteral("id"), QStringLiteral("bundleIdentifier"), QStringLiteral("name"),
                                        QStringLiteral("visitedAt")},
                                       StoreFilter::all(), rows::kPosition);
    if (!rows) {
        return visits;
    }
    visits.reserve(rows->size());
    for (const QVariantList& row : *rows) {
        const auto id = rows::key(row, Column::id);
        const auto bundleIdentifier = rows::key(row, Column::bundleIdentifier);
        const auto name = rows::text(row, Column::name);
        const auto visitedAt = rows::date(row, Column::visitedAt);
        if (!id || !bundleIdentifier || !name || !visitedAt) {
            continue;
        }
        visits.append({*id, *bundleIdentifier, *name, *visitedAt});
    }
    return visits;
}

bool RecentsStore::save(const QList<RecentVisitRecord>& visits)
{
    return saveRecorded([&](SqliteStore::Transaction& transaction) {
        if (!transaction.deleteRows(kEntity)) {
            return false;
        }
        QSet<QString> written;
        for (qsizetype index = 0; index < visits.size(); ++index) {
            const RecentVisitRecord& visit = visits.at(index);
            if (written.contains(visit.id)) {
                continue;
            }
            written.insert(visit.id);
            if (!transaction.insert(kEntity, {{QStringLiteral("id"), visit.id},
                                              {QStringLiteral("bundleIdentifier"), visit.bundleIdentifier},
                                              {QStringLiteral("name"), visit.name},
                                              {QStringLiteral("visitedAt"), visit.visitedAt},
                                              {rows::kPosition, qint64(index)}})) {
                return false;
            }
        }
        return true;
    });
}

} // namespace brenlux
