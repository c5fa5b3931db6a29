#include "controls/media/picture_halve.h"

#include <algorithm>
#include <cstdint>

extern "C" {
#include <libavutil/common.h>
#include <libavutil/pixdesc.h>
}

namespace media {
namespace {

// The plain loop below is what the compiler turns into vector code (this file
// is built with -O3 for that); both rows are read whole.
void HalveRow(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, int width) {
  for (int x = 0; x < width; ++x)
    out[x] = static_cast<std::uint8_t>((a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1] + 2) >> 2);
}

void HalvePlane(const std::uint8_t* src, int src_stride, int src_width, int src_height, std::uint8_t* dst,
                int dst_stride, int width, int height) {
  // A source plane of odd width or height has one column or row without a
  // partner: the last block of the half plane then repeats its edge pixel.
  const int whole = std::min(width, src_width / 2);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* a = src + static_cast<std::ptrdiff_t>(std::min(2 * y, src_height - 1)) * src_stride;
    const std::uint8_t* b = src + static_cast<std::ptrdiff_t>(std::min(2 * y + 1, src_height - 1)) * src_stride;
    std::uint8_t* out = dst + static_cast<std::ptrdiff_t>(y) * dst_stride;
    HalveRow(a, b, out, whole);
    for (int x = whole; x < width; ++x) {
      const int x0 = std::min(2 * x, src_width - 1);
      const int x1 = std::min(2 * x + 1, src_width - 1);
      out[x] = static_cast<std::uint8_t>((a[x0] + a[x1] + b[x0] + b[x1] + 2) >> 2);
    }
  }
}

}  // namespace

bool CanHalve(int format) {
  switch (format) {
    case AV_PIX_FMT_YUV420P: case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUV422P: case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUV444P: case AV_PIX_FMT_YUVJ444P:
      return true;
    default:
      return false;
  }
}

bool HalvePicture(const AVFrame* frame, AVFrame* half) {
  if (!CanHalve(frame->format) || frame->width < 2 || frame->height < 2) return false;
  const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
  if (!desc) return false;
  const int width = frame->width / 2;
  const int height = frame->height / 2;
  if (half->width != width || half->height != height || half->format != frame->format || !half->data[0]) {
    av_frame_unref(half);
    half->format = frame->format;
    half->width = width;
    half->height = height;
    if (av_frame_get_buffer(half, 64) < 0) return false;
  }
  for (int plane = 0; plane < 3; ++plane) {
    const int shift_w = plane == 0 ? 0 : desc->log2_chroma_w;
    const int shift_h = plane == 0 ? 0 : desc->log2_chroma_h;
    HalvePlane(frame->data[plane], frame->linesize[plane], AV_CEIL_RSHIFT(frame->width, shift_w),
               AV_CEIL_RSHIFT(frame->height, shift_h), half->data[plane], half->linesize[plane],
               AV_CEIL_RSHIFT(width, shift_w), AV_CEIL_RSHIFT(height, shift_h));
  }
  half->color_range = frame->color_range;
  half->colorspace = frame->colorspace;
  half->chroma_location = frame->chroma_location;
  half->sample_aspect_ratio = frame->sample_aspect_ratio;
  return true;
}

}  // namespace media
