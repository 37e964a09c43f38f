#pragma once

#include "persistence/PersistentStore.h"

#include <QDate>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace brenlux {

class SingleInstanceLock;

// One app on one day.
struct AppDayUsage {
    QString name;
    double seconds = 0;

    bool operator==(const AppDayUsage&) const = default;
};

// Day key -> bundle identifier -> usage.
using ActivityDays = QMap<QString, QMap<QString, AppDayUsage>>;

// The day key of a date: "%04d-%02d-%02d". Keys sort as text in date order.
QString activityDayKey(const QDate& day);

// Which day rows a delete touches: every row, or the days whose key sorts before a key.
struct ActivityDayFilter {
    QString dayBefore;

    static ActivityDayFilter before(const QString& dayKey) { return {dayKey}; }
    bool operator==(const ActivityDayFilter&) const = default;
};

class ActivityStoring {
public:
    virtual ~ActivityStoring() = default;
    virtual ActivityDays loadAll() const = 0;
    // Makes each given day's rows exactly its listed apps that have a bundle identifier and a
    // finite number of seconds above 0; other days stay. An empty map writes nothing.
    virtual bool save(const ActivityDays& days) = 0;
    // Deletes the matching rows (every row without a filter) and saves.
    virtual bool deleteMatching(const std::optional<ActivityDayFilter>& filter) = 0;
};

// The seconds each app spent in front per day, in "Activity.sqlite" (entity "DayUsage").
// Written day by day; the recorder chooses the days to save and to prune.
class ActivityStore final : public PersistentStore, public ActivityStoring {
public:
    static constexpr const char* fileName = "Activity.sqlite";
    static constexpr const char* containerName = "Activity";

    explicit ActivityStore(Location location, std::optional<QString> refusal = std::nullopt);
    static std::unique_ptr<ActivityStore> makeDefault(const SingleInstanceLock& lock);
    static const StoreModel& model();

    ActivityDays loadAll() const override;
    bool save(const ActivityDays& days) override;
    bool deleteMatching(const std::optional<ActivityDayFilter>& filter) override;
};

} // namespace brenlux
