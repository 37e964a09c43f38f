#include "ai_usage/GoogleSignIn.h"

#include "ai_usage/UsageLog.h"
#include "core/Clock.h"
#include "core/Scheduler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <QCoroTask>

#include <cerrno>
#include <cstdlib>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brenlux {

namespace {

// Makes the folder and any missing parents; each folder made here gets 0700, existing ones keep theirs.
bool makeFoldersPrivately(const QString& folder)
{
    QStringList missing;
    QString current = QDir::cleanPath(folder);
    while (!QFileInfo(current).isDir()) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current) {
            return false;
        }
        current = parent;
    }
    for (const QString& path : missing) {
        const QByteArray name = QFile::encodeName(path);
        if (::mkdir(name.constData(), 0700) != 0) {
            if (errno != EEXIST || !QFileInfo(path).isDir()) {
                return false;
            }
            continue;
        }
        ::chmod(name.constData(), 0700);
    }
    return true;
}

// Writes the bytes to a temporary file beside `path` that is created readable by its owner only
// (mkstemp makes it with 0600), then moves it over `path`.
bool replaceFilePrivately(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    QByteArray pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                           + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0;
    qsizetype written = 0;
    while (ok && written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        ok = count > 0;
        written += ok ? count : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    ok = ok && ::rename(pattern.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(pattern.constData());
        return false;
    }
    return ::chmod(target.constData(), 0600) == 0;
}

// One accepted connection: collects the request head, hands it on once and answers it once.
class LoopbackConnection : public QObject {
public:
    LoopbackConnection(QTcpSocket* socket, std::chrono::milliseconds idleLimit,
                       std::function<void(const QString&, LoopbackReceiving::Respond)> onRequest)
        : m_socket(socket)
        , m_onRequest(std::move(onRequest))
    {
        m_socket->setParent(this);
        m_idle.setSingleShot(true);
        m_idle.setInterval(idleLimit);
        connect(&m_idle, &QTimer::timeout, this, [this] { close(); });
        connect(m_socket, &QTcpSocket::readyRead, this, [this] { readMore(); });
        connect(m_socket, &QTcpSocket::readChannelFinished, this, [this] { peerFinished(); });
        connect(m_socket, &QTcpSocket::disconnected, this, [this] {
            if (m_handedOn) {
                // The answer, if any, has gone out; nothing more to do with this connection.
                deleteLater();
            } else {
                close();
            }
        });
        m_idle.start();
        readMore();
    }

private:
    void readMore()
    {
        if (m_handedOn) {
            m_socket->readAll(); // further bytes of the same connection are not read
            return;
        }
        m_buffer += m_socket->read(LocalLoopback::kMaxRequestBytes - m_buffer.size());
        if (m_buffer.contains("\r\n\r\n") || m_buffer.size() >= LocalLoopback::kMaxRequestBytes) {
            handOn();
        }
    }

    void peerFinished()
    {
        if (!m_handedOn && !m_buffer.isEmpty()) {
            handOn();
        }
    }

    void handOn()
    {
        m_handedOn = true;
        m_idle.stop();
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(m_buffer);
        if (decoder.hasError()) {
            text.clear();
        }
        m_buffer.clear();
        QPointer<LoopbackConnection> self(this);
        auto onRequest = std::move(m_onRequest);
        onRequest(text, [self](const QString& html) {
            if (self) {
                self->respond(html);
            }
        });
    }

    void respond(const QString& html)
    {
        if (m_answered) {
            return;
        }
        m_answered = true;
        const QByteArray body = html.toUtf8();
        QByteArray message = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        m_socket->write(message);
        m_socket->disconnectFromHost(); // after the bytes have gone out
        if (m_socket->state() == QAbstractSocket::UnconnectedState) {
            deleteLater();
        }
    }

    void close()
    {
        m_idle.stop();
        m_socket->abort();
        deleteLater();
    }

    QTcpSocket* m_socket;
    QTimer m_idle;
    QByteArray m_buffer;
    std::function<void(const QString&, LoopbackReceiving::Respond)> m_onRequest;
    bool m_handedOn = false;
    bool m_answered = false;
};

} // namespace

LocalLoopback::LocalLoopback(std::chrono::milliseconds idleLimit)
    : m_idleLimit(idleLimit)
{
}

