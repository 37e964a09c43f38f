#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace brenlux {

// Follows Spotify's MPRIS name and posts its playback as the player's own notifications do:
// "Player State" ("Playing", "Paused", "Stopped"), "Name", "Artist", "Duration" (ms),
// "Playback Position" (s) and "Track ID" ("spotify:track:ID"). Only signals from the name's
// current owner count; when the owner leaves, "Stopped" is posted.
class MprisSpotifyWatcher final : public QObject {
    Q_OBJECT

public:
    using Post = std::function<void(const QVariantMap&)>;

    explicit MprisSpotifyWatcher(Post post, QDBusConnection bus = QDBusConnection::sessionBus(),
                                 QObject* parent = nullptr);
    ~MprisSpotifyWatcher() override;

    // Subscribes and reads the current owner, if any.
    void start();

    // The notification values for a player's properties (status, metadata, position in µs).
    static QVariantMap userInfo(const QString& status, const QVariantMap& metadata, std::optional<qint64> position);

private slots:
    void onNameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated,
                             const QDBusMessage& message);
    void onSeeked(qlonglong position, const QDBusMessage& message);

private:
    void follow(const QString& owner);
    void readAll();
    void readPosition();
    void post();

    QDBusConnection m_bus;
    Post m_post;
    QString m_owner;
    QString m_status;
    QVariantMap m_metadata;
    std::optional<qint64> m_position;
};

} // namespace brenlux
