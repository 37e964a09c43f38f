#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <deque>
#include <functional>

class QTcpSocket;

namespace brenlux::test {

// A small HTTP/1.1 server on 127.0.0.1 for tests of HTTP clients. It records every request
// (request line, header fields in the order sent, body) and answers from a queue of scripted
// responses, then from the handler. Runs on the thread that made it; answers while the test
// pumps the event loop. Each answer closes its connection.
class LoopbackHttpServer : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QByteArray target; // path and query as sent
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        // The first value of a header field (names compare without case); empty when absent.
        QByteArray header(const QByteArray& name) const;
        bool hasHeader(const QByteArray& name) const;
        // The names of the header fields in the order they came.
        QList<QByteArray> headerNames() const;
        QByteArray path() const { return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')); }
    };

    struct Response {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Waits this long before answering.
        std::chrono::milliseconds delay {0};
        // Never answers (the connection stays open).
        bool silent = false;
        // Sends no Content-Length; the body ends when the connection closes.
        bool closeDelimited = false;
        // After the header, sends bytes without end until the client goes away.
        bool endless = false;

        static Response json(QByteArray body, int status = 200);
        static Response redirect(const QByteArray& location, int status = 302);
    };

    using Handler = std::function<Response(const Request&)>;

    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    quint16 port() const;
    // Stops listening; later connections are refused.
    void close() { m_server.close(); }
    // "http://127.0.0.1:<port>" followed by `path`.
    QUrl url(const QString& path = QString()) const;
    QUrl origin() const { return url(); }

    // Answers the next request with `response`; queued answers go first, in order.
    void enqueue(Response response);
    // Answers requests when the queue is empty (default: 404).
    void setHandler(Handler handler);

    const QList<Request>& requests() const { return m_requests; }
    int requestCount() const { return static_cast<int>(m_requests.size()); }

signals:
    void requestReceived();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Response& response);

    QTcpServer m_server;
    std::deque<Response> m_queue;
    Handler m_handler;
    QList<Request> m_requests;
};

} // namespace brenlux::test
