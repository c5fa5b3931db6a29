#pragma once

// The picture a file shows at a given time, found the plain way: decode
// every frame from the start and keep the last one that begins at or before
// that time. Times count from the file's start time, as the player's do.

#include <QImage>
#include <string>

namespace media_test {

QImage ReferencePicture(const std::string& path, double seconds);

// Share of pixels whose colour differs by more than `tolerance` in any
// channel (0..1); 1 when the sizes differ.
double DifferentPixels(const QImage& a, const QImage& b, int tolerance = 24);

}  // namespace media_test
