#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace brenlux {

// Replaces a file whole: the bytes are written beside it and moved into place, so a reader sees
// the old file or the new one, never a mix. When `path` is a symbolic link its target is
// replaced and the link stays. The new file takes `permissions` when given, else the permission
// bits of the file it replaces (a new file gets the process's defaults).
bool replaceFileAtomically(const QString& path, const QByteArray& bytes,
                           std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// The file a path finally names after following symbolic links (the path itself when it is none).
QString finalLinkTarget(const QString& path);

} // namespace brenlux
