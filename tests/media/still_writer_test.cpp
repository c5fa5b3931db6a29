/*
 * Tests WriteStill by having it write a padded RGB24 picture as BMP, JPEG, PNG, TIFF or GIF, then
 * reading the file back through FFmpeg and comparing sampled pixels against the source within a
 * per-format tolerance. Each test works in its own fresh QTemporaryDir from the fixture, so
 * listing that folder afterwards shows whether anything besides the target file was left behind.
 * Further cases check GIF framing, a gradient with more colours than a palette holds, overwriting
 * an existing file, and that every bad argument fails with an error text and writes nothing.
 */
#include "controls/media/still_writer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace fs = std::filesystem;
using media::StillFormat;
using media::WriteStill;

namespace {

// Channels are ints so that Distance can subtract them without wrapping and the gradient formulas
// can be computed directly; Set narrows them to bytes.
struct Rgb {
  int r, g, b;
};

// Rows carry padding filled with a colour that appears nowhere in the picture, so reading past a row
// end or ignoring the stride shows up as wrong colours.
struct Picture {
  // The stride is three bytes per pixel plus 7, e.g. 33 wide gives 99 + 7 = 106 bytes per row;
  // every byte starts as 0x5A until Set overwrites the pixel bytes.
  int width = 0, height = 0, stride = 0;
  std::vector<std::uint8_t> bytes;

  Picture(int w, int h) : width(w), height(h), stride(w * 3 + 7), bytes(static_cast<std::size_t>(stride) * h, 0x5A) {}
  void Set(int x, int y, Rgb c) {
    // Offset is y rows of stride bytes plus x pixels of 3 bytes, with no bounds check.
    std::uint8_t* p = &bytes[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3];
    p[0] = static_cast<std::uint8_t>(c.r);
    p[1] = static_cast<std::uint8_t>(c.g);
    p[2] = static_cast<std::uint8_t>(c.b);
  }
};

constexpr int kWidth = 33, kHeight = 17;  // odd both ways: no even-size assumption may hide
// Indexed by QuadrantOf: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
constexpr Rgb kQuadrants[4] = {{220, 30, 30}, {30, 200, 40}, {40, 50, 210}, {250, 240, 90}};

// Integer halving makes the halves uneven: with width 33 the columns split at 16 (16 left, 17
// right), and with height 17 the rows split at 8 (8 top, 9 bottom).
int QuadrantOf(int x, int y) { return (x < kWidth / 2 ? 0 : 1) + (y < kHeight / 2 ? 0 : 2); }

Picture Quadrants() {
  Picture pic(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) pic.Set(x, y, kQuadrants[QuadrantOf(x, y)]);
  }
  return pic;
}

struct Decoded {
  AVCodecID codec = AV_CODEC_ID_NONE;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // tightly packed RGB24
  // Reads the tightly packed buffer at (y * width + x) * 3 with no bounds check.
  Rgb At(int x, int y) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 3];
    return {p[0], p[1], p[2]};
  }
};

// Decodes with FFmpeg's probing, not a format hint, so a file that only looks right by name fails.
std::optional<Decoded> Decode(const std::string& path) {
  AVFormatContext* format = nullptr;
  // A file FFmpeg cannot open gives nullopt at once; every later failure also returns nullopt, but
  // only after the shared cleanup at the end.
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return std::nullopt;
  std::optional<Decoded> result;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  // The file must hold exactly one stream, so a still that comes out with extra streams counts as
  // unreadable.
  if (avformat_find_stream_info(format, nullptr) >= 0 && format->nb_streams == 1) {
    const AVCodecParameters* par = format->streams[0]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    bool got = false;
    if (codec && avcodec_parameters_to_context(codec, par) >= 0 && avcodec_open2(codec, decoder, nullptr) >= 0) {
      // Packets are fed until the decoder hands back a frame; a decoder that needs more input
      // simply returns no frame, and the loop keeps going.
      while (!got && av_read_frame(format, packet) >= 0) {
        avcodec_send_packet(codec, packet);
        av_packet_unref(packet);
        got = avcodec_receive_frame(codec, frame) >= 0;
      }
      if (!got) {
        // Once the packets run out, the null packet drains the decoder so that a frame it still
        // holds internally can come out.
        avcodec_send_packet(codec, nullptr);
        got = avcodec_receive_frame(codec, frame) >= 0;
      }
    }
    if (got) {
      Decoded d{par->codec_id, frame->width, frame->height, {}};
      // Into a frame of FFmpeg's own (aligned, padded): swscale's vector code writes past the end of an
      // exact-size picture at some widths.
      AVFrame* rgb = av_frame_alloc();
      rgb->format = AV_PIX_FMT_RGB24;
      rgb->width = d.width;
      rgb->height = d.height;
      // Source and target sizes match, so this only converts from the decoder's own pixel format
      // to RGB24; point sampling keeps neighbouring pixels from being blended into the checked
      // values.
      SwsContext* sws = sws_getContext(d.width, d.height, static_cast<AVPixelFormat>(frame->format), d.width,
                                       d.height, AV_PIX_FMT_RGB24, SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr,
                                       nullptr);
      // The FFmpeg-allocated rows may be longer than width * 3, so the rows are copied out one at
      // a time into the tightly packed vector.
      if (sws && av_frame_get_buffer(rgb, 64) >= 0 &&
          sws_scale(sws, frame->data, frame->linesize, 0, d.height, rgb->data, rgb->linesize) == d.height) {
        const std::size_t row = static_cast<std::size_t>(d.width) * 3;
        d.rgb.resize(row * d.height);
        for (int y = 0; y < d.height; ++y) std::memcpy(&d.rgb[row * y], rgb->data[0] + y * rgb->linesize[0], row);
        result = std::move(d);
      }
      sws_freeContext(sws);
      av_frame_free(&rgb);
    }
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&codec);
  avformat_close_input(&format);
  return result;
}

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only the names are collected; the tests compare against a single expected name, so the
// unspecified iteration order does not matter.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

