/*
 * Turns decoded frames into packed pixels. DisplayAspect and DisplaySize work out how a frame
 * should look, FitPicture fits that into the drawing box, and PictureConverter converts with a
 * cached swscale context, halving large frames first for display. PreparePicture puts the result
 * in pooled BGRA memory and keeps the shared decoded frame, which ConvertFullPicture converts
 * again at the whole display size for stills.
 */
#include "controls/media/picture.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/imgutils.h>
}

#include "controls/media/picture_halve.h"

namespace media {
namespace {

constexpr int kBgraBytes = 4;
constexpr int kRgbBytes = 3;
// A pixel aspect this far off square is damage, not a real picture shape.
constexpr double kMaxWidthScale = 8.0;

bool Valid(PictureSize size) {
  // av_image_check_size also rejects sizes too large for FFmpeg's image buffers.
  return size.width > 0 && size.height > 0 &&
         av_image_check_size(static_cast<unsigned>(size.width), static_cast<unsigned>(size.height), 0, nullptr) >= 0;
}

// Even, as swscale's fast paths want it, unless it is a single pixel.
int EvenFloor(double value) {
  const int whole = static_cast<int>(std::floor(value));
  // 7.9 gives 6, 2.5 gives 2, and 1.4 or 0.3 gives 1, so even a tiny box yields a pixel.
  return whole >= 2 ? whole & ~1 : 1;
}

}  // namespace

SourceFrame ShareFrame(const AVFrame* frame) {
  // av_frame_clone takes new references to the frame's buffers; the deleter drops them, casting
  // away the const that the shared pointer adds.
  AVFrame* copy = av_frame_clone(frame);
  if (!copy) return nullptr;
  return SourceFrame(copy, [](const AVFrame* f) {
    AVFrame* owned = const_cast<AVFrame*>(f);
    av_frame_free(&owned);
  });
}

double DisplayAspect(const AVFrame* frame, const AVStream* stream) {
  if (frame->width <= 0 || frame->height <= 0) return 0.0;
  const AVRational sar =
      av_guess_sample_aspect_ratio(nullptr, const_cast<AVStream*>(stream), const_cast<AVFrame*>(frame));
  double pixel_aspect = (sar.num > 0 && sar.den > 0) ? av_q2d(sar) : 1.0;
  // Also catches NaN, which fails both comparisons. For example, 720 x 576 with 16:15 pixels gives
  // 720 * 16/15 / 576, about 1.333.
  if (!(pixel_aspect >= 1.0 / kMaxWidthScale && pixel_aspect <= kMaxWidthScale)) pixel_aspect = 1.0;
  return pixel_aspect * frame->width / frame->height;
}

PictureSize DisplaySize(const AVFrame* frame, double display_aspect) {
  PictureSize size{frame->width, frame->height};
  if (display_aspect > 0.0) {
    // The height is kept and the width follows the aspect, so 720 x 576 at 4:3 becomes 768 x 576.
    // A width more than eight times the frame's keeps the frame's own width.
    const long long width = std::llround(frame->height * display_aspect);
    if (width >= 1 && width <= static_cast<long long>(frame->width * kMaxWidthScale))
      size.width = static_cast<int>(width);
  }
  return size;
}

PictureSize FitPicture(const AVFrame* frame, double display_aspect, PictureSize box) {
  const PictureSize whole = DisplaySize(frame, display_aspect);
  if (box.width <= 0 || box.height <= 0) return whole;
  const double aspect = static_cast<double>(whole.width) / whole.height;
  double width = box.width;
  // Fills the box's width first and falls back to its height when the result is too tall: 1920 x
  // 1080 in 1000 x 1000 gives 1000 x 562.5, stored as 1000 x 562.
  double height = box.width / aspect;
  if (height > box.height) {
    height = box.height;
    width = box.height * aspect;
  }
  // The nudge keeps a result just under a whole number, such as 561.9999999, from flooring to 561
  // and then losing a second pixel to evenness.
  return PictureSize{EvenFloor(width + 1e-6), EvenFloor(height + 1e-6)};
}

bool PictureConverter::Convert(const AVFrame* frame, PictureSize size, AVPixelFormat format, Quality quality,
                               std::uint8_t* dst, int stride) {
  if (!dst || !Valid(size) || !Valid(PictureSize{frame->width, frame->height})) return false;
  if (quality == Quality::Display) {
    for (int i = 0; CanHalve(frame->format) && frame->width >= 2 * size.width && frame->height >= 2 * size.height;
         i ^= 1) {
      if (!halves_[i]) halves_[i].reset(av_frame_alloc());
      if (!halves_[i] || !HalvePicture(frame, halves_[i].get())) break;
      frame = halves_[i].get();
    }
  }
  int flags = SWS_AREA;
  if (quality == Quality::Still)
    flags = size.width == frame->width && size.height == frame->height ? SWS_BILINEAR : SWS_BICUBIC;
  // The cached context is reused while sizes, formats and flags stay the same, and replaced
  // otherwise; on failure sws_ is left null, so the next call starts afresh.
  sws_.reset(sws_getCachedContext(sws_.release(), frame->width, frame->height,
                                  static_cast<AVPixelFormat>(frame->format), size.width, size.height, format, flags,
                                  nullptr, nullptr, nullptr));
  if (!sws_) return false;
  std::uint8_t* planes[4] = {dst, nullptr, nullptr, nullptr};
  const int strides[4] = {stride, 0, 0, 0};
  return sws_scale(sws_.get(), frame->data, frame->linesize, 0, frame->height, planes, strides) == size.height;
}

std::shared_ptr<VideoFrame> PreparePicture(const SourceFrame& frame, double display_aspect, PictureSize box,
                                           PictureConverter* converter, PicturePool* pool) {
  if (!frame) return nullptr;
  const PictureSize size = FitPicture(frame.get(), display_aspect, box);
  if (!Valid(size)) return nullptr;
  PictureMemory memory = pool->Take(LayoutFor(size.width, size.height, kBgraBytes));
  if (!memory) return nullptr;
  if (!converter->Convert(frame.get(), size, AV_PIX_FMT_BGRA, PictureConverter::Quality::Display, memory.Data(),
                          memory.Layout().stride))
    return nullptr;
  auto picture = std::make_shared<VideoFrame>();
  picture->width = size.width;
  picture->height = size.height;
  picture->stride = memory.Layout().stride;
  picture->display_aspect = display_aspect;
  picture->pixels = std::move(memory);
  picture->box = box;
  // Kept so that ConvertFullPicture can redo the picture at full size later.
  picture->source = frame;
  return picture;
}

FullPicture ConvertFullPicture(const VideoFrame& picture, AVPixelFormat format) {
  if (!picture.source || (format != AV_PIX_FMT_BGRA && format != AV_PIX_FMT_RGB24)) return {};
  const AVFrame* frame = picture.source.get();
  const PictureSize size = DisplaySize(frame, picture.display_aspect);
  if (!Valid(size)) return {};
  // A fresh converter, so a display converter's cached context and halves are left alone.
  PictureConverter converter;
  FullPicture bgra{PictureMemory::Allocate(LayoutFor(size.width, size.height, kBgraBytes)), size, 0};
  if (!bgra.pixels) return {};
  bgra.stride = bgra.pixels.Layout().stride;
  // Always through BGRA: a still holds the same pixels in either format,
  // whatever swscale would do for RGB24 directly.
  if (!converter.Convert(frame, size, AV_PIX_FMT_BGRA, PictureConverter::Quality::Still, bgra.pixels.Data(),
                         bgra.stride))
    return {};
  if (format == AV_PIX_FMT_BGRA) return bgra;

  FullPicture rgb{PictureMemory::Allocate(LayoutFor(size.width, size.height, kRgbBytes)), size, 0};
  if (!rgb.pixels) return {};
  rgb.stride = rgb.pixels.Layout().stride;
  for (int y = 0; y < size.height; ++y) {
    const std::uint8_t* src = bgra.pixels.Data() + static_cast<std::ptrdiff_t>(y) * bgra.stride;
    std::uint8_t* dst = rgb.pixels.Data() + static_cast<std::ptrdiff_t>(y) * rgb.stride;
    for (int x = 0; x < size.width; ++x, src += kBgraBytes, dst += kRgbBytes) {
      // BGRA bytes lie as B, G, R, A; RGB24 takes the first three back to front and drops alpha.
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    }
  }
  return rgb;
}

}  // namespace media
