#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace brenlux {

// One running application as the system sees it. Instances are objects: where it matters,
// two are compared by identity (the very same object), elsewhere by isSame().
class RunningAppInstance {
public:
    virtual ~RunningAppInstance() = default;

    virtual qint32 processIdentifier() const = 0;
    // The process has quit (or its id now belongs to another process).
    virtual bool isTerminated() const = 0;
    // An ordinary app with windows of its own (not a panel, dock or background helper).
    virtual bool isRegular() const = 0;
    // The desktop-file id.
    virtual std::optional<QString> bundleIdentifier() const = 0;
    virtual std::optional<QString> localizedName() const = 0;
    // The path of the desktop file.
    virtual std::optional<QString> bundlePath() const = 0;
    virtual std::optional<QDateTime> launchDate() const = 0;
    // Is `other` the same running process as this one (false for another kind of instance).
    virtual bool isSame(const RunningAppInstance& other) const = 0;
    // Asks the system to bring the app to the front; the system's answer.
    virtual bool activate() = 0;
    // The title of its front window, where the system lists windows.
    virtual std::optional<QString> frontWindowTitle() const { return std::nullopt; }
};

using RunningAppInstancePtr = std::shared_ptr<RunningAppInstance>;

// The instance behind a running-app row at the moment its app menu was opened.
struct RunningAppMenuInstance {
    QString rowID;
    RunningAppInstancePtr instance;
    qint64 run = 0;

    bool operator==(const RunningAppMenuInstance&) const = default;
};

} // namespace brenlux