std::function<void()> LocalLoopback::listen(std::function<void(std::optional<quint16>)> onReady,
                                             std::function<void(const QString&, Respond)> onRequest)
{
    auto* server = new QTcpServer();
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        delete server;
        onReady(std::nullopt);
        return [] {};
    }
    const std::chrono::milliseconds idleLimit = m_idleLimit;
    QObject::connect(server, &QTcpServer::newConnection, server, [server, idleLimit, onRequest] {
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            socket->setParent(nullptr);
            new LoopbackConnection(socket, idleLimit, onRequest);
        }
    });
    QObject::connect(server, &QTcpServer::acceptError, server, [server, onReady](QAbstractSocket::SocketError) {
        if (server->isListening()) {
            return; // a single refused connection; the listener goes on
        }
        onReady(std::nullopt);
    });
    const quint16 port = server->serverPort();
    QMetaObject::invokeMethod(server, [onReady, port] { onReady(port); }, Qt::QueuedConnection);
    QPointer<QTcpServer> guard(server);
    return [guard] {
        if (guard) {
            guard->close();
            guard->deleteLater();
        }
    };
}

GeminiCredentialsFile::GeminiCredentialsFile(QString path)
    : m_path(std::move(path))
{
}

QString GeminiCredentialsFile::defaultPath()
{
    return userHomeFolder() + QStringLiteral("/.gemini/oauth_creds.json");
}

bool GeminiCredentialsFile::write(const QByteArray& bytes)
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!makeFoldersPrivately(folder)) {
        return false;
    }
    return replaceFilePrivately(m_path, bytes);
}

GoogleBrowserSignIn::GoogleBrowserSignIn(Services services, const Clock& clock, Scheduler& scheduler,
                                         std::chrono::milliseconds timeLimit, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_clock(&clock)
    , m_scheduler(&scheduler)
    , m_timeLimit(timeLimit)
{
}

GoogleBrowserSignIn::~GoogleBrowserSignIn()
{
    reset();
}

QStringList GoogleBrowserSignIn::scopes()
{
    const QString prefix = QStringLiteral("https://www.googleapis.com/auth/");
    return {prefix + QStringLiteral("cloud-platform"), prefix + QStringLiteral("userinfo.email"),
            prefix + QStringLiteral("userinfo.profile")};
}

QString GoogleBrowserSignIn::successPage()
{
    return QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>Brenlux</title>\n"
                          "<body style=\"font: 15px sans-serif; text-align: center; margin-top: 20vh\">\n"
                          "<h2>Signed in to Gemini</h2><p>You can close this tab and return to Brenlux.</p></body>");
}

QString GoogleBrowserSignIn::failurePage()
{
    return QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>Brenlux</title>\n"
                          "<body style=\"font: 15px sans-serif; text-align: center; margin-top: 20vh\">\n"
                          "<h2>Gemini wasn't signed in</h2><p>You can close this tab and try again from Brenlux.</p></body>");
}

bool GoogleBrowserSignIn::start(std::function<void(std::optional<CLISignInState>)> finished)
{
    const auto client = m_services.client ? m_services.client() : std::nullopt;
    if (!client) {
        return false;
    }
    reset();
    const qint64 attempt = m_attempt;
    m_finished = std::move(finished);
    m_client = *client;
    m_state = m_services.makeState ? m_services.makeState() : QString();
    m_redirect.clear();

    QPointer<GoogleBrowserSignIn> self(this);
    auto stop = m_services.loopback->listen(
        [self, attempt](std::optional<quint16> port) {
            if (self) {
                self->listenerReady(attempt, port);
            }
        },
        [self, attempt](const QString& request, LoopbackReceiving::Respond respond) {
            if (!self) {
                respond(failurePage());
                return;
            }
            self->requestArrived(attempt, request, respond);
        });
    if (m_attempt != attempt) {
        // The listener could not be made: the attempt has already ended.
        if (stop) {
            stop();
        }
        return true;
    }
    m_stop = std::move(stop);
    m_timeout = m_scheduler->schedule(m_timeLimit, [self, attempt] {
        if (self && self->m_attempt == attempt) {
            qCInfo(lcUsageHttp) << "Google sign-in ran out of time";
            self->finish(attempt, CLISignInState::failed);
        }
    });
    return true;
}

