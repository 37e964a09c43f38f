#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace brenlux {

struct PlayerReport;

// A track's cover: the image, the key of the track it belongs to and how bright it is.
// Two covers are the same cover when their keys are equal, whatever the image holds.
struct ArtworkImage {
    QString key;
    QImage image;
    // Mean relative luminance (0 black, 1 white) of the cover as the media card shows it, at 80 %
    // opacity over its dark backdrop.
    double brightness = 0;

    bool operator==(const ArtworkImage& other) const { return key == other.key; }
};

// A cover with its brightness measured (`coverBrightness`; a cover that cannot be drawn counts
// as the bare backdrop).
ArtworkImage makeArtworkImage(QString key, QImage image);

// The track key of a report: player, track id, title and artist joined by "|"
// ("music||Song|Band" for a report without a track id).
QString artworkKey(const PlayerReport& report);

// The cover drawn at 80 % opacity over the card's grey (44/255) into 8 × 8 pixels, then the mean
// of the pixels' relative luminance (sRGB linearised, BT.709 weights). None for a null image.
std::optional<double> coverBrightness(const QImage& image);

} // namespace brenlux
