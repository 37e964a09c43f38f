#pragma once

#include "persistence/PersistentStore.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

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
};

} // namespace brenlux
