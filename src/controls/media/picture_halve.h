#pragma once

// Halving a picture by averaging each 2 x 2 block of pixels, plane by plane.
//
// swscale's cost grows with the pixels it reads: fitting a 1920x1080 frame
// into a window's picture area costs it about twice what the same fit from a
// quarter of the pixels does. Where a frame is at least twice as wide and
// twice as high as the picture drawn from it, an exact box average to half
// size first loses nothing the fit keeps (its area filter averages those
// pixels together anyway) and costs a fraction of what it saves.

extern "C" {
#include <libavutil/frame.h>
}

namespace media {

// Whether HalvePicture takes frames of this pixel format (8-bit planar YUV).
bool CanHalve(int format);

// Writes `frame` at half its width and height (rounded down, at least 1)
// into `half`, which it (re)allocates with FFmpeg's alignment and padding
// when its size or format differs. False when it cannot.
bool HalvePicture(const AVFrame* frame, AVFrame* half);

}  // namespace media
