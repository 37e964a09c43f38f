#include "persistence/BrenluxStore.h"

#include "persistence/StoreFolder.h"
#include "persistence/StoreRows.h"

#include <QSet>

namespace brenlux {

namespace {
const QString kEntity = QStringLiteral("PinnedApp");
} // namespace

const StoreModel& BrenluxStore::model()
{
    static const StoreModel shared{
        QStringLiteral("BrenluxModelV1"),
        {StoreEntity{kEntity,
                     {{QStringLiteral("bundleIdentifier"), AttributeType::string},
                      {QStringLiteral("name"), AttributeType::string},
                      {QStringLiteral("position"), AttributeType::integer64},
                      {QStringLiteral("pinnedAt"), AttributeType::date}},
                     {{QStringLiteral("bundleIdentifier")}}}}};
    return shared;
}

BrenluxStore::BrenluxStore(Location location, std::optional<QString> refusal)
    : PersistentStore(model(), std::move(location), std::move(refusal))
{
}

std::unique_ptr<BrenluxStore> BrenluxStore::makeDefault(const SingleInstanceLock& lock)
{
    return std::make_unique<BrenluxStore>(defaultStoreLocation(QString::fromLatin1(fileName)), storeRefusal(lock));
}

QList<PinnedAppRecord> BrenluxStore::loadAll() const
{
    QList<PinnedAppRecord> pins;
    enum Column { bundleIdentifier, name, pinnedAt };
    const auto rows = m_database.fetch(
        kEntity, {QStringLiteral("bundleIdentifier"), QStringLiteral("name"), QStringLiteral("pinnedAt")},
        StoreFilter::all(), rows::kPosition);
    if (!rows) {
        return pins;
    }
    pins.reserve(rows->size());
    for (const QVariantList& row : *rows) {
        const auto bundleIdentifier = rows::key(row, Column::bundleIdentifier);
        const auto name = rows::text(row, Column::name);
        const auto pinnedAt = rows::date(row, Column::pinnedAt);
        if (!bundleIdentifier || !name || !pinnedAt) {
            continue;
        }
        pins.append({*bundleIdentifier, *name, *pinnedAt});
    }
    return pins;
}

bool BrenluxStore::save(const QList<PinnedAppRecord>& pins)
{
    return saveRecorded([&](SqliteStore::Transaction& transaction) {
        if (!transaction.deleteRows(kEntity)) {
            return false;
        }
        QSet<QString> written;
        for (qsizetype index = 0; index < pins.size(); ++index) {
            const PinnedAppRecord& pin = pins.at(index);
            if (written.contains(pin.bundleIdentifier)) {
                continue;
            }
            written.insert(pin.bundleIdentifier);
            if (!transaction.insert(kEntity, {{QStringLiteral("bundleIdentifier"), pin.bundleIdentifier},
                                              {QStringLiteral("name"), pin.name},
                                              {rows::kPosition, qint64(index)},
                                              {QStringLiteral("pinnedAt"), pin.pinnedAt}})) {
                return false;
            }
        }
        return true;
    });
}

} // namespace brenlux
