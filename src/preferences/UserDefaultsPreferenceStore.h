#pragma once

#include "preferences/PreferenceStore.h"

#include <QJsonObject>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace brenlux {

// The app's preference store: one typed JSON file, by default
// $XDG_CONFIG_HOME/brenlux/defaults.json, read once at creation and rewritten atomically
// after every change.
//
// Booleans, texts, lists and dictionaries are plain JSON. Whole numbers are JSON integers.
// A real number is a plain JSON number when it has a fraction, and {"$type":"real","value":n}
// when it is whole (so 1.0 stays a real); a real that is no finite number is
// {"$type":"real","value":"nan"} ("inf", "-inf"). Data is {"$type":"data","value":"<base64>"}; a
// dictionary that itself has a "$type" key is wrapped as {"$type":"dictionary","value":{...}}.
//
// A value this version cannot decode (null, an unknown "$type", bad base64, anywhere inside the
// value) costs that key only: it reads as absent, is logged once, and is written back unchanged
// when the file is next saved, unless the key is set or removed first.
//
// A file the JSON parser refuses (text not in UTF-8, a number beyond a double, nesting too deep,
// a broken end) is never overwritten: it is renamed to "defaults.json.unreadable-<time>" beside
// it and one warning is logged. What can be read of it, member by member with text not in UTF-8
// read as Latin-1, is kept and written to a new file at once. A file larger than any
// preferences file is set aside unread. Whatever at the path is no regular file, or cannot be
// opened or read (permissions, I/O), stays where it is, unread: the run starts empty, logs why,
// and writes nothing to it.
class UserDefaultsPreferenceStore final : public PreferenceStore {
public:
    // The standard location.
    UserDefaultsPreferenceStore();
    explicit UserDefaultsPreferenceStore(QString filePath);

    QVariant object(const QString& key) const override;
    void setObject(const QString& key, const QVariant& value) override;
    void removeObject(const QString& key) override;

    const QString& filePath() const { return m_filePath; }
    // A file set aside at creation: where it went, how many of its values were read back, and
    // how many could not be (none when unknown: the file broke off, or was not read).
    struct SetAside {
        QString path;
        int readBack = 0;
        std::optional<int> lost;
    };
    const SetAside& setAside() const { return m_setAside; }
    // Where an unreadable file was moved at creation; empty when none was.
    const QString& setAsidePath() const { return m_setAside.path; }
    // The last write failure, empty after a good write; set from the start when this run
    // writes nothing (see above).
    const QString& lastWriteError() const { return m_lastWriteError; }
    // Told after every change whether it reached the file: empty when it did, else why not.
    std::function<void(const QString& error)> onWriteOutcome;

    static QString standardFilePath();

    // The file format, exposed for tests and tools.
    static QByteArray encode(const QVariantMap& values);
    // The values of a file; none when it is no JSON object. Keys whose values cannot be decoded
    // are left out.
    static std::optional<QVariantMap> decode(const QByteArray& bytes);

private:
    struct Decoded {
        QVariantMap values;
        QJsonObject undecodable; // as read
    };
    static std::optional<Decoded> decodeKeys(const QByteArray& bytes);

    void load();
    void save();
    // Writes the values; answers why not, empty when written.
    QString write();

    QString m_filePath;
    SetAside m_setAside;
    QString m_lastWriteError;
    QVariantMap m_values;
    QJsonObject m_undecodable;
    bool m_refuseWrites = false;
};

} // namespace brenlux
