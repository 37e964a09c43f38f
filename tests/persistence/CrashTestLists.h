#pragma once

#include "persistence/BrenluxStore.h"
#include "persistence/RecentsStore.h"
#include "persistence/WorkspacesStore.h"

#include <QCryptographicHash>
#include <QStringList>

namespace brenlux::test {

// The crash writer and its test speak of store contents by fingerprint: a hash over every field
// of every row, in order. Two lists have the same fingerprint only when they are equal.
inline QByteArray fingerprintOf(const QStringList& fields)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& field : fields) {
        const QByteArray bytes = field.toUtf8();
        hash.addData(QByteArray::number(bytes.size()) + ':' + bytes);
    }
    return hash.result().toHex().left(16);
}

inline QString dateField(const QDateTime& at)
{
    return at.isValid() ? QString::number(at.toMSecsSinceEpoch()) : QStringLiteral("-");
}

inline QByteArray fingerprint(const QList<PinnedAppRecord>& pins)
{
    QStringList fields;
    for (const PinnedAppRecord& pin : pins) {
        fields << pin.bundleIdentifier << pin.name << dateField(pin.pinnedAt);
    }
    return fingerprintOf(fields);
}

inline QByteArray fingerprint(const QList<RecentVisitRecord>& visits)
{
    QStringList fields;
    for (const RecentVisitRecord& visit : visits) {
        fields << visit.id << visit.bundleIdentifier << visit.name << dateField(visit.visitedAt);
    }
    return fingerprintOf(fields);
}

inline QByteArray fingerprint(const QList<SavedWorkspaceRecord>& workspaces)
{
    QStringList fields;
    for (const SavedWorkspaceRecord& workspace : workspaces) {
        fields << workspace.id << workspace.name << dateField(workspace.lastOpenedAt.value_or(QDateTime()))
               << QString::number(workspace.apps.size());
        for (const SavedWorkspaceAppRecord& app : workspace.apps) {
            fields << app.bundleIdentifier << app.name;
        }
    }
    return fingerprintOf(fields);
}

// The names the writer's lines use for the three stores.
inline constexpr const char* kCrashPinsStore = "pins";
inline constexpr const char* kCrashRecentsStore = "recents";
inline constexpr const char* kCrashWorkspacesStore = "workspaces";

} // namespace brenlux::test
