#pragma once

#include <QString>

namespace brenlux::nowplaying {

inline const QString kMprisPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
inline const QString kMprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
inline const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
inline const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
inline const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// The name the streaming process owns, so that commands reach the player it shows.
inline const QString kServiceName = QStringLiteral("com.dorvalmenkite.brenlux.NowPlaying");
inline const QString kServicePath = QStringLiteral("/com/dorvalmenkite/brenlux/NowPlaying");

// Exit statuses of the command modes.
enum Exit : int {
    exitSent = 0,
    exitUsage = 2,
    exitNoPlayer = 3,
    exitCannotControl = 4,
    exitCannotSeek = 5,
    exitBusError = 6,
    exitNoBus = 7,
};

// True for the MPRIS names this helper follows: every player but Spotify's (the app watches that one).
inline bool isFollowedPlayer(const QString& name)
{
    if (!name.startsWith(kMprisPrefix)) {
        return false;
    }
    const QString rest = name.mid(kMprisPrefix.size());
    return !rest.isEmpty() && rest != QLatin1String("spotify") && !rest.startsWith(QLatin1String("spotify."));
}

// The player's identity when it names no desktop entry: the name less the prefix and ".instance…".
inline QString identityFromName(const QString& name)
{
    QString rest = name.mid(kMprisPrefix.size());
    const qsizetype instance = rest.indexOf(QLatin1String(".instance"));
    return instance >= 0 ? rest.left(instance) : rest;
}

} // namespace brenlux::nowplaying
