#include "ai_usage/CLISignIn.h"

#include "ai_usage/CLITool.h"
#include "ai_usage/CLIUsage.h"
#include "ai_usage/UsageLog.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>

#include <pwd.h>
#include <unistd.h>

namespace brenlux {

std::optional<CLISignIn> CLISignIn::forService(AIService service)
{
    if (const auto tool = cliTool(service)) {
        return tool->signIn;
    }
    return std::nullopt;
}

namespace {

QString singleQuoted(const QString& word)
{
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString execText(const QString& program, const QStringList& arguments)
{
    QString text = QStringLiteral("exec ") + singleQuoted(program);
    for (const QString& argument : arguments) {
        text += QLatin1Char(' ') + singleQuoted(argument);
    }
    return text;
}

} // namespace

QString loginShellCommandText(const QString& program, const QStringList& arguments, const std::optional<QString>& found)
{
    if (!found) {
        return execText(program, arguments);
    }
    const QString folder = QFileInfo(*found).absolutePath();
    return QStringLiteral("if command -v %1 >/dev/null 2>&1; then %2; fi; PATH=%3:\"$PATH\"; export PATH; %4")
        .arg(singleQuoted(program), execText(program, arguments), singleQuoted(folder), execText(*found, arguments));
}

QString chooseLoginShell(const QString& userShell)
{
    // Shells that take "-l -c text" and read '\'' inside single quotes the POSIX way.
    static const QStringList known {QStringLiteral("bash"), QStringLiteral("zsh"), QStringLiteral("sh"),
                                    QStringLiteral("dash"), QStringLiteral("ksh"), QStringLiteral("mksh"),
                                    QStringLiteral("yash")};
    const QFileInfo info(userShell);
    if (!userShell.isEmpty() && info.isAbsolute() && known.contains(info.fileName()) && info.isExecutable()) {
        return userShell;
    }
    for (const char* fallback : {"/bin/bash", "/usr/bin/bash"}) {
        if (QFileInfo(QString::fromLatin1(fallback)).isExecutable()) {
            return QString::fromLatin1(fallback);
        }
    }
    return QStringLiteral("/bin/sh");
}

QString userLoginShell()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    QByteArray buffer(size > 0 ? size : 16384, Qt::Uninitialized);
    passwd entry {};
    passwd* result = nullptr;
    QString shell;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_shell) {
        shell = QFile::decodeName(result->pw_shell);
    }
    return chooseLoginShell(shell);
}

std::optional<QUrl> printedSignInLink(const QString& line, qsizetype* matchEnd)
{
    static const QRegularExpression pattern(QStringLiteral("https://[^\\s\"'<>\\x{1b}]+"));
    const auto match = pattern.match(line);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    if (matchEnd) {
        *matchEnd = match.capturedEnd();
    }
    QStringView text = match.capturedView();
    const auto trimmable = [](QChar c) { return QStringView(u".,;:)]}").contains(c); };
    while (!text.isEmpty() && trimmable(text.front())) {
        text = text.mid(1);
    }
    while (!text.isEmpty() && trimmable(text.back())) {
        text.chop(1);
    }
    const QUrl url(text.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1StringView("https") || url.host().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

PrintedLinkOpener::PrintedLinkOpener(bool opensPrintedLink, std::function<void(const QUrl&)> openURL)
    : m_opensPrintedLink(opensPrintedLink)
    , m_opened(std::make_shared<bool>(false))
    , m_openURL(std::move(openURL))
{
}

void PrintedLinkOpener::lineArrived(const QString& line)
{
    if (!m_opensPrintedLink || *m_opened) {
        return;
    }
    const auto url = printedSignInLink(line);
    if (!url) {
        return;
    }
    *m_opened = true;
    if (m_openURL) {
        m_openURL(*url);
    }
}

std::optional<QString> Utf8ChunkDecoder::decode(const QByteArray& chunk)
{
    QByteArray bytes = m_pending + chunk;
    m_pending.clear();
    // Keep back a character whose bytes are not all here yet (at most three bytes of it).
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80) {
            continue; // a continuation byte: look further back for the lead byte
        }
        qsizetype length = 1;
        if ((byte & 0xE0) == 0xC0) {
            length = 2;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4;
        }
        if (length > back) {
            m_pending = bytes.right(back);
            bytes.chop(back);
        }
        break;
    }
    if (bytes.isEmpty()) {
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

namespace {

// One run of a login command: the process, its output buffer and its timers.
class SignInRun : public QObject {
public:
    SignInRun(std::function<void(const QString&)> onLine, std::function<void(int)> onExit)
        : m_onLine(std::move(onLine))
        , m_onExit(std::move(onExit))
    {
        m_process.setParent(this);
        m_settle.setSingleShot(true);
        m_settle.setInterval(LoginShellProcessRunner::kLinkSettleTime);
        connect(&m_settle, &QTimer::timeout, this, [this] { offerUnfinishedLine(); });
    }

    void start(const QString& shell, const QString& command, std::chrono::milliseconds timeout)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("NO_COLOR"), QStringLiteral("1"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardInputFile(QProcess::nullDevice());
        connect(&m_process, &QProcess::readyReadStandardOutput, this, [this] { readOutput(); });
        connect(&m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
            readOutput();
            // A tool ended by a signal has no exit code of its own; -1 is neither success nor "not found".
            finish(status == QProcess::NormalExit ? code : -1);
        });
        connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                // Reported after run() has returned, even when start() fails at once.
                QMetaObject::invokeMethod(this, [this] { finish(127); }, Qt::QueuedConnection);
            }
        });
        m_process.start(shell, {QStringLiteral("-l"), QStringLiteral("-c"), command});
        QTimer::singleShot(timeout, this, [this] { stop(); });
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning) {
            return;
        }
        m_process.terminate();
        QTimer::singleShot(LoginShellProcessRunner::kKillGraceTime, this, [this] {
            if (m_process.state() != QProcess::NotRunning) {
                m_process.kill();
            }
        });
    }

