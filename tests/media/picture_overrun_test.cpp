// Pictures are written by FFmpeg's vector code, which AddressSanitizer does
// not see into. Here every conversion writes into memory laid out as the
// engine lays out its picture buffers, placed so that it ends right at a page
// nothing may write: a write past the layout kills the child process doing
// it, and the test names the picture that did it. The same children check
// that every pixel of the picture is written (pooled buffers are not cleared
// between pictures, so a pixel left alone would show an old picture).

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "controls/media/picture.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace {

using media::PictureConverter;
using media::PictureSize;

// Memory followed by a PROT_NONE page; a picture is placed so that its last
// byte sits right before that page.
class GuardedArena {
 public:
  explicit GuardedArena(std::size_t most_bytes) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    pages_ = (most_bytes + page - 1) / page * page + page;
    void* base = mmap(nullptr, pages_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return;
    base_ = static_cast<std::uint8_t*>(base);
    mprotect(base_ + pages_ - page, page, PROT_NONE);
    guard_ = base_ + pages_ - page;
  }
  ~GuardedArena() {
    if (base_) munmap(base_, pages_);
  }
  GuardedArena(const GuardedArena&) = delete;
  GuardedArena& operator=(const GuardedArena&) = delete;

  std::uint8_t* EndingAtGuard(std::size_t bytes) const {
    return guard_ && bytes <= static_cast<std::size_t>(guard_ - base_) ? guard_ - bytes : nullptr;
  }

 private:
  std::uint8_t* base_ = nullptr;
  std::uint8_t* guard_ = nullptr;
  std::size_t pages_ = 0;
};

// The largest picture the cases write, with room to spare.
constexpr std::size_t kArenaBytes = 4096u * 2304u * 4u;

// What a child was doing, readable by the parent after the child died.
struct Progress {
  int src_width, src_height, dst_width, dst_height;
  char problem[64];
};

