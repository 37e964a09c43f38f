#pragma once

#include "services/ArtworkFetching.h"
#include "services/PlayerRecords.h"

#include <QBuffer>
#include <QImage>
#include <QString>
#include <QStringList>

#include <deque>
#include <map>

namespace brenlux::test {

// A small PNG file's bytes.
inline QByteArray pngBytes(QColor colour = Qt::blue, QSize size = QSize(3, 3))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    image.save(&buffer, "PNG");
    return bytes;
}

// A player control that answers at once, from a queue of results (else `sent`), and records calls.
class FakePlayerControl final : public PlayerControlling {
public:
    QCoro::Task<PlayerControlResult> send(PlayerCommand command, MusicPlayer player) override
    {
        calls << QStringLiteral("send %1 %2").arg(playerCommandName(command), musicPlayerRawValue(player));
        co_return next();
    }
    QCoro::Task<PlayerControlResult> seek(double seconds, MusicPlayer player) override
    {
        calls << QStringLiteral("seek %1 %2").arg(seconds).arg(musicPlayerRawValue(player));
        co_return next();
    }

    std::deque<PlayerControlResult> results;
    QStringList calls;

private:
    PlayerControlResult next()
    {
        if (results.empty()) {
            return PlayerControlResult::sent();
        }
        const PlayerControlResult result = results.front();
        results.pop_front();
        return result;
    }
};

// A fetcher that answers at once with the image set for a key (else none) and counts requests.
class FakeArtworkFetcher final : public ArtworkFetching {
public:
    QCoro::Task<std::optional<ArtworkImage>> artwork(PlayerReport report) override
    {
        const QString key = artworkKey(report);
        requested << key;
        if (const auto found = images.find(key); found != images.end()) {
            co_return makeArtworkImage(key, found->second);
        }
        co_return std::nullopt;
    }

    std::map<QString, QImage> images;
    QStringList requested;
};

} // namespace brenlux::test
