#pragma once

#include "persistence/PersistentStore.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace brenlux {

class SingleInstanceLock;

// One pinned app as the pinned-apps store hands it out and takes it in.
struct PinnedAppRecord {
    QString bundleIdentifier;
    QString name;
    QDateTime pinnedAt;

    bool operator==(const PinnedAppRecord&) const = default;
};

class PinnedAppsStoring {
public:
    virtual ~PinnedAppsStoring() = default;
    // The stored pins in saved order; empty when none, the store is unusable or the read fails.
    virtual QList<PinnedAppRecord> loadAll() const = 0;
    // Makes `pins` (display order) the store's whole content; the first of repeated bundle
    // identifiers wins. Answers whether the rows were written.
    virtual bool save(const QList<PinnedAppRecord>& pins) = 0;
};

// The pinned apps, in "Brenlux.sqlite" (entity "PinnedApp").
//
// A save writes only the rows that changed since the rows the store last read or wrote: a new
// pin, a removed one, one whose name or date changed, and one that moved. Rows keep their
// "position" where the order allows it; a row placed between others takes a free position next
// to its neighbours (a new first pin takes one below the first), so positions order the list
// without being its indexes. When there is no free position, when the store does not know what
// the file holds (nothing read yet, a row it could not read, a failed write) or when nothing
// of the old order is kept, the save writes the whole list with "position" = its index.
class BrenluxStore final : public PersistentStore, public PinnedAppsStoring {
public:
    static constexpr const char* fileName = "Brenlux.sqlite";
    static constexpr const char* containerName = "Brenlux";

    explicit BrenluxStore(Location location, std::optional<QString> refusal = std::nullopt);
    // The store at its default place; unusable unless `lock` is held.
    static std::unique_ptr<BrenluxStore> makeDefault(const SingleInstanceLock& lock);
    // The one model of this class, built on first use.
    static const StoreModel& model();

    QList<PinnedAppRecord> loadAll() const override;
    bool save(const QList<PinnedAppRecord>& pins) override;

private:
    struct StoredPin {
        QString name;
        QDateTime pinnedAt;
        qint64 position = 0;
    };
    using StoredPins = QHash<QString, StoredPin>;

    bool saveWholeList(const QList<PinnedAppRecord>& pins);

    // What the file holds by bundle identifier, as last read or written; none when unknown.
    mutable std::optional<StoredPins> m_stored;
};

} // namespace brenlux