struct FrameFreer {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using OwnedFrame = std::unique_ptr<AVFrame, FrameFreer>;

OwnedFrame MakeSource(AVPixelFormat format, int width, int height) {
  OwnedFrame frame(av_frame_alloc());
  frame->format = format;
  frame->width = width;
  frame->height = height;
  if (av_frame_get_buffer(frame.get(), 0) < 0) return nullptr;
  // Any busy pattern does: what matters is where the converter writes.
  std::uint8_t pattern[4093];  // a prime length, so rows differ
  for (std::size_t i = 0; i < sizeof pattern; ++i) pattern[i] = static_cast<std::uint8_t>(i * 37);
  for (int plane = 0; plane < 4 && frame->buf[plane]; ++plane) {
    std::uint8_t* bytes = frame->buf[plane]->data;
    for (std::size_t at = 0; at < frame->buf[plane]->size; at += sizeof pattern)
      std::memcpy(bytes + at, pattern, std::min(sizeof pattern, frame->buf[plane]->size - at));
  }
  if (format == AV_PIX_FMT_PAL8) {
    auto* palette = reinterpret_cast<std::uint32_t*>(frame->data[1]);
    for (std::uint32_t i = 0; i < 256; ++i) palette[i] = 0xFF000000u | (i * 0x010203u);
  }
  return frame;
}

// Converts into guarded memory twice, over two different fills; false (with
// the reason in progress->problem) when some pixel kept its fill.
bool ConvertGuarded(PictureConverter* converter, const AVFrame* source, PictureSize size, const GuardedArena& one,
                    const GuardedArena& two, Progress* progress) {
  const media::PictureLayout layout = media::LayoutFor(size.width, size.height, 4);
  std::uint8_t* first = one.EndingAtGuard(layout.bytes);
  std::uint8_t* second = two.EndingAtGuard(layout.bytes);
  if (!first || !second) {
    std::snprintf(progress->problem, sizeof progress->problem, "no memory");
    return false;
  }
  if (reinterpret_cast<std::uintptr_t>(first) % media::kPictureAlign != 0) {
    std::snprintf(progress->problem, sizeof progress->problem, "buffer not aligned");
    return false;
  }
  std::memset(first, 0x00, layout.bytes);
  std::memset(second, 0xFF, layout.bytes);
  for (std::uint8_t* dst : {first, second}) {
    if (!converter->Convert(source, size, AV_PIX_FMT_BGRA, PictureConverter::Quality::Display, dst, layout.stride)) {
      std::snprintf(progress->problem, sizeof progress->problem, "conversion refused");
      return false;
    }
  }
  const std::size_t row = static_cast<std::size_t>(size.width) * 4;
  for (int y = 0; y < size.height; ++y) {
    if (std::memcmp(first + static_cast<std::size_t>(y) * layout.stride,
                    second + static_cast<std::size_t>(y) * layout.stride, row) != 0) {
      std::snprintf(progress->problem, sizeof progress->problem, "pixels of row %d not written", y);
      return false;
    }
  }
  return true;
}

struct Conversion {
  PictureSize source;
  PictureSize target;
};

// Runs the conversions in a child process; "" when all went well, else what
// happened and to which picture.
std::string RunInChild(AVPixelFormat format, const std::vector<Conversion>& conversions) {
  void* shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return "no shared memory";
  auto* progress = new (shared) Progress{};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    PictureConverter converter;
    const GuardedArena one(kArenaBytes), two(kArenaBytes);
    OwnedFrame source;
    for (const Conversion& c : conversions) {
      *progress = Progress{c.source.width, c.source.height, c.target.width, c.target.height, {}};
      if (!source || source->width != c.source.width || source->height != c.source.height)
        source = MakeSource(format, c.source.width, c.source.height);
      if (!source) {
        std::snprintf(progress->problem, sizeof progress->problem, "no source frame");
        _exit(2);
      }
      if (!ConvertGuarded(&converter, source.get(), c.target, one, two, progress)) _exit(2);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  std::string failure;
  const std::string picture = std::to_string(progress->src_width) + "x" + std::to_string(progress->src_height) +
                              " -> " + std::to_string(progress->dst_width) + "x" +
                              std::to_string(progress->dst_height);
  if (WIFSIGNALED(status))
    failure = std::string(strsignal(WTERMSIG(status))) + " converting " + picture;
  else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    failure = std::string(progress->problem) + " converting " + picture;
  munmap(shared, sizeof(Progress));
  return failure;
}

// Every width up to 200 at a few heights, converted at its own size (the
// unscaled converters) and scaled both ways, so every target width from 1 to
// 200 is written too.
std::vector<Conversion> SmallPictures() {
  std::vector<Conversion> all;
  for (int height : {1, 2, 3, 17}) {
    for (int width = 1; width <= 200; ++width) {
      all.push_back({{width, height}, {width, height}});
      all.push_back({{width, height}, {201 - width, height + 1}});
    }
  }
  return all;
}

// Sizes people play, each as the engine draws it: whole (as a still), at a
// 16:9 display aspect, and fitted into the main window's picture area and
// into full-screen areas.
std::vector<Conversion> CommonPictures() {
  std::vector<Conversion> all;
  const PictureSize sources[] = {{426, 240}, {854, 480}, {1366, 768}, {1920, 1080}, {720, 576}};
  const PictureSize boxes[] = {{415, 309}, {1920, 1080}, {1280, 1024}, {1366, 768}};
  for (PictureSize source : sources) {
    OwnedFrame frame = MakeSource(AV_PIX_FMT_YUV420P, source.width, source.height);
    const double aspect = 16.0 / 9.0;
    all.push_back({source, source});
    all.push_back({source, media::DisplaySize(frame.get(), aspect)});
    for (PictureSize box : boxes) all.push_back({source, media::FitPicture(frame.get(), aspect, box)});
  }
  return all;
}

class PictureBuffers : public ::testing::TestWithParam<AVPixelFormat> {};

TEST_P(PictureBuffers, HoldEverySmallPictureFFmpegWrites) {
  EXPECT_EQ(RunInChild(GetParam(), SmallPictures()), "");
}

TEST_P(PictureBuffers, HoldTheCommonSizesAtEveryDrawnSize) {
  EXPECT_EQ(RunInChild(GetParam(), CommonPictures()), "");
}

// The source formats the supported containers' decoders give.
INSTANTIATE_TEST_SUITE_P(SourceFormats, PictureBuffers,
                         ::testing::Values(AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUV422P,
                                           AV_PIX_FMT_YUV444P, AV_PIX_FMT_NV12, AV_PIX_FMT_RGB24, AV_PIX_FMT_PAL8,
                                           AV_PIX_FMT_YUV420P10LE),
                         [](const auto& p) { return std::string(av_get_pix_fmt_name(p.param)); });

TEST(PictureBuffers, ComeBackFromThePoolUntilTheSizeChanges) {
  auto pool = media::PicturePool::Create(3);
  const media::PictureLayout small = media::LayoutFor(414, 232, 4);
  std::uint8_t* first = nullptr;
  {
    media::PictureMemory a = pool->Take(small);
    first = a.Data();
  }
  EXPECT_EQ(pool->Take(small).Data(), first) << "a returned buffer is used again";
  {
    media::PictureMemory a = pool->Take(small);
    media::PictureMemory b = pool->Take(small);
    EXPECT_NE(a.Data(), b.Data());
  }
  EXPECT_EQ(pool->Allocated(), 2u);
  EXPECT_EQ(pool->Free(), 2u);
  media::PictureMemory big = pool->Take(media::LayoutFor(1920, 1080, 4));
  EXPECT_EQ(pool->Free(), 0u) << "buffers of the old size are let go";
  // A picture still shown when its pool is gone keeps its memory.
  pool.reset();
  std::memset(big.Data(), 0, big.Layout().bytes);
}

}  // namespace
