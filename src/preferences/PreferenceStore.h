#pragma once

#include <QSet>
#include <QString>
#include <QVariant>

namespace brenlux {

// The key-value store behind the preferences and the settings sections.
//
// Values keep their kind through a save and a load:
//   Boolean     QMetaType::Bool
//   integer     QMetaType::LongLong (qint64)
//   real        QMetaType::Double
//   text        QMetaType::QString
//   list        QMetaType::QVariantList
//   dictionary  QMetaType::QVariantMap (string keys)
//   data        QMetaType::QByteArray
// Readers must check the kind themselves: a stored value of the wrong kind is treated as absent
// by the reader, never converted.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // The value under `key`; an invalid QVariant when there is none.
    virtual QVariant object(const QString& key) const = 0;
    // Stores `value` under `key` (written to disk before this returns, where the store has a file).
    virtual void setObject(const QString& key, const QVariant& value) = 0;
    // Stores a Boolean under `key`.
    void setBool(const QString& key, bool value) { setObject(key, QVariant(value)); }
    virtual void removeObject(const QString& key) = 0;
    virtual bool contains(const QString& key) const { return object(key).isValid(); }

    // Records that the value under `key` could not be used; answers true the first time for
    // the key, so that a reader says so once.
    bool noteUnusable(const QString& key) const
    {
        if (m_notedUnusable.contains(key)) {
            return false;
        }
        m_notedUnusable.insert(key);
        return true;
    }

private:
    mutable QSet<QString> m_notedUnusable;
};

} // namespace brenlux
