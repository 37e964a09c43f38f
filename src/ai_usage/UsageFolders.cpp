#include "ai_usage/UsageFolders.h"

#include "core/SerialQueue.h"
#include "preferences/PreferenceStore.h"

#include <QDir>
#include <QFileInfo>

namespace brenlux {

FolderBookmarkStore::FolderBookmarkStore(PreferenceStore& store, QString key)
    : m_store(&store)
    , m_key(std::move(key))
{
}

std::optional<QByteArray> FolderBookmarkStore::bookmark() const
{
    const QVariant value = m_store->object(m_key);
    if (value.typeId() != QMetaType::QByteArray) {
        return std::nullopt;
    }
    QByteArray data = value.toByteArray();
    if (data.isEmpty()) {
        return std::nullopt;
    }
    return data;
}

void FolderBookmarkStore::save(const std::optional<QByteArray>& bookmark)
{
    m_store->setObject(m_key, QVariant(bookmark.value_or(QByteArray())));
}

std::optional<QByteArray> makeFolderBookmark(const QString& folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir()) {
        return std::nullopt;
    }
    return QDir::cleanPath(info.absoluteFilePath()).toUtf8();
}

std::optional<QString> resolveFolderBookmark(const QByteArray& bookmark)
{
    const QString path = QString::fromUtf8(bookmark);
    if (bookmark.isEmpty() || path.toUtf8() != bookmark || path.contains(QChar(0)) || !QDir::isAbsolutePath(path)
        || !QFileInfo(path).isDir()) {
        return std::nullopt;
    }
    return QDir::cleanPath(path);
}

SerialQueue& usageQueue()
{
    return SerialQueue::named(SerialQueue::labelFor(QStringLiteral("usage")));
}

} // namespace brenlux
