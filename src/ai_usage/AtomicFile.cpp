#include "ai_usage/AtomicFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace brenlux {

QString finalLinkTarget(const QString& path)
{
    QString current = path;
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(current);
        if (!info.isSymLink()) {
            return current;
        }
        current = info.symLinkTarget();
    }
    return current;
}

bool replaceFileAtomically(const QString& path, const QByteArray& bytes,
                           std::optional<QFileDevice::Permissions> permissions)
{
    const QString target = finalLinkTarget(path);
    const QFileInfo existing(target);
    if (!permissions && existing.exists()) {
        permissions = existing.permissions();
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (permissions && !file.setPermissions(*permissions)) {
        file.cancelWriting();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace brenlux
