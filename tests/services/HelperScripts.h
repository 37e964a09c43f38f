#pragma once

#include "services/MediaRemoteAdapterFiles.h"

#include <QFile>
#include <QTemporaryDir>

namespace brenlux::test {

// Shell scripts standing in for the now-playing helper, in a temporary folder.
class HelperScripts {
public:
    // A script with `body` (run by /bin/sh) under `name`, executable.
    MediaRemoteAdapterFiles write(const QString& name, const QByteArray& body)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n" + body + '\n');
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return MediaRemoteAdapterFiles {path};
    }
    QString path(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

} // namespace brenlux::test
