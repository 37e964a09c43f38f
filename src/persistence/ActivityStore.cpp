#include "persistence/ActivityStore.h"

#include "persistence/StoreFolder.h"
#include "persistence/StoreRows.h"

#include <cmath>

namespace brenlux {

namespace {
const QString kEntity = QStringLiteral("DayUsage");
const QString kDay = QStringLiteral("day");
} // namespace

QString activityDayKey(const QDate& day)
{
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

const StoreModel& ActivityStore::model()
{
    static const StoreModel shared{
        QStringLiteral("ActivityModelV1"),
        {StoreEntity{kEntity,
                     {{kDay, AttributeType::string},
                      {QStringLiteral("bundleIdentifier"), AttributeType::string},
                      {QStringLiteral("name"), AttributeType::string},
                      {QStringLiteral("seconds"), AttributeType::real}},
                     {{kDay, QStringLiteral("bundleIdentifier")}}}}};
    return shared;
}

ActivityStore::ActivityStore(Location location, std::optional<QString> refusal)
    : PersistentStore(model(), std::move(location), std::move(refusal))
{
}

std::unique_ptr<ActivityStore> ActivityStore::makeDefault(const SingleInstanceLock& lock)
{
    return std::make_unique<ActivityStore>(defaultStoreLocation(QString::fromLatin1(fileName)), storeRefusal(lock));
}

ActivityDays ActivityStore::loadAll() const
{
    ActivityDays days;
    enum Column { day, bundleIdentifier, name, seconds };
    const auto rows = m_database.fetch(
        kEntity, {kDay, QStringLiteral("bundleIdentifier"), QStringLiteral("name"), QStringLiteral("seconds")});
    if (!rows) {
        return days;
    }
    for (const QVariantList& row : *rows) {
        const auto day = rows::key(row, Column::day);
        const auto bundleIdentifier = rows::key(row, Column::bundleIdentifier);
        const auto name = rows::text(row, Column::name);
        const auto seconds = rows::real(row, Column::seconds);
        if (!day || !bundleIdentifier || !name || !seconds || !std::isfinite(*seconds) || *seconds < 0) {
            continue;
        }
        days[*day].insert(*bundleIdentifier, {*name, *seconds});
    }
    return days;
}

bool ActivityStore::save(const ActivityDays& days)
{
    if (!isUsable()) {
        return false;
    }
    if (days.isEmpty()) {
        return true;
    }
    QVariantList keys;
    for (auto day = days.cbegin(); day != days.cend(); ++day) {
        keys << day.key();
    }
    return saveRecorded([&](SqliteStore::Transaction& transaction) {
        if (!transaction.deleteRows(kEntity, StoreFilter::oneOf(kDay, keys))) {
            return false;
        }
        for (auto day = days.cbegin(); day != days.cend(); ++day) {
            for (auto app = day->cbegin(); app != day->cend(); ++app) {
                // Only what loadAll reads back is written: an infinite or NaN count would be
                // stored and then dropped at every load.
                if (app.key().isEmpty() || !std::isfinite(app->seconds) || !(app->seconds > 0)) {
                    continue;
                }
                if (!transaction.insert(kEntity, {{kDay, day.key()},
                                                  {QStringLiteral("bundleIdentifier"), app.key()},
                                                  {QStringLiteral("name"), app->name},
                                                  {QStringLiteral("seconds"), app->seconds}})) {
                    return false;
                }
            }
        }
        return true;
    });
}

bool ActivityStore::deleteMatching(const std::optional<ActivityDayFilter>& filter)
{
    return saveRecorded([&](SqliteStore::Transaction& transaction) {
        return transaction.deleteRows(kEntity, filter ? StoreFilter::lessThan(kDay, filter->dayBefore) : StoreFilter::all());
    });
}

} // namespace brenlux
