#include "persistence/RecentTabsStore.h"

#include "persistence/StoreFolder.h"
#include "persistence/StoreRows.h"

namespace brenlux {

namespace {
const QString kEntity = QStringLiteral("RecentTabVisit");
} // namespace

const StoreModel& RecentTabsStore::model()
{
    static const StoreModel shared{
        QStringLiteral("RecentTabsModelV1"),
        {StoreEntity{kEntity,
                     {{QStringLiteral("id"), AttributeType::string},
                      {QStringLiteral("bundleIdentifier"), AttributeType::string},
                      {QStringLiteral("appName"), AttributeType::string},
                      {QStringLiteral("title"), AttributeType::string},
                      {QStringLiteral("url"), AttributeType::string},
                      {QStringLiteral("visitedAt"), AttributeType::date},
                      {QStringLiteral("position"), AttributeType::integer64}},
                     {{QStringLiteral("id")}}}}};
    return shared;
}

RecentTabsStore::RecentTabsStore(Location location, std::optional<QString> refusal)
    : PersistentStore(model(), std::move(location), std::move(refusal))
{
}

std::unique_ptr<RecentTabsStore> RecentTabsStore::makeDefault(const SingleInstanceLock& lock)
{
    return std::make_unique<RecentTabsStore>(defaultStoreLocation(QString::fromLatin1(fileName)), storeRefusal(lock));
}

QList<RecentTabVisitRecord> RecentTabsStore::loadAll() const
{
    QList<RecentTabVisitRecord> tabs;
    enum Column { id, bundleIdentifier, appName, title, url, visitedAt };
    const auto rows = m_database.fetch(kEntity,
                                       {QStringLiteral("id"), QStringLiteral("bundleIdentifier"), QStringLiteral("appName"),
                                        QStringLiteral("title"), QStringLiteral("url"), QStringLiteral("visitedAt")},
                                       StoreFilter::all(), rows::kPosition);
    if (!rows) {
        return tabs;
    }
    tabs.reserve(rows->size());
    for (const QVariantList& row : *rows) {
        const auto id = rows::key(row, Column::id);
        const auto bundleIdentifier = rows::key(row, Column::bundleIdentifier);
        const auto appName = rows::text(row, Column::appName);
        const auto title = rows::text(row, Column::title);
        const auto url = rows::key(row, Column::url);
        const auto visitedAt = rows::date(row, Column::visitedAt);
        if (!id || !bundleIdentifier || !appName || !title || !url || !visitedAt) {
            continue;
        }
        tabs.append({*id, *bundleIdentifier, *appName, *title, *url, *visitedAt});
    }
    return tabs;
}

bool RecentTabsStore::save(const QList<RecentTabVisitRecord>& tabs)
{
    const std::optional<QString> failure = saveRows([&](SqliteStore::Transaction& transaction) {
        if (!transaction.deleteRows(kEntity)) {
            return false;
        }
        for (qsizetype index = 0; index < tabs.size(); ++index) {
            const RecentTabVisitRecord& tab = tabs.at(index);
            if (!transaction.insert(kEntity, {{QStringLiteral("id"), tab.id},
                                              {QStringLiteral("bundleIdentifier"), tab.bundleIdentifier},
                                              {QStringLiteral("appName"), tab.appName},
                                              {QStringLiteral("title"), tab.title},
                                              {QStringLiteral("url"), tab.url},
                                              {QStringLiteral("visitedAt"), tab.visitedAt},
                                              {rows::kPosition, qint64(index)}})) {
                return false;
            }
        }
        return true;
    });
    return !failure;
}

} // namespace brenlux
