#pragma once

#include "persistence/RecentsStore.h"

namespace brenlux::test {

// The list that save number `n` writes: its length and every id depend on n, so a store that
// mixed two saves can't match any single one.
inline QList<RecentVisitRecord> crashTestVisits(qint64 n)
{
    QList<RecentVisitRecord> visits;
    const int count = 1 + int(n % 97);
    for (int i = 0; i < count; ++i) {
        visits.append({QStringLiteral("visit.%1.%2").arg(n).arg(i), QStringLiteral("app.%1").arg(i % 13),
                       QStringLiteral("App %1").arg(n), QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + n * 1000 + i, Qt::UTC)});
    }
    return visits;
}

} // namespace brenlux::test