private:
    void readOutput()
    {
        const QByteArray chunk = m_process.readAllStandardOutput();
        if (chunk.isEmpty()) {
            return;
        }
        const auto text = m_decoder.decode(chunk);
        if (!text) {
            return;
        }
        m_buffer += *text;
        qsizetype newline;
        while ((newline = m_buffer.indexOf(QLatin1Char('\n'))) >= 0) {
            const QString line = m_buffer.left(newline);
            m_buffer.remove(0, newline + 1);
            if (m_onLine) {
                m_onLine(line);
            }
        }
        m_settle.stop();
        if (!m_buffer.contains(QLatin1StringView("https://"))) {
            return;
        }
        // An unfinished line is offered at once only when its link has visibly ended; a link that
        // runs to the end of what has arrived may go on in the next chunk, so it waits a moment.
        qsizetype matchEnd = -1;
        if (printedSignInLink(m_buffer, &matchEnd) && matchEnd < m_buffer.size()) {
            offerUnfinishedLine();
        } else {
            m_settle.start();
        }
    }

    void offerUnfinishedLine()
    {
        if (!m_finished && m_onLine && m_buffer.contains(QLatin1StringView("https://"))) {
            m_onLine(m_buffer);
        }
    }

    void finish(int status)
    {
        if (m_finished) {
            return;
        }
        m_finished = true;
        m_settle.stop();
        auto onExit = std::move(m_onExit);
        m_onLine = nullptr;
        if (onExit) {
            onExit(status);
        }
        deleteLater();
    }

    QProcess m_process;
    QTimer m_settle;
    Utf8ChunkDecoder m_decoder;
    QString m_buffer;
    std::function<void(const QString&)> m_onLine;
    std::function<void(int)> m_onExit;
    bool m_finished = false;
};

} // namespace

LoginShellProcessRunner::LoginShellProcessRunner(std::chrono::milliseconds timeout, QString shell,
                                                 std::optional<QStringList> toolFolders)
    : m_timeout(timeout)
    , m_shell(std::move(shell))
    , m_toolFolders(std::move(toolFolders))
{
}

std::function<void()> LoginShellProcessRunner::run(const QString& program, const QStringList& arguments,
                                                   std::function<void(const QString&)> onLine,
                                                   std::function<void(int)> onExit)
{
    const QString shell = m_shell.isEmpty() ? userLoginShell() : m_shell;
    auto* run = new SignInRun(std::move(onLine), std::move(onExit));
    // The tool's name only: its output may carry links with secrets and is never logged.
    qCDebug(lcUsageHttp) << "Running the sign-in command of" << program;
    // A tool installed for the user (a node version manager's, pnpm's) is often missing from the
    // search path a non-interactive login shell sets up: it is then run from where it was found.
    const std::optional<QString> found = findUserTool(program, m_toolFolders ? *m_toolFolders : userToolFolders());
    run->start(shell, loginShellCommandText(program, arguments, found), m_timeout);
    QPointer<SignInRun> weak(run);
    return [weak] {
        if (weak) {
            weak->stop();
        }
    };
}

} // namespace brenlux