// Largest absolute difference over the three channels, e.g. (220,30,30) against (214,33,30) gives
// 6.
int Distance(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

class StillWriterTest : public ::testing::Test {
 protected:
  // Limits FFmpeg's logging to errors once for the suite, so the probing done by Decode does not
  // flood the output.
  static void SetUpTestSuite() { av_log_set_level(AV_LOG_ERROR); }
  // Joins the name onto this test's own temporary folder.
  std::string PathOf(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }
  QTemporaryDir dir_;
};

struct FormatCase {
  StillFormat format;
  const char* file_name;
  AVCodecID codec;
  int tolerance;  // per channel, in the middle of a flat area
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.file_name; }

class StillFormatTest : public StillWriterTest, public ::testing::WithParamInterface<FormatCase> {};

// The codec is what FFmpeg's probing must report for the written bytes. Only JPEG is lossy and
// gets a tolerance; the others must match exactly.
const FormatCase kFormats[] = {
    {StillFormat::Bmp, "still.bmp", AV_CODEC_ID_BMP, 0},
    {StillFormat::Jpeg, "still.jpg", AV_CODEC_ID_MJPEG, 8},
    {StillFormat::Png, "still.png", AV_CODEC_ID_PNG, 0},
    {StillFormat::Tiff, "still.tif", AV_CODEC_ID_TIFF, 0},
    // Four colours fit a palette exactly.
    {StillFormat::Gif, "still.gif", AV_CODEC_ID_GIF, 0},
};

TEST_P(StillFormatTest, DecodesBackToTheSamePicture) {
  const FormatCase& c = GetParam();
  const Picture pic = Quadrants();
  const std::string path = PathOf(c.file_name);
  std::string error;
  ASSERT_TRUE(WriteStill(path, c.format, pic.bytes.data(), pic.width, pic.height, pic.stride, &error)) << error;
  // The folder must hold exactly the target file, so any side file WriteStill creates and does not
  // remove fails here.
  EXPECT_EQ(Entries(dir_.path().toStdString()), std::vector<std::string>{c.file_name}) << "temporary file left behind";

  const std::optional<Decoded> decoded = Decode(path);
  ASSERT_TRUE(decoded) << "FFmpeg cannot read " << path;
  EXPECT_EQ(decoded->codec, c.codec);
  ASSERT_EQ(decoded->width, kWidth);
  ASSERT_EQ(decoded->height, kHeight);
  // Corners and quadrant centres, away from the seams JPEG is allowed to blur.
  const int xs[] = {0, kWidth / 4, kWidth - 1 - kWidth / 4, kWidth - 1};
  const int ys[] = {0, kHeight / 4, kHeight - 1 - kHeight / 4, kHeight - 1};
  for (int x : xs) {
    for (int y : ys) {
      const Rgb want = kQuadrants[QuadrantOf(x, y)], got = decoded->At(x, y);
      EXPECT_LE(Distance(want, got), c.tolerance)
          << "at " << x << "," << y << " got " << got.r << " " << got.g << " " << got.b;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllFormats, StillFormatTest, ::testing::ValuesIn(kFormats),
                         [](const auto& p) { return fs::path(p.param.file_name).extension().string().substr(1); });

TEST_F(StillWriterTest, GifIsFramedAsACompleteFile) {
  const Picture pic = Quadrants();
  const std::string path = PathOf("framed.gif");
  ASSERT_TRUE(WriteStill(path, StillFormat::Gif, pic.bytes.data(), pic.width, pic.height, pic.stride));
  const std::vector<std::uint8_t> bytes = ReadAll(path);
  ASSERT_GT(bytes.size(), 6u);
  // A complete GIF starts with the GIF89a signature and ends with the 0x3B trailer byte.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
  EXPECT_EQ(bytes.back(), 0x3B);
}

// More colours than a palette holds: the quantiser must still land close everywhere.
TEST_F(StillWriterTest, GifOfASmoothGradientStaysClose) {
  constexpr int kSide = 64;
  Picture pic(kSide, kSide);
  for (int y = 0; y < kSide; ++y) {
    // R = 4x, G = 4y and B = 2(x + y) stay within 0..252, giving many distinct colours across the
    // 4096 pixels.
    for (int x = 0; x < kSide; ++x) pic.Set(x, y, {x * 4, y * 4, (x + y) * 2});
  }
  const std::string path = PathOf("gradient.gif");
  std::string error;
  ASSERT_TRUE(WriteStill(path, StillFormat::Gif, pic.bytes.data(), kSide, kSide, pic.stride, &error)) << error;
  const std::optional<Decoded> decoded = Decode(path);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->width, kSide);
  ASSERT_EQ(decoded->height, kSide);
  long total = 0;
  int worst = 0;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int d = Distance({x * 4, y * 4, (x + y) * 2}, decoded->At(x, y));
      total += d;
      worst = std::max(worst, d);
    }
  }
  // Integer average over all 4096 pixels, alongside a looser bound on the single worst pixel.
  EXPECT_LE(total / (kSide * kSide), 8);
  EXPECT_LE(worst, 24);
}