void GoogleBrowserSignIn::cancel()
{
    reset();
}

void GoogleBrowserSignIn::reset()
{
    ++m_attempt;
    m_finished = nullptr;
    if (auto stop = std::exchange(m_stop, nullptr)) {
        stop();
    }
    m_timeout.reset();
    m_exchangeScope.reset();
    m_client = {};
    m_state.clear();
    m_redirect.clear();
}

void GoogleBrowserSignIn::finish(qint64 attempt, std::optional<CLISignInState> result)
{
    if (attempt != m_attempt || !m_finished) {
        return;
    }
    auto handler = std::move(m_finished);
    reset();
    handler(result);
}

void GoogleBrowserSignIn::listenerReady(qint64 attempt, std::optional<quint16> port)
{
    if (attempt != m_attempt) {
        return;
    }
    if (!port) {
        qCInfo(lcUsageHttp) << "Google sign-in could not listen on the loopback address";
        finish(attempt, CLISignInState::failed);
        return;
    }
    m_redirect = QStringLiteral("http://127.0.0.1:%1/oauth2callback").arg(*port);
    if (m_services.openURL) {
        m_services.openURL(authorizationURL(m_services.authorizationEndpoint, m_client, m_redirect, m_state));
    }
}

QUrl GoogleBrowserSignIn::authorizationURL(const QUrl& endpoint, const GeminiOAuthClient& client,
                                           const QString& redirect, const QString& state)
{
    QString query;
    const auto add = [&](const QString& name, const QString& value) {
        // Encoded here so that "&", "=", "+" and "#" inside a value can never end it.
        query += (query.isEmpty() ? QString() : QStringLiteral("&")) + name + QLatin1Char('=')
            + QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    add(QStringLiteral("client_id"), client.id);
    add(QStringLiteral("redirect_uri"), redirect);
    add(QStringLiteral("response_type"), QStringLiteral("code"));
    add(QStringLiteral("scope"), scopes().join(QLatin1Char(' ')));
    add(QStringLiteral("access_type"), QStringLiteral("offline"));
    add(QStringLiteral("prompt"), QStringLiteral("consent"));
    add(QStringLiteral("state"), state);
    QUrl url = endpoint;
    url.setQuery(query);
    return url;
}

GoogleBrowserSignIn::Callback GoogleBrowserSignIn::readCallback(const QString& request, const QString& state)
{
    const qsizetype end = request.indexOf(QLatin1StringView("\r\n"));
    const QString line = end < 0 ? request : request.left(end);
    const QStringList pieces = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (pieces.size() < 2 || pieces[0] != QLatin1StringView("GET")) {
        return Ignored {};
    }
    const QUrl url(QStringLiteral("http://127.0.0.1") + pieces[1], QUrl::StrictMode);
    if (!url.isValid() || url.path() != QLatin1StringView("/oauth2callback")) {
        return Ignored {};
    }
    std::optional<QString> code;
    std::optional<QString> sentState;
    for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (name == QLatin1StringView("state") && !sentState) {
            sentState = value;
        } else if (name == QLatin1StringView("code") && !code) {
            code = value;
        }
    }
    // The state must match exactly; an empty expected state matches nothing.
    if (!sentState || state.isEmpty() || *sentState != state) {
        return Ignored {};
    }
    if (!code || code->isEmpty()) {
        return Refused {};
    }
    return *code;
}

UsageHttpRequest GoogleBrowserSignIn::tokenRequest(const QUrl& endpoint, const QString& code,
                                                   const GeminiOAuthClient& client, const QString& redirect)
{
    UsageHttpRequest request;
    request.method = QByteArrayLiteral("POST");
    request.url = endpoint;
    request.timeout = std::chrono::seconds(60);
    request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded")});
    request.body = oauthFormBody({{QStringLiteral("code"), code},
                                  {QStringLiteral("client_id"), client.id},
                                  {QStringLiteral("client_secret"), client.secret},
                                  {QStringLiteral("redirect_uri"), redirect},
                                  {QStringLiteral("grant_type"), QStringLiteral("authorization_code")}});
    return request;
}

