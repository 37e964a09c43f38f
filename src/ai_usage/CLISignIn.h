#pragma once

#include "preferences/SettingsEnums.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace brenlux {

// What a sign-in of a command-line tool shows.
enum class CLISignInState {
    idle,         // no sign-in is under way
    waiting,      // a sign-in runs, or its result is being checked
    notInstalled, // the tool (for Gemini: its OAuth client) was not found; its install page was opened
    failed,       // the sign-in ended without credentials that work
};

// How one command-line tool signs in.
struct CLISignIn {
    struct Method {
        enum class Kind {
            tool,   // run the tool's own login command in a login shell
            google, // the app's own Google browser sign-in
        };
        Kind kind = Kind::tool;
        // For `tool`: the program, its arguments, and whether the first web link it prints is opened.
        QString program;
        QStringList arguments;
        bool opensPrintedLink = false;

        static Method tool(QString program, QStringList arguments, bool opensPrintedLink)
        {
            return {Kind::tool, std::move(program), std::move(arguments), opensPrintedLink};
        }
        static Method google() { return {Kind::google, {}, {}, false}; }

        bool operator==(const Method&) const = default;
    };

    QString name;
    Method method;
    QUrl installPage; // opened when the tool turns out not to be installed

    // The sign-in of a command-line tool; none for the other services.
    static std::optional<CLISignIn> forService(AIService service);

    bool operator==(const CLISignIn&) const = default;
};

// Runs a command-line tool for a sign-in. `onLine` gets its output lines, `onExit` its exit status
// exactly once (127 when the program was not found or could not be launched), both on the main
// thread and never during `run`. The returned stop operation asks the tool to end; it may be called
// at any time, also after the exit, and then does nothing.
class CLIProcessRunning {
public:
    virtual ~CLIProcessRunning() = default;
    virtual std::function<void()> run(const QString& program, const QStringList& arguments,
                                      std::function<void(const QString&)> onLine,
                                      std::function<void(int)> onExit) = 0;
};

// Runs the command through the user's login shell, so that the user's profile sets the search
// path: `<shell> -l -c "exec 'program' 'argument'..."`, with "NO_COLOR=1", no standard input, and
// standard output and error read together. A run that outlasts the time limit is asked to end
// (and killed when it ignores that); it then exits with a status other than 0 and 127.
class LoginShellProcessRunner final : public CLIProcessRunning {
public:
    // `shell` replaces the user's login shell (tests use a fake one); empty means the user's own.
    // `toolFolders` are where a program the shell does not find is looked for; none means the
    // user's tool folders as they are at each run.
    explicit LoginShellProcessRunner(std::chrono::milliseconds timeout = std::chrono::seconds(600),
                                     QString shell = QString(), std::optional<QStringList> toolFolders = std::nullopt);

    std::function<void()> run(const QString& program, const QStringList& arguments,
                              std::function<void(const QString&)> onLine, std::function<void(int)> onExit) override;

    std::chrono::milliseconds timeout() const { return m_timeout; }
    // How long an unfinished output line that ends in a web link waits for more output before it
    // is offered as it stands (a prompt that prints a link without a line feed).
    static constexpr std::chrono::milliseconds kLinkSettleTime {1000};
    // How long a tool asked to end may take before it is killed.
    static constexpr std::chrono::milliseconds kKillGraceTime {5000};

private:
    std::chrono::milliseconds m_timeout;
    QString m_shell;
    std::optional<QStringList> m_toolFolders;
};

// The shell text that runs a program with its arguments: "exec" and each word in single quotes,
// a single quote inside a word written as '\''. For "kimi" ["login"]: exec 'kimi' 'login'.
// With `found` (where the program was found among the user's tool folders), the program runs
// by name when the shell's search path has it, else from `found` with its folder put first on
// the search path (a node tool's interpreter lies beside it).
QString loginShellCommandText(const QString& program, const QStringList& arguments,
                              const std::optional<QString>& found = std::nullopt);

// The login shell to run: the given shell (the user database's entry) when it is a Bourne-style
// shell that understands "-l -c" and single quotes; else bash, or sh when there is no bash.
QString chooseLoginShell(const QString& userShell);
// The current user's login shell from the user database, as chooseLoginShell picks it.
QString userLoginShell();

// The first web link in a line of a tool's output: "https://" and what follows up to white space,
// a quote, "<", ">" or an escape character, trimmed of ".,;:)]}" at both ends. `matchEnd` gets the
// index just past the raw match (before trimming). None when there is no link or it does not parse.
std::optional<QUrl> printedSignInLink(const QString& line, qsizetype* matchEnd = nullptr);

// Opens the first valid web link that one sign-in run prints, once.
class PrintedLinkOpener {
public:
    PrintedLinkOpener(bool opensPrintedLink, std::function<void(const QUrl&)> openURL);
    // The output-line handler.
    void lineArrived(const QString& line);
    bool hasOpened() const { return *m_opened; }

private:
    bool m_opensPrintedLink;
    std::shared_ptr<bool> m_opened;
    std::function<void(const QUrl&)> m_openURL;
};

// Splits a tool's output into text without cutting a UTF-8 character: an incomplete character at
// the end of one chunk waits for the next. A chunk whose complete part is not valid UTF-8 is
// dropped.
class Utf8ChunkDecoder {
public:
    std::optional<QString> decode(const QByteArray& chunk);

private:
    QByteArray m_pending;
};

// The browser sign-in that Gemini uses instead of a login command.
class BrowserSignIn {
public:
    virtual ~BrowserSignIn() = default;
    // Starts an attempt; `finished` gets nothing on success or the failure state, once. False when
    // the sign-in cannot start (the tool is not installed); a running attempt then goes on.
    virtual bool start(std::function<void(std::optional<CLISignInState>)> finished) = 0;
    // Ends the current attempt without calling its handler.
    virtual void cancel() = 0;
};

} // namespace brenlux
