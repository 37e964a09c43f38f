#pragma once

#include "core/RegularFile.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace brenlux {

class PreferenceStore;
class SerialQueue;

// Keeps a connected tool folder in the preferences as a bookmark: the folder's absolute path as
// UTF-8 bytes. Empty data counts as no bookmark; clearing stores empty data.
class FolderBookmarkStore {
public:
    static constexpr const char* kClaudeKey = "claudeUsageFolderBookmark";
    static constexpr const char* kCodexKey = "codexUsageFolderBookmark";
    static constexpr const char* kCursorKey = "cursorUsageFolderBookmark";

    FolderBookmarkStore(PreferenceStore& store, QString key);

    // The stored bookmark when it is data and not empty.
    std::optional<QByteArray> bookmark() const;
    // Stores the bookmark; none stores empty data.
    void save(const std::optional<QByteArray>& bookmark);

    const QString& key() const { return m_key; }

private:
    PreferenceStore* m_store;
    QString m_key;
};

// The bookmark of a folder: its absolute, clean path as UTF-8; none when it is not an existing folder.
std::optional<QByteArray> makeFolderBookmark(const QString& folder);
// The folder a bookmark names; none when the data is not an absolute path or the folder is gone.
std::optional<QString> resolveFolderBookmark(const QByteArray& bookmark);

// The queue on which the tools' files are read, away from the main thread
// ("com.dorvalmenkite.brenlux.usage").
SerialQueue& usageQueue();

} // namespace brenlux