std::optional<QByteArray> GoogleBrowserSignIn::credentialsFileData(const QByteArray& body, const QDateTime& now)
{
    const auto root = cliJSONObject(body);
    if (!root) {
        return std::nullopt;
    }
    const QJsonValue access = root->value(QLatin1StringView("access_token"));
    const QJsonValue refresh = root->value(QLatin1StringView("refresh_token"));
    if (!access.isString() || access.toString().isEmpty() || !refresh.isString() || refresh.toString().isEmpty()) {
        return std::nullopt;
    }
    const double expiresIn = cliNumber(root->value(QLatin1StringView("expires_in"))).value_or(3600);
    const double expiry = std::trunc((static_cast<double>(now.toMSecsSinceEpoch()) / 1000.0 + expiresIn) * 1000.0);
    // An expiry that no 64-bit millisecond count (or no date) can hold is no answer.
    if (!std::isfinite(expiry) || std::fabs(expiry) > 8.64e15) {
        return std::nullopt;
    }
    QJsonObject file;
    file.insert(QStringLiteral("access_token"), access.toString());
    file.insert(QStringLiteral("refresh_token"), refresh.toString());
    const QJsonValue type = root->value(QLatin1StringView("token_type"));
    file.insert(QStringLiteral("token_type"), type.isString() ? type.toString() : QStringLiteral("Bearer"));
    file.insert(QStringLiteral("expiry_date"), static_cast<qint64>(expiry));
    for (const char* name : {"scope", "id_token"}) {
        const QJsonValue value = root->value(QLatin1StringView(name));
        if (value.isString()) {
            file.insert(QLatin1StringView(name), value.toString());
        }
    }
    return QJsonDocument(file).toJson(QJsonDocument::Indented);
}

void GoogleBrowserSignIn::requestArrived(qint64 attempt, const QString& request,
                                         const LoopbackReceiving::Respond& respond)
{
    if (attempt != m_attempt) {
        respond(failurePage());
        return;
    }
    const Callback callback = readCallback(request, m_state);
    if (std::holds_alternative<Ignored>(callback)) {
        respond(failurePage());
        return;
    }
    if (std::holds_alternative<Refused>(callback)) {
        qCInfo(lcUsageHttp) << "Google sign-in was declined in the browser";
        respond(failurePage());
        finish(attempt, CLISignInState::failed);
        return;
    }
    const auto exchange = [](QPointer<GoogleBrowserSignIn> self, qint64 attempt, std::shared_ptr<CLIUsageHTTP> http,
                             UsageHttpRequest request, LoopbackReceiving::Respond respond) -> QCoro::Task<> {
        const CLIHTTPResult result = co_await http->send(std::move(request));
        if (!self || self->m_attempt != attempt) {
            respond(failurePage());
            co_return;
        }
        if (result.kind != CLIHTTPResult::Kind::body) {
            qCInfo(lcUsageHttp) << "Google sign-in: the token endpoint did not answer with tokens";
            respond(failurePage());
            self->finish(attempt, CLISignInState::failed);
            co_return;
        }
        const auto data = credentialsFileData(result.body, self->m_clock->now());
        if (!data) {
            qCInfo(lcUsageHttp) << "Google sign-in: the token answer lacked the tokens";
            respond(failurePage());
            self->finish(attempt, CLISignInState::failed);
            co_return;
        }
        if (!self->m_services.writer->write(*data)) {
            qCWarning(lcUsageHttp) << "Google sign-in: the Gemini credentials file could not be written";
            respond(failurePage());
            self->finish(attempt, CLISignInState::failed);
            co_return;
        }
        respond(successPage());
        self->finish(attempt, std::nullopt);
    };
    UsageHttpRequest exchangeRequest =
        tokenRequest(m_services.tokenEndpoint, std::get<QString>(callback), m_client, m_redirect);
    // A cancelled or restarted attempt ends its exchange at once instead of at the time limit.
    if (!m_exchangeScope) {
        m_exchangeScope = std::make_unique<QObject>();
    }
    exchangeRequest.abandonedWith = m_exchangeScope.get();
    exchange(this, attempt, m_services.http, std::move(exchangeRequest), respond);
}

} // namespace brenlux
