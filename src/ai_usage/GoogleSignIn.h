#pragma once

#include "ai_usage/CLISignIn.h"
#include "ai_usage/CLIUsage.h"
#include "ai_usage/GeminiOAuthClient.h"
#include "core/Subscription.h"

#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace brenlux {

class Clock;
class Scheduler;

// Listens for HTTP requests on the loopback address. `onReady` gets the port once listening (none
// when the listener could not be made or failed); `onRequest` gets each request's text and the
// operation that answers it with an HTML page. The returned operation stops listening; requests
// already accepted may still be answered.
class LoopbackReceiving {
public:
    using Respond = std::function<void(const QString& html)>;
    virtual ~LoopbackReceiving() = default;
    virtual std::function<void()> listen(std::function<void(std::optional<quint16>)> onReady,
                                         std::function<void(const QString& request, Respond respond)> onRequest) = 0;
};

// A TCP listener on 127.0.0.1 with a port the system picks. Each connection's request head is
// collected across reads (up to 16,384 bytes) and handed on once; a connection that sends no whole
// request within `idleLimit` is closed. Answers are "200 OK" HTML pages that close the connection.
class LocalLoopback final : public LoopbackReceiving {
public:
    static constexpr qint64 kMaxRequestBytes = 16'384;

    explicit LocalLoopback(std::chrono::milliseconds idleLimit = std::chrono::seconds(10));
    std::function<void()> listen(std::function<void(std::optional<quint16>)> onReady,
                                 std::function<void(const QString&, Respond)> onRequest) override;

private:
    std::chrono::milliseconds m_idleLimit;
};

// Stores the Gemini tool's credentials file.
class GeminiCredentialsWriting {
public:
    virtual ~GeminiCredentialsWriting() = default;
    virtual bool write(const QByteArray& bytes) = 0;
};

// Writes the file readable by its owner only from its first byte: a new folder gets 0700, the
// bytes go to a temporary file made with 0600 beside it, which then replaces the file.
class GeminiCredentialsFile final : public GeminiCredentialsWriting {
public:
    explicit GeminiCredentialsFile(QString path = defaultPath());
    // ".gemini/oauth_creds.json" in the user's home folder.
    static QString defaultPath();

    bool write(const QByteArray& bytes) override;
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// The Gemini sign-in done by the app: a one-shot listener on the loopback address, Google's
// authorization page in the browser, the code exchanged for tokens with the installed tool's own
// OAuth client, and the tool's credentials file written in its own format. Every attempt has a
// number; handlers, timers and exchanges of an attempt that has ended change nothing.
class GoogleBrowserSignIn final : public QObject, public BrowserSignIn {
    Q_OBJECT

public:
    struct Services {
        std::function<std::optional<GeminiOAuthClient>()> client;
        std::shared_ptr<LoopbackReceiving> loopback;
        std::shared_ptr<CLIUsageHTTP> http;
        std::shared_ptr<GeminiCredentialsWriting> writer;
        std::function<void(const QUrl&)> openURL;
        std::function<QString()> makeState; // a new random state text per attempt
        QUrl authorizationEndpoint = googleAuthorizationEndpoint();
        QUrl tokenEndpoint = googleTokenEndpoint();
    };

    static constexpr std::chrono::seconds kTimeLimit {300};

    GoogleBrowserSignIn(Services services, const Clock& clock, Scheduler& scheduler,
                        std::chrono::milliseconds timeLimit = kTimeLimit, QObject* parent = nullptr);
    ~GoogleBrowserSignIn() override;

    bool start(std::function<void(std::optional<CLISignInState>)> finished) override;
    void cancel() override;

    qint64 attempt() const { return m_attempt; }

    // What a request to the loopback listener means for the attempt with `state`.
    struct Ignored {
        bool operator==(const Ignored&) const = default;
    };
    struct Refused {
        bool operator==(const Refused&) const = default;
    };
    using Callback = std::variant<Ignored, Refused, QString>; // QString: the authorization code
    static Callback readCallback(const QString& request, const QString& state);

    static QUrl authorizationURL(const QUrl& endpoint, const GeminiOAuthClient& client, const QString& redirect,
                                 const QString& state);
    static UsageHttpRequest tokenRequest(const QUrl& endpoint, const QString& code, const GeminiOAuthClient& client,
                                         const QString& redirect);
    // The credentials file's bytes from a token answer; none when the answer does not qualify.
    static std::optional<QByteArray> credentialsFileData(const QByteArray& body, const QDateTime& now);

    static QString successPage();
    static QString failurePage();
    static QStringList scopes();

private:
    void reset();
    void finish(qint64 attempt, std::optional<CLISignInState> result);
    void listenerReady(qint64 attempt, std::optional<quint16> port);
    void requestArrived(qint64 attempt, const QString& request, const LoopbackReceiving::Respond& respond);

    Services m_services;
    const Clock* m_clock;
    Scheduler* m_scheduler;
    std::chrono::milliseconds m_timeLimit;
    std::function<void()> m_stop;
    Subscription m_timeout;
    qint64 m_attempt = 0;
    std::function<void(std::optional<CLISignInState>)> m_finished;
    // The current attempt's values.
    GeminiOAuthClient m_client;
    QString m_state;
    QString m_redirect;
    // Its end abandons the attempt's token exchange.
    std::unique_ptr<QObject> m_exchangeScope;
};

} // namespace brenlux
