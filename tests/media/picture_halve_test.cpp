// The 2 x 2 halving that comes before swscale when a large frame is fitted
// into a small picture area: every pixel is the rounded mean of its block
// (edges of odd planes included), and the fitted picture looks as swscale's
// own fit of the whole frame does.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "controls/media/picture.h"
#include "controls/media/picture_halve.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace {

struct FrameFreer {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using OwnedFrame = std::unique_ptr<AVFrame, FrameFreer>;

// A frame whose every pixel differs from its neighbours, as fine detail does;
// or (smooth) one of gradients and waves, detail a picture area can show.
OwnedFrame Detailed(AVPixelFormat format, int width, int height, bool smooth = false) {
  OwnedFrame frame(av_frame_alloc());
  frame->format = format;
  frame->width = width;
  frame->height = height;
  if (av_frame_get_buffer(frame.get(), 0) < 0) return nullptr;
  const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
  for (int p = 0; p < 3; ++p) {
    const int w = AV_CEIL_RSHIFT(width, p ? d->log2_chroma_w : 0);
    const int h = AV_CEIL_RSHIFT(height, p ? d->log2_chroma_h : 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        frame->data[p][y * frame->linesize[p] + x] =
            smooth ? static_cast<std::uint8_t>(128 + 50 * std::sin(x * 0.1 + p) * std::cos(y * 0.13) + 40.0 * x / w)
                   : static_cast<std::uint8_t>((x * 37 + y * 91 + p * 50 + x * y) & 255);
  }
  return frame;
}

struct HalveCase {
  const char* name;
  AVPixelFormat format;
  int width, height;
};

void PrintTo(const HalveCase& c, std::ostream* os) { *os << c.name; }

class Halving : public ::testing::TestWithParam<HalveCase> {};

TEST_P(Halving, EveryPixelIsTheMeanOfItsBlock) {
  const HalveCase& c = GetParam();
  OwnedFrame frame = Detailed(c.format, c.width, c.height);
  ASSERT_TRUE(frame);
  OwnedFrame half(av_frame_alloc());
  ASSERT_TRUE(media::HalvePicture(frame.get(), half.get()));
  ASSERT_EQ(half->width, c.width / 2);
  ASSERT_EQ(half->height, c.height / 2);
  const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(c.format);
  for (int p = 0; p < 3; ++p) {
    const int sw = AV_CEIL_RSHIFT(c.width, p ? d->log2_chroma_w : 0);
    const int sh = AV_CEIL_RSHIFT(c.height, p ? d->log2_chroma_h : 0);
    const int w = AV_CEIL_RSHIFT(half->width, p ? d->log2_chroma_w : 0);
    const int h = AV_CEIL_RSHIFT(half->height, p ? d->log2_chroma_h : 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        auto at = [&](int sx, int sy) {
          return frame->data[p][std::min(sy, sh - 1) * frame->linesize[p] + std::min(sx, sw - 1)];
        };
        const int mean = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1) + 2) / 4;
        ASSERT_EQ(half->data[p][y * half->linesize[p] + x], mean) << "plane " << p << " at " << x << "," << y;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Halving,
    ::testing::Values(HalveCase{"yuv420p_1920x1080", AV_PIX_FMT_YUV420P, 1920, 1080},
                      HalveCase{"yuv420p_odd_1921x1081", AV_PIX_FMT_YUV420P, 1921, 1081},
                      HalveCase{"yuv420p_tiny_odd_7x5", AV_PIX_FMT_YUV420P, 7, 5},
                      HalveCase{"yuvj420p_2x2", AV_PIX_FMT_YUVJ420P, 2, 2},
                      HalveCase{"yuv422p_1366x768", AV_PIX_FMT_YUV422P, 1366, 768},
                      HalveCase{"yuv444p_854x481", AV_PIX_FMT_YUV444P, 854, 481}),
    [](const auto& info) { return std::string(info.param.name); });

// The halving only takes work off swscale: what reaches the screen is what
// its area fit of the whole frame gives, within rounding.
TEST(Halving, LeavesTheFittedPictureAsSwscaleWouldMakeIt) {
  OwnedFrame frame = Detailed(AV_PIX_FMT_YUV420P, 1920, 1080, true);
  ASSERT_TRUE(frame);
  const media::PictureSize size{416, 234};
  const media::PictureLayout layout = media::LayoutFor(size.width, size.height, 4);
  media::PictureMemory ours = media::PictureMemory::Allocate(layout);
  media::PictureMemory direct = media::PictureMemory::Allocate(layout);
  media::PictureConverter converter;
  ASSERT_TRUE(converter.Convert(frame.get(), size, AV_PIX_FMT_BGRA, media::PictureConverter::Quality::Display,
                                ours.Data(), layout.stride));
  SwsContext* sws = sws_getContext(1920, 1080, AV_PIX_FMT_YUV420P, size.width, size.height, AV_PIX_FMT_BGRA, SWS_AREA,
                                   nullptr, nullptr, nullptr);
  ASSERT_NE(sws, nullptr);
  std::uint8_t* planes[4] = {direct.Data(), nullptr, nullptr, nullptr};
  const int strides[4] = {layout.stride, 0, 0, 0};
  sws_scale(sws, frame->data, frame->linesize, 0, 1080, planes, strides);
  sws_freeContext(sws);

  long total = 0;
  int worst = 0;
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width * 4; ++x) {
      const int diff = std::abs(ours.Data()[y * layout.stride + x] - direct.Data()[y * layout.stride + x]);
      total += diff;
      worst = std::max(worst, diff);
    }
  // swscale rounds a little differently from sources of other sizes (a flat
  // field comes out one level apart); a shift by half a pixel of these waves
  // would differ by about ten levels on average.
  EXPECT_LT(static_cast<double>(total) / (size.width * size.height * 4), 2.0);
  EXPECT_LE(worst, 16);
}

}  // namespace
