#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QProcess;

namespace brenlux {

// Where the now-playing helper (brenlux-now-playing) is: beside the executable, else in
// ../libexec/brenlux from it. Found from the executable's folder only, never through PATH or
// the environment.
struct MediaRemoteAdapterFiles {
    QString helper; // absolute path of an executable file

    static std::optional<MediaRemoteAdapterFiles> find(const QString& executableFolder);
    // From the running application's folder.
    static std::optional<MediaRemoteAdapterFiles> fromApplication();

    // Prepares a run of the helper with `arguments`: no shell, standard error to the null device,
    // and the child ends when the app does (SIGTERM on the parent's death).
    void prepare(QProcess& process, const QStringList& arguments) const;

    bool operator==(const MediaRemoteAdapterFiles&) const = default;
};

} // namespace brenlux
