#pragma once

// Pictures as the engine hands them out: a decoded frame prepared once, in
// one swscale pass, at the size it is drawn (display aspect applied, fitted
// into the picture area in device pixels), plus a reference to the decoded
// frame itself so a snapshot can still have the whole picture.

#include <memory>

#include "controls/media/ffmpeg_util.h"
#include "controls/media/picture_pool.h"

namespace media {

struct PictureSize {
  int width = 0;
  int height = 0;
  bool operator==(const PictureSize&) const = default;
};

// The decoded frame, shared by every picture made from it.
using SourceFrame = std::shared_ptr<const AVFrame>;
SourceFrame ShareFrame(const AVFrame* frame);  // a new reference; null when out of memory

struct VideoFrame {
  int serial = 0;
  double time = 0.0;      // media seconds the picture starts showing
  double duration = 0.0;  // nominal seconds it shows
  int width = 0;          // of the prepared pixels
  int height = 0;
  int stride = 0;                     // bytes per row of pixels
  double display_aspect = 0.0;        // width / height as it should look
  PictureMemory pixels;               // BGRA, 8 bits each (0xAARRGGBB words on little-endian)
  PictureSize box;                    // the picture area it was prepared for ({0,0}: none known)
  SourceFrame source;                 // the decoded frame
  bool end = false;                   // marker: the segment has no more pictures

  const std::uint8_t* Pixels() const { return pixels.Data(); }
};
using VideoFramePtr = std::shared_ptr<const VideoFrame>;

// Width / height a frame should look. The pixel aspect is FFmpeg's guess for
// display: the container's when it gives one, else the codec's.
double DisplayAspect(const AVFrame* frame, const AVStream* stream);

// The whole picture as it looks: full height, width scaled by the pixel
// aspect. Square pixels keep the frame's own size.
PictureSize DisplaySize(const AVFrame* frame, double display_aspect);

// The size a picture of that aspect is drawn at inside a box of device
// pixels: as large as fits, in even pixels (swscale's vector paths need even
// sizes; odd ones fall back to code several times slower). A box of 0 x 0
// (not known yet) gives the whole picture's display size.
PictureSize FitPicture(const AVFrame* frame, double display_aspect, PictureSize box);

// Converts decoded frames to packed RGB with one swscale context kept from
// call to call. One per thread. For display, a frame at least twice as large
// as the picture drawn from it each way is first halved by a 2 x 2 box
// average (see picture_halve.h), as often as that holds.
class PictureConverter {
 public:
  enum class Quality {
    Display,  // area averaging down, bilinear up: sharp, no shimmer, cheap
    Still,    // for saved stills: never halved; bilinear at the frame's size, bicubic when scaled
  };
  // Writes `frame` at width x height in `format` (BGRA or RGB24) into dst,
  // whose rows are `stride` bytes apart; dst must have the alignment and
  // padding of LayoutFor(). False when swscale refuses the frame.
  bool Convert(const AVFrame* frame, PictureSize size, AVPixelFormat format, Quality quality, std::uint8_t* dst,
               int stride);

 private:
  SwsPtr sws_;
  FramePtr halves_[2];  // the halved frames, kept for the next picture
};

// Prepares `frame` for display at `size` in a buffer from `pool`. The
// picture's timing fields are left for the caller. Null when it cannot.
std::shared_ptr<VideoFrame> PreparePicture(const SourceFrame& frame, double display_aspect, PictureSize box,
                                           PictureConverter* converter, PicturePool* pool);

// The whole picture of `picture` as it looks (DisplaySize), converted now
// from its decoded frame, in BGRA or RGB24. Empty when there is none.
struct FullPicture {
  PictureMemory pixels;
  PictureSize size;
  int stride = 0;
};
FullPicture ConvertFullPicture(const VideoFrame& picture, AVPixelFormat format);

}  // namespace media
