#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace brenlux::test {

class FakeMprisPlayer;

class FakeMprisRoot final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)

public:
    explicit FakeMprisRoot(FakeMprisPlayer* player);
    QString identity() const;
    QString desktopEntry() const;

private:
    FakeMprisPlayer* m_player;
};

class FakeMprisPlayerInterface final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanControl READ canControl)
    Q_PROPERTY(bool CanSeek READ canSeek)

public:
    explicit FakeMprisPlayerInterface(FakeMprisPlayer* player);
    QString playbackStatus() const;
    QVariantMap metadata() const;
    qlonglong position() const;
    bool canControl() const;
    bool canSeek() const;

public slots:
    void PlayPause(const QDBusMessage& message);
    void Next(const QDBusMessage& message);
    void Previous(const QDBusMessage& message);
    void SetPosition(const QDBusObjectPath& track, qlonglong position, const QDBusMessage& message);
    void Seek(qlonglong offset, const QDBusMessage& message);

signals:
    void Seeked(qlonglong position);

private:
    FakeMprisPlayer* m_player;
};

// An MPRIS player on a test bus, served by the test's event loop. It records the calls it gets,
// and can stay silent (never answer) or leave the bus when a command arrives.
class FakeMprisPlayer final : public QObject {
    Q_OBJECT

public:
    // Connects to `address` under its own connection and takes `busName`.
    FakeMprisPlayer(const QString& address, const QString& busName, QString desktopEntry = {});
    ~FakeMprisPlayer() override;

    bool isRegistered() const { return m_registered; }
    QDBusConnection& connection() { return m_connection; }
    // Leaves the bus (the name goes with it).
    void vanish();

    // Each setter announces the change with PropertiesChanged.
    void setStatus(const QString& status);
    void setMetadata(const QVariantMap& metadata);
    void setPosition(qlonglong micros, bool announceSeek);

    QString status = QStringLiteral("Stopped");
    QVariantMap metadata;
    qlonglong position = 0;
    bool canControl = true;
    bool canSeek = true;
    QString desktopEntry;
    bool silent = false;        // commands are never answered
    bool vanishOnCommand = false;
    QString errorName;          // commands are answered with this error
    QStringList calls;

    void record(const QString& call, const QDBusMessage& message);

private:
    void announce(const QVariantMap& changed);

    QString m_connectionName;
    QDBusConnection m_connection;
    FakeMprisPlayerInterface* m_player = nullptr;
    bool m_registered = false;
};

// A metadata map as players send it.
QVariantMap trackMetadata(const QString& title, const QStringList& artists, qlonglong lengthMicros,
                          const QString& trackPath = QStringLiteral("/org/example/track/1"));

// Sends PropertiesChanged for the player interface from `connection` (which may own nothing).
void sendPropertiesChanged(QDBusConnection& connection, const QVariantMap& changed);

} // namespace brenlux::test
