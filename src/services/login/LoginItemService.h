#pragma once

#include "core/SerialQueue.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace brenlux {

enum class LoginItemStatus { enabled, notRegistered, requiresApproval, notFound, unavailable };

// `register` is a reserved word in C++, hence the longer case names.
enum class LoginItemCommand { registerItem, unregisterItem };

// Why a command failed: the error code (an errno value) of a failed command, or no answer in
// time; `code` is meaningful for `failed` only.
struct LoginItemFailure {
    enum class Kind { failed, timedOut };
    Kind kind = Kind::failed;
    int code = 0;

    bool operator==(const LoginItemFailure&) const = default;
};

// The system's login item of this app.
class LoginItemService {
public:
    virtual ~LoginItemService() = default;
    virtual QCoro::Task<LoginItemStatus> status() = 0;
    // No value on success, the error code otherwise.
    virtual QCoro::Task<std::optional<int>> perform(LoginItemCommand command) = 0;
};

// The login item as an XDG autostart entry, "<id>.desktop" in $XDG_CONFIG_HOME/autostart,
// which the desktop session starts at sign-in. Enabled while the entry exists and is not
// hidden; written atomically, removed to turn it off. The file work runs on a serial queue,
// never on the caller's thread, so a file system that stops answering leaves the caller free.
class XdgAutostartLoginItemService final : public LoginItemService {
public:
    // `command` is the program and its arguments for the Exec line; empty means not found.
    XdgAutostartLoginItemService(QString autostartDir, QString desktopId, QStringList command,
                                 SerialQueue& queue = loginItemQueue());

    // The app's queue for login-item work ("com.dorvalmenkite.brenlux.login-item").
    static SerialQueue& loginItemQueue();

    QCoro::Task<LoginItemStatus> status() override;
    QCoro::Task<std::optional<int>> perform(LoginItemCommand command) override;

    QString entryPath() const;
    // The entry written for `command`.
    static QByteArray entryText(const QStringList& command);

    // The standard folder ($XDG_CONFIG_HOME/autostart), id and command (commandFor this executable).
    static QString standardAutostartDir();
    static QString standardDesktopId();
    static QStringList standardCommand();
    // The command that starts the copy of the app at `executablePath` at login: the Exec of the
    // desktop entry installed with it (<prefix>/share/applications/<id>.desktop for
    // <prefix>/bin/<program>) when that entry exists and its program is a file, else the
    // executable itself. Empty for an empty path.
    static QStringList commandFor(const QString& executablePath, const QString& desktopId);
    // The name of the icon that the installed tree puts in the hicolor theme.
    static QString iconName();

private:
    LoginItemStatus readStatus() const;
    std::optional<int> write() const;
    std::optional<int> remove() const;

    QString m_dir;
    QString m_desktopId;
    QStringList m_command;
    SerialQueue* m_queue;
};

// One argument quoted by the desktop-entry Exec rules: wrapped in double quotes (with ", `,
// $ and \ escaped) when it holds a reserved character, "%" doubled. The result is the Exec
// value before the string-value escaping of the key file.
QString quoteExecArgument(const QString& argument);
// The Exec value for a command, ready for the key file (backslashes of the value escaped).
QString execValue(const QStringList& command);

} // namespace brenlux
