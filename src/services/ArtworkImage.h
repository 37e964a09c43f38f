#pragma once

#include <QImage>
#include <QString>

namespace brenlux {

// A track's cover: the image, the key of the track it belongs to and how bright it is.
// Two covers are the same cover when their keys are equal, whatever the image holds.
struct ArtworkImage {
    QString key;
    QImage image;
    double brightness = 0;

    bool operator==(const ArtworkImage& other) const { return key == other.key; }
};

} // namespace brenlux