TEST_F(StillWriterTest, ReplacesAnExistingFile) {
  const std::string path = PathOf("again.png");
  { std::ofstream(path) << "old contents"; }
  const Picture pic = Quadrants();
  ASSERT_TRUE(WriteStill(path, StillFormat::Png, pic.bytes.data(), pic.width, pic.height, pic.stride));
  const std::optional<Decoded> decoded = Decode(path);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, kWidth);
}

struct RejectCase {
  const char* name;
  bool null_pixels;
  int width, height, stride_delta;
  // Kept as an int so that an out-of-range value can be cast to StillFormat for the unknown-format
  // case.
  int format;
  const char* file_name;  // relative to the test folder; empty means an empty path
};

void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

class StillRejectTest : public StillWriterTest, public ::testing::WithParamInterface<RejectCase> {};

// Each row breaks one argument and keeps the others valid. PathIsAFolder targets the "taken"
// folder that the test creates.
const RejectCase kRejects[] = {
    {"NullPixels", true, kWidth, kHeight, 0, 2, "out.png"},
    {"ZeroWidth", false, 0, kHeight, 0, 2, "out.png"},
    {"NegativeHeight", false, kWidth, -1, 0, 2, "out.png"},
    {"StrideShorterThanRow", false, kWidth, kHeight, -1, 2, "out.png"},
    {"EmptyPath", false, kWidth, kHeight, 0, 2, ""},
    {"UnknownFormat", false, kWidth, kHeight, 0, 5, "out.png"},
    {"MissingFolder", false, kWidth, kHeight, 0, 2, "missing/out.png"},
    {"PathIsAFolder", false, kWidth, kHeight, 0, 4, "taken"},
};

TEST_P(StillRejectTest, FailsWithAReasonAndLeavesNoFile) {
  const RejectCase& c = GetParam();
  // Created before every case so that one case has a folder at its target path, and every case can
  // check that nothing was written into it.
  fs::create_directory(PathOf("taken"));
  const Picture pic = Quadrants();
  // An empty name becomes an empty path rather than the folder's own path.
  const std::string path = *c.file_name ? PathOf(c.file_name) : std::string();
  std::string error;
  // Stride is width * 3 plus the delta, e.g. 33 * 3 - 1 = 98, one byte short of a row; the buffer
  // is the picture's own 106-byte rows.
  EXPECT_FALSE(WriteStill(path, static_cast<StillFormat>(c.format), c.null_pixels ? nullptr : pic.bytes.data(),
                          c.width, c.height, c.width * 3 + c.stride_delta, &error));
  EXPECT_FALSE(error.empty());
  // Whatever failed, the folder must still hold nothing but the empty "taken".
  EXPECT_EQ(Entries(dir_.path().toStdString()), std::vector<std::string>{"taken"});
  EXPECT_TRUE(fs::is_empty(PathOf("taken")));
}

INSTANTIATE_TEST_SUITE_P(BadArguments, StillRejectTest, ::testing::ValuesIn(kRejects),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
