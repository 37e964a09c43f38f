#include "XsmpTestManager.h"

#include <QSocketNotifier>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <cstdlib>
#include <cstring>

namespace brenlux::test {

namespace {

bool isLocal(const char* networkId)
{
    return networkId != nullptr && std::strncmp(networkId, "local/", 6) == 0;
}

Bool allowLocalHosts(char* hostName)
{
    return isLocal(hostName) ? True : False;
}

// libICE's default answer to a broken connection ends the process; a client that dies is
// handled where its connection is processed instead.
void ignoreIoError(IceConn) {}

} // namespace

// libSM's manager callbacks, one set for every client; the manager data is the client record.
struct XsmpCallbacks {
    using Client = XsmpTestManager::Client;

    static Client& client(SmPointer data) { return *static_cast<Client*>(data); }

    static Status registerClient(SmsConn connection, SmPointer data, char* previousId)
    {
        std::free(previousId);
        Client& c = client(data);
        char* generated = SmsGenerateClientID(connection);
        c.id = generated != nullptr ? QString::fromLatin1(generated)
                                    : QStringLiteral("1test%1").arg(reinterpret_cast<quintptr>(connection));
        std::free(generated);
        c.registered = SmsRegisterClientReply(connection, c.id.toLatin1().data()) != 0;
        return c.registered ? 1 : 0;
    }

    static void interactRequest(SmsConn connection, SmPointer data, int)
    {
        ++client(data).interactRequests;
        SmsInteract(connection); // let the client go on; the request alone is what tests look at
    }

    static void interactDone(SmsConn, SmPointer data, Bool cancelShutdown)
    {
        if (cancelShutdown) {
            ++client(data).cancelledShutdowns;
        }
    }

    static void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
    static void phase2Request(SmsConn connection, SmPointer) { SmsSaveYourselfPhase2(connection); }

    static void saveYourselfDone(SmsConn, SmPointer data, Bool success) { client(data).savesDone << (success != 0); }

    static void closeConnection(SmsConn connection, SmPointer data, int count, char** reasons)
    {
        SmFreeReasons(count, reasons);
        Client& c = client(data);
        c.closed = true;
        IceConn ice = SmsGetIceConnection(connection);
        SmsCleanUp(connection);
        c.connection = nullptr;
        XsmpTestManager::instance().close(ice);
    }

    static void setProperties(SmsConn, SmPointer data, int count, SmProp** properties)
    {
        Client& c = client(data);
        for (int i = 0; i < count; ++i) {
            QList<QByteArray> values;
            for (int v = 0; v < properties[i]->num_vals; ++v) {
                values << QByteArray(static_cast<const char*>(properties[i]->vals[v].value), properties[i]->vals[v].length);
            }
            c.properties.insert(QByteArray(properties[i]->name), values);
            SmFreeProperty(properties[i]);
        }
        std::free(properties);
    }

    static void deleteProperties(SmsConn, SmPointer data, int count, char** names)
    {
        for (int i = 0; i < count; ++i) {
            client(data).properties.remove(QByteArray(names[i]));
            std::free(names[i]);
        }
        std::free(names);
    }

    static void getProperties(SmsConn connection, SmPointer) { SmsReturnProperties(connection, 0, nullptr); }

