#pragma once

#include "preferences/PreferenceStore.h"

#include <QStringList>
#include <QVariantMap>

namespace brenlux::test {

// A preference store in memory that also records the order of writes, for tests that check
// what was written and when. Tests of the file itself use the real store in a temporary home.
class InMemoryPreferenceStore : public PreferenceStore {
public:
    QVariant object(const QString& key) const override { return values.value(key); }
    void setObject(const QString& key, const QVariant& value) override
    {
        values.insert(key, value);
        writes.append(key);
    }
    void removeObject(const QString& key) override
    {
        values.remove(key);
        writes.append(QStringLiteral("-") + key);
    }

    QVariantMap values;
    // Keys in the order they were written; removals are prefixed with "-".
    QStringList writes;
};

} // namespace brenlux::test
