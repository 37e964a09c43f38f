#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <map>
#include <memory>

namespace brenlux {
class UsageHttpClient;
}

namespace brenlux::nowplaying {

// Follows every MPRIS player on the session bus but Spotify's and writes the state of the one it
// shows as JSON lines: a full payload first, then changes, at most one line per debounce period.
// Signals count only when they come from the current owner of a player's name. Owns the
// command service, so that commands reach the player shown.
class NowPlayingStream final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.dorvalmenkite.brenlux.NowPlaying")

public:
    NowPlayingStream(QDBusConnection bus, int debounceMs, QObject* parent = nullptr);
    ~NowPlayingStream() override;

    // Lists the players, subscribes and takes the command name. False without a bus.
    bool start();

public slots:
    // The command service: the Exit statuses of the command modes.
    int Send(int command);
    int Seek(qlonglong micros);

private slots:
    void onNameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated,
                             const QDBusMessage& message);
    void onSeeked(qlonglong position, const QDBusMessage& message);

private:
    struct Player {
        QString owner;
        QString desktopEntry;
        QString status;
        QVariantMap metadata;
        std::optional<qint64> position;
        QDateTime positionTakenAt;
        quint64 changedOrder = 0;
        quint64 playingOrder = 0;
        // The cover of `artUrl`, once read.
        QString artUrl;
        QByteArray art;
    };

    void addPlayer(const QString& name, const QString& owner);
    void readAll(const QString& name);
    void readPosition(const QString& name);
    void applyPlayerProperties(Player& player, const QString& name, const QVariantMap& changed);
    void readArtwork(const QString& name, Player& player);
    Player* playerByOwner(const QString& owner, QString* name = nullptr);
    QString shownName() const;
    QJsonObject payload() const;
    void schedule();
    void emitLine();

    QDBusConnection m_bus;
    std::map<QString, Player> m_players; // by well-known name
    quint64 m_order = 0;
    QTimer m_debounce;
    bool m_sentFull = false;
    QJsonObject m_lastPayload;
    std::unique_ptr<UsageHttpClient> m_http;
};

} // namespace brenlux::nowplaying