    static Status newClient(SmsConn connection, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**)
    {
        XsmpTestManager& manager = XsmpTestManager::instance();
        auto record = std::make_unique<Client>();
        record->connection = connection;
        record->ice = SmsGetIceConnection(connection);
        Client* c = record.get();
        manager.m_clients.push_back(std::move(record));

        std::memset(callbacks, 0, sizeof *callbacks);
        callbacks->register_client = {&registerClient, c};
        callbacks->interact_request = {&interactRequest, c};
        callbacks->interact_done = {&interactDone, c};
        callbacks->save_yourself_request = {&saveYourselfRequest, c};
        callbacks->save_yourself_phase2_request = {&phase2Request, c};
        callbacks->save_yourself_done = {&saveYourselfDone, c};
        callbacks->close_connection = {&closeConnection, c};
        callbacks->set_properties = {&setProperties, c};
        callbacks->delete_properties = {&deleteProperties, c};
        callbacks->get_properties = {&getProperties, c};
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
            | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
            | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
            | SmsGetPropertiesProcMask;
        return 1;
    }
};

XsmpTestManager& XsmpTestManager::instance()
{
    static XsmpTestManager manager;
    return manager;
}

XsmpTestManager::XsmpTestManager()
{
    listen();
}

XsmpTestManager::~XsmpTestManager()
{
    dropClients();
    if (m_listeners != nullptr) {
        IceFreeListenObjs(m_listenerCount, m_listeners);
    }
}

void XsmpTestManager::listen()
{
    IceSetIOErrorHandler(&ignoreIoError);
    char error[256] = {};
    if (!SmsInitialize("Brenlux tests", "1.0", &XsmpCallbacks::newClient, nullptr, &allowLocalHosts, sizeof error, error)) {
        m_error = QStringLiteral("SmsInitialize: %1").arg(QString::fromLocal8Bit(error));
        return;
    }
    if (!IceListenForConnections(&m_listenerCount, &m_listeners, sizeof error, error)) {
        m_error = QStringLiteral("IceListenForConnections: %1").arg(QString::fromLocal8Bit(error));
        return;
    }
    QList<QByteArray> ids;
    for (int i = 0; i < m_listenerCount; ++i) {
        IceListenObj listener = m_listeners[i];
        char* id = IceGetListenConnectionString(listener);
        const bool local = isLocal(id);
        if (local) {
            ids << QByteArray(id);
        }
        std::free(id);
        // Other transports (TCP) stay refused: their peers never pass the host check.
        IceSetHostBasedAuthProc(listener, &allowLocalHosts);
        if (!local) {
            continue;
        }
        auto* notifier = new QSocketNotifier(IceGetListenConnectionNumber(listener), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, listener] { accept(listener); });
    }
    if (ids.isEmpty()) {
        m_error = QStringLiteral("no local ICE listener");
        return;
    }
    m_networkIds = ids.join(',');
}

void XsmpTestManager::accept(IceListenObj listener)
{
    IceAcceptStatus status = IceAcceptFailure;
    IceConn connection = IceAcceptConnection(listener, &status);
    if (connection != nullptr && status == IceAcceptSuccess) {
        watch(connection);
    }
}

void XsmpTestManager::watch(IceConn connection)
{
    auto* notifier = new QSocketNotifier(IceConnectionNumber(connection), QSocketNotifier::Read, this);
    m_notifiers.insert(connection, notifier);
    connect(notifier, &QSocketNotifier::activated, this, [this, connection] { process(connection); });
}

void XsmpTestManager::process(IceConn connection)
{
    if (!m_notifiers.contains(connection)) {
        return;
    }
    switch (IceProcessMessages(connection, nullptr, nullptr)) {
    case IceProcessMessagesSuccess:
        break;
    case IceProcessMessagesIOError:
        for (const auto& c : m_clients) {
            if (c->ice == connection && c->connection != nullptr) {
                c->closed = true;
                SmsCleanUp(c->connection);
                c->connection = nullptr;
            }
        }
        close(connection);
        break;
    case IceProcessMessagesConnectionClosed:
        // libICE has freed the connection already.
        if (QSocketNotifier* notifier = m_notifiers.take(connection)) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
        break;
    }
}

void XsmpTestManager::close(IceConn connection)
{
    QSocketNotifier* notifier = m_notifiers.take(connection);
    if (notifier == nullptr) {
        return;
    }
    notifier->setEnabled(false);
    notifier->deleteLater();
    for (const auto& c : m_clients) {
        if (c->ice == connection) {
            c->ice = nullptr;
        }
    }
    IceSetShutdownNegotiation(connection, False);
    IceCloseConnection(connection);
}

void XsmpTestManager::saveYourself(int saveType, bool shutdown, int interactStyle, bool fast)
{
    if (Client* c = client(); c != nullptr && c->connection != nullptr) {
        SmsSaveYourself(c->connection, saveType, shutdown ? True : False, interactStyle, fast ? True : False);
    }
}

void XsmpTestManager::shutdownCancelled()
{
    if (Client* c = client(); c != nullptr && c->connection != nullptr) {
        SmsShutdownCancelled(c->connection);
    }
}

void XsmpTestManager::saveComplete()
{
    if (Client* c = client(); c != nullptr && c->connection != nullptr) {
        SmsSaveComplete(c->connection);
    }
}

void XsmpTestManager::die()
{
    if (Client* c = client(); c != nullptr && c->connection != nullptr) {
        SmsDie(c->connection);
    }
}

void XsmpTestManager::dropClients()
{
    for (const auto& c : m_clients) {
        if (c->connection != nullptr) {
            SmsCleanUp(c->connection);
            c->connection = nullptr;
        }
        c->closed = true;
    }
    const QList<IceConn> open = m_notifiers.keys();
    for (IceConn connection : open) {
        close(connection);
    }
    m_clients.clear();
}

} // namespace brenlux::test
