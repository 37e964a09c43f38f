#include "services/MediaRemoteAdapterFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace brenlux {

namespace {

const QString kHelperName = QStringLiteral("brenlux-now-playing");

} // namespace

std::optional<MediaRemoteAdapterFiles> MediaRemoteAdapterFiles::find(const QString& executableFolder)
{
    if (executableFolder.isEmpty() || !QDir::isAbsolutePath(executableFolder)) {
        return std::nullopt;
    }
    const QDir folder(executableFolder);
    for (const QString& relative : {kHelperName, QStringLiteral("../libexec/brenlux/") + kHelperName}) {
        const QFileInfo candidate(folder.filePath(relative));
        if (candidate.isFile() && candidate.isExecutable()) {
            return MediaRemoteAdapterFiles {QDir::cleanPath(candidate.absoluteFilePath())};
        }
    }
    return std::nullopt;
}

std::optional<MediaRemoteAdapterFiles> MediaRemoteAdapterFiles::fromApplication()
{
    return find(QCoreApplication::applicationDirPath());
}

void MediaRemoteAdapterFiles::prepare(QProcess& process, const QStringList& arguments) const
{
    process.setProgram(helper);
    process.setArguments(arguments);
    process.setStandardErrorFile(QProcess::nullDevice());
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have ended between the fork and the line above.
        if (::getppid() != parent) {
            ::_exit(0);
        }
    });
}

} // namespace brenlux
