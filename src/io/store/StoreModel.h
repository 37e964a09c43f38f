#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace brenlux {

// The kinds of value a store attribute holds. Dates are kept as whole milliseconds since
// 1970-01-01 UTC.
enum class AttributeType { string, integer64, real, date };

struct StoreAttribute {
    QString name;
    AttributeType type = AttributeType::string;
    bool optional = false;

    bool operator==(const StoreAttribute&) const = default;
};

// One table of a store: its attributes in order and its uniqueness constraints, each a list
// of attribute names.
struct StoreEntity {
    QString name;
    QList<StoreAttribute> attributes;
    QList<QStringList> uniquenessConstraints;

    const StoreAttribute* attribute(const QString& attributeName) const;
    bool operator==(const StoreEntity&) const = default;
};

// The schema of one store, built in code. The version identifier is recorded in the file and
// checked when the file is opened again.
struct StoreModel {
    QString versionIdentifier;
    QList<StoreEntity> entities;

    const StoreEntity* entity(const QString& entityName) const;
    bool operator==(const StoreModel&) const = default;
};

// Where a store keeps its rows: a SQLite file, or memory for as long as the process runs.
struct StoreLocation {
    enum class Kind { file, inMemory };

    Kind kind = Kind::inMemory;
    QString path; // the file's absolute path; empty in memory

    static StoreLocation file(const QString& path) { return {Kind::file, path}; }
    static StoreLocation inMemory() { return {Kind::inMemory, {}}; }

    bool isFile() const { return kind == Kind::file; }
    bool operator==(const StoreLocation&) const = default;
};

// The bookkeeping table every store file carries beside its own tables. Its name is one the
// migration's emptiness test leaves out, so a fresh store counts as empty.
inline constexpr const char* kStoreMetadataTable = "Z_METADATA";

} // namespace brenlux
