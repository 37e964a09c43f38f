#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QSocketNotifier;
struct _IceConn;
struct _IceListenObj;
struct _SmsConn;

namespace brenlux::test {

// A small X session manager for tests, built on libSM's manager side: it listens on local ICE
// sockets only, accepts clients without authentication (local connections only), registers
// them and records what they answer. SESSION_MANAGER for a client is networkIds().
// libSM's manager side can be set up once per process, so there is one manager: instance().
class XsmpTestManager : public QObject {
    Q_OBJECT
public:
    // One connected client, as the manager saw it.
    struct Client {
        _SmsConn* connection = nullptr;
        _IceConn* ice = nullptr;
        QString id;
        bool registered = false;
        bool closed = false;
        QList<bool> savesDone; // the success flag of every SaveYourselfDone, in order
        int interactRequests = 0;
        int cancelledShutdowns = 0; // InteractDone with cancel-shutdown set
        QHash<QByteArray, QList<QByteArray>> properties;
    };

    static XsmpTestManager& instance();
    ~XsmpTestManager() override;

    bool isListening() const { return !m_networkIds.isEmpty(); }
    QString errorText() const { return m_error; }
    QByteArray networkIds() const { return m_networkIds; }

    // The most recent client; none before one connects.
    Client* client() { return m_clients.empty() ? nullptr : m_clients.back().get(); }

    // Messages to the most recent client.
    void saveYourself(int saveType, bool shutdown, int interactStyle, bool fast = false);
    void shutdownCancelled();
    void saveComplete();
    void die();

    // Closes every client connection (between tests).
    void dropClients();

private:
    XsmpTestManager();
    void listen();
    void accept(_IceListenObj* listener);
    void watch(_IceConn* connection);
    void process(_IceConn* connection);
    void close(_IceConn* connection);

    friend struct XsmpCallbacks;

    QString m_error;
    QByteArray m_networkIds;
    int m_listenerCount = 0;
    _IceListenObj** m_listeners = nullptr;
    QHash<_IceConn*, QSocketNotifier*> m_notifiers;
    std::vector<std::unique_ptr<Client>> m_clients;
};

} // namespace brenlux::test
