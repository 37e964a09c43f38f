#include "FakeMprisPlayer.h"

#include <QDBusMetaType>
#include <QTimer>

namespace brenlux::test {

namespace {

const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
int connections = 0;

} // namespace

FakeMprisRoot::FakeMprisRoot(FakeMprisPlayer* player)
    : QDBusAbstractAdaptor(player)
    , m_player(player)
{
}

QString FakeMprisRoot::identity() const
{
    return QStringLiteral("Fake player");
}

QString FakeMprisRoot::desktopEntry() const
{
    return m_player->desktopEntry;
}

FakeMprisPlayerInterface::FakeMprisPlayerInterface(FakeMprisPlayer* player)
    : QDBusAbstractAdaptor(player)
    , m_player(player)
{
}

QString FakeMprisPlayerInterface::playbackStatus() const
{
    return m_player->status;
}

QVariantMap FakeMprisPlayerInterface::metadata() const
{
    return m_player->metadata;
}

qlonglong FakeMprisPlayerInterface::position() const
{
    return m_player->position;
}

bool FakeMprisPlayerInterface::canControl() const
{
    return m_player->canControl;
}

bool FakeMprisPlayerInterface::canSeek() const
{
    return m_player->canSeek;
}

void FakeMprisPlayerInterface::PlayPause(const QDBusMessage& message)
{
    m_player->record(QStringLiteral("PlayPause"), message);
}

void FakeMprisPlayerInterface::Next(const QDBusMessage& message)
{
    m_player->record(QStringLiteral("Next"), message);
}

void FakeMprisPlayerInterface::Previous(const QDBusMessage& message)
{
    m_player->record(QStringLiteral("Previous"), message);
}

void FakeMprisPlayerInterface::SetPosition(const QDBusObjectPath& track, qlonglong position, const QDBusMessage& message)
{
    m_player->record(QStringLiteral("SetPosition %1 %2").arg(track.path()).arg(position), message);
}

void FakeMprisPlayerInterface::Seek(qlonglong offset, const QDBusMessage& message)
{
    m_player->record(QStringLiteral("Seek %1").arg(offset), message);
}

FakeMprisPlayer::FakeMprisPlayer(const QString& address, const QString& busName, QString entry)
    : desktopEntry(std::move(entry))
    , m_connectionName(QStringLiteral("fake-mpris-%1").arg(++connections))
    , m_connection(QDBusConnection::connectToBus(address, m_connectionName))
{
    new FakeMprisRoot(this);
    m_player = new FakeMprisPlayerInterface(this);
    m_registered = m_connection.registerObject(kPath, this, QDBusConnection::ExportAdaptors)
        && m_connection.registerService(busName);
}

FakeMprisPlayer::~FakeMprisPlayer()
{
    vanish();
}

void FakeMprisPlayer::vanish()
{
    if (m_connection.isConnected()) {
        m_connection.unregisterObject(kPath);
        // The connection closes with its last reference.
        m_connection = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(m_connectionName);
    }
}

void FakeMprisPlayer::record(const QString& call, const QDBusMessage& message)
{
    calls << call;
    if (vanishOnCommand) {
        message.setDelayedReply(true);
        // Leaves once the call has been taken, without answering it.
        QTimer::singleShot(0, this, [this] { vanish(); });
    } else if (silent) {
        message.setDelayedReply(true);
    } else if (!errorName.isEmpty()) {
        message.setDelayedReply(true);
        m_connection.send(message.createErrorReply(errorName, QStringLiteral("refused")));
    }
}

void FakeMprisPlayer::announce(const QVariantMap& changed)
{
    sendPropertiesChanged(m_connection, changed);
}

void FakeMprisPlayer::setStatus(const QString& value)
{
    status = value;
    announce({{QStringLiteral("PlaybackStatus"), value}});
}

void FakeMprisPlayer::setMetadata(const QVariantMap& value)
{
    metadata = value;
    announce({{QStringLiteral("Metadata"), value}});
}

void FakeMprisPlayer::setPosition(qlonglong micros, bool announceSeek)
{
    position = micros;
    if (announceSeek) {
        emit m_player->Seeked(micros);
    }
}

QVariantMap trackMetadata(const QString& title, const QStringList& artists, qlonglong lengthMicros,
                          const QString& trackPath)
{
    return {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackPath))},
            {QStringLiteral("xesam:title"), title},
            {QStringLiteral("xesam:artist"), artists},
            {QStringLiteral("mpris:length"), lengthMicros}};
}

void sendPropertiesChanged(QDBusConnection& connection, const QVariantMap& changed)
{
    QDBusMessage signal = QDBusMessage::createSignal(kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << kPlayerInterface << changed << QStringList();
    connection.send(signal);
}

} // namespace brenlux::test
