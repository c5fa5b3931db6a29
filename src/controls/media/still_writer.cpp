/*
 * Writes one RGB24 picture as a BMP, JPEG, PNG, TIFF or GIF file. WriteStill checks its input,
 * wraps the caller's rows in a Picture view, and picks an encoder setup and a FrameFiller for the
 * format. Encode opens the libavcodec encoder with any options and lets the filler write pixels
 * into a frame it allocated. It then sends that single frame, drains the encoder into one byte
 * vector, and WriteStill hands those bytes to WriteWholeFile. For GIF the filler builds a palette:
 * exact colours when at most 256 are distinct, otherwise a median cut.
 */
#include "controls/media/still_writer.h"

#include "controls/media/ffmpeg_util.h"
#include "controls/media/whole_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixfmt.h>
}

namespace media {
namespace {

// Lets a unique_ptr own an AVDictionary; av_dict_free is given the address of its parameter copy,
// which is all it needs to free the dictionary.
struct DictDeleter {
  void operator()(AVDictionary* d) const { av_dict_free(&d); }
};

// Stores the reason only when the caller passed somewhere to put it, and always returns false so
// callers can write `return Fail(...)`.
bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

// Non-owning view of the caller's pixels; stride is in bytes and may exceed width * 3, so rows are
// always reached through Row, whose ptrdiff_t product cannot overflow int for tall pictures.
struct Picture {
  const std::uint8_t* rgb;
  int width;
  int height;
  int stride;
  const std::uint8_t* Row(int y) const { return rgb + static_cast<std::ptrdiff_t>(y) * stride; }
};

using FrameFiller = std::function<bool(AVFrame*, std::string*)>;

// name appears only in error messages.
struct EncoderSetup {
  AVCodecID codec;
  AVPixelFormat pix_fmt;
  const char* name;
};

// Runs one picture through an image encoder and collects everything it emits.
bool Encode(const EncoderSetup& setup, const Picture& pic, const FrameFiller& fill, AVDictionary* options_in,
            std::vector<std::uint8_t>* out, std::string* error) {
  // Ownership of options_in is taken before anything can fail, so every early return below frees
  // it.
  std::unique_ptr<AVDictionary, DictDeleter> options(options_in);
  const AVCodec* codec = avcodec_find_encoder(setup.codec);
  if (!codec) return Fail(error, std::string("this FFmpeg build has no ") + setup.name + " encoder");

  CodecContextPtr ctx(avcodec_alloc_context3(codec));
  FramePtr frame(av_frame_alloc());
  PacketPtr packet(av_packet_alloc());
  if (!ctx || !frame || !packet) return Fail(error, "out of memory");

  ctx->width = pic.width;
  ctx->height = pic.height;
  ctx->pix_fmt = setup.pix_fmt;
  ctx->time_base = AVRational{1, 25};
  ctx->sample_aspect_ratio = AVRational{1, 1};
  if (setup.codec == AV_CODEC_ID_MJPEG) {
    // Full-range YCbCr is what JFIF readers assume; a fixed quantiser keeps every still equally sharp.
    ctx->color_range = AVCOL_RANGE_JPEG;
    ctx->flags |= AV_CODEC_FLAG_QSCALE;
    // With QSCALE set, the encoder uses a fixed quantiser scale of 2, expressed in lambda units;
    // the frame carries the same value below because the encoder reads quality per frame.
    ctx->global_quality = 2 * FF_QP2LAMBDA;
  }

  // avcodec_open2 consumes the entries it recognises and may replace the dictionary with the
  // leftovers, so ownership is handed over for the call and taken back afterwards.
  AVDictionary* raw_options = options.release();
  int ret = avcodec_open2(ctx.get(), codec, &raw_options);
  options.reset(raw_options);
  if (ret < 0) return Fail(error, std::string("cannot open the ") + setup.name + " encoder: " + AvErrorText(ret));
  // Any entry still present was not recognised; an empty key with AV_DICT_IGNORE_SUFFIX matches
  // the first entry, whose name is reported.
  if (av_dict_count(options.get()) > 0) {
    return Fail(error, std::string("the ") + setup.name + " encoder ignored option " +
                           av_dict_get(options.get(), "", nullptr, AV_DICT_IGNORE_SUFFIX)->key);
  }

  frame->width = pic.width;
  frame->height = pic.height;
  frame->format = setup.pix_fmt;
  // Copied from the context so MJPEG sees full range and the fixed quality on the frame itself;
  // for other codecs these are left at their defaults.
  frame->color_range = ctx->color_range;
  frame->quality = ctx->global_quality;
  frame->pict_type = AV_PICTURE_TYPE_I;
  // Alignment 0 lets libavutil choose it, so linesize can exceed the row width; the fillers
  // therefore step rows by linesize.
  if ((ret = av_frame_get_buffer(frame.get(), 0)) < 0) return Fail(error, "cannot allocate a frame: " + AvErrorText(ret));
  // The filler sets *error itself when it fails.
  if (!fill(frame.get(), error)) return false;

  // The null frame puts the encoder into draining, so the loop below ends on AVERROR_EOF instead
  // of waiting for more input; ret keeps whichever call failed.
  if ((ret = avcodec_send_frame(ctx.get(), frame.get())) < 0 || (ret = avcodec_send_frame(ctx.get(), nullptr)) < 0) {
    return Fail(error, std::string("the ") + setup.name + " encoder failed: " + AvErrorText(ret));
  }
  out->clear();
  for (;;) {
    ret = avcodec_receive_packet(ctx.get(), packet.get());
    // After draining, AVERROR_EOF is the normal end, and any other negative value is an error.
    if (ret == AVERROR_EOF) break;
    if (ret < 0) return Fail(error, std::string("the ") + setup.name + " encoder failed: " + AvErrorText(ret));
    out->insert(out->end(), packet->data, packet->data + packet->size);
    // Releases the packet's data so the same packet can receive the next one.
    av_packet_unref(packet.get());
  }
  if (out->empty()) return Fail(error, std::string("the ") + setup.name + " encoder produced no data");
  return true;
}

// Copies each packed row, swapping the first and third bytes when the encoder wants BGR order. The
// picture view is captured by value, so the caller's pixels must stay alive until Encode calls the
// filler, which it does before returning.
FrameFiller PackedRgb(const Picture& pic, bool swap_red_blue) {
  return [pic, swap_red_blue](AVFrame* frame, std::string*) {
    const std::size_t row_bytes = static_cast<std::size_t>(pic.width) * 3;
    for (int y = 0; y < pic.height; ++y) {
      const std::uint8_t* src = pic.Row(y);
      std::uint8_t* dst = frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0];
      if (!swap_red_blue) {
        std::memcpy(dst, src, row_bytes);
        continue;
      }
      for (int x = 0; x < pic.width; ++x, src += 3, dst += 3) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
      }
    }
    return true;
  };
}

// JFIF full-range BT.601 in 16.16 fixed point. Done by hand rather than through swscale, which warns
// about the deprecated YUVJ formats the JPEG encoder wants and gains nothing at 4:4:4.
FrameFiller Yuv444(const Picture& pic) {
  // Fills three full-size planes, one sample per pixel in each.
  return [pic](AVFrame* frame, std::string*) {
    auto clamp = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
    for (int y = 0; y < pic.height; ++y) {
      const std::uint8_t* src = pic.Row(y);
      std::uint8_t* py = frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0];
      std::uint8_t* pu = frame->data[1] + static_cast<std::ptrdiff_t>(y) * frame->linesize[1];
      std::uint8_t* pv = frame->data[2] + static_cast<std::ptrdiff_t>(y) * frame->linesize[2];
      for (int x = 0; x < pic.width; ++x, src += 3) {
        const int r = src[0], g = src[1], b = src[2];
        // kHalf rounds the 16.16 result to nearest, and kBias also adds the chroma offset of 128.
        constexpr int kHalf = 1 << 15, kBias = (128 << 16) + kHalf;
        // The luma weights sum to 65536 and each chroma row sums to 0, so grey maps to itself: r =
        // g = b = 255 gives Y = 255 and U = V = 128.
        py[x] = clamp((19595 * r + 38470 * g + 7471 * b + kHalf) >> 16);
        pu[x] = clamp((-11059 * r - 21709 * g + 32768 * b + kBias) >> 16);
        pv[x] = clamp((32768 * r - 27439 * g - 5329 * b + kBias) >> 16);
      }
    }
    return true;
  };
}

// ---- GIF palette -------------------------------------------------------------------------------

using Palette = std::array<std::uint32_t, 256>;  // 0xAARRGGBB as libavcodec expects for PAL8

// Packs an opaque colour with alpha 0xFF in the top byte.
std::uint32_t Opaque(int r, int g, int b) {
  return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
         static_cast<std::uint32_t>(b);
}

std::uint8_t* IndexRow(AVFrame* frame, int y) { return frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0]; }

// Screenshots of flat graphics often have few colours; keeping them exact avoids any quantisation loss.
bool MapExactColours(const Picture& pic, AVFrame* frame, Palette* palette) {
  // Maps each colour to the palette slot it was first seen in.
  std::unordered_map<std::uint32_t, std::uint8_t> index;
  index.reserve(512);
  for (int y = 0; y < pic.height; ++y) {
    const std::uint8_t* src = pic.Row(y);
    std::uint8_t* dst = IndexRow(frame, y);
    for (int x = 0; x < pic.width; ++x, src += 3) {
      const std::uint32_t colour = Opaque(src[0], src[1], src[2]);
      auto it = index.find(colour);
      if (it == index.end()) {
        // A 257th distinct colour gives up and leaves indices and palette partly written. The
        // median cut that follows rewrites every index and every entry.
        if (index.size() == palette->size()) return false;
        // Taken before the insert, so slots run from 0 to 255 and fit the index byte.
        const auto slot = static_cast<std::uint8_t>(index.size());
        (*palette)[slot] = colour;
        it = index.emplace(colour, slot).first;
      }
      dst[x] = it->second;
    }
  }
  return true;
}

// Median cut over a 5-bit-per-channel histogram: boxes with many pixels spread over a wide colour range
// are split first, so large smooth areas (skies, faces) get the most palette entries.
void MapMedianCut(const Picture& pic, AVFrame* frame, Palette* palette) {
  // The 32768 bins use the top five bits of each channel: (200, 100, 50) gives 25 << 10 | 12 << 5
  // | 6 = 25990.
  constexpr int kBins = 1 << 15;
  auto bin_of = [](const std::uint8_t* p) { return ((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3); };

  // count and sum are accumulated from pixels; mean is filled once, from sum / count, for occupied
  // bins only.
  struct Bin {
    std::uint64_t count = 0;
    std::uint64_t sum[3] = {0, 0, 0};
    int mean[3] = {0, 0, 0};
  };
  std::vector<Bin> histogram(kBins);
  for (int y = 0; y < pic.height; ++y) {
    const std::uint8_t* src = pic.Row(y);
    for (int x = 0; x < pic.width; ++x, src += 3) {
      Bin& bin = histogram[bin_of(src)];
      ++bin.count;
      for (int c = 0; c < 3; ++c) bin.sum[c] += src[c];
    }
  }
  // used lists only occupied bins; every box is a contiguous range of it, and sorting a box only
  // reorders its own range.
  std::vector<int> used;
  for (int i = 0; i < kBins; ++i) {
    Bin& bin = histogram[i];
    if (bin.count == 0) continue;
    for (int c = 0; c < 3; ++c) bin.mean[c] = static_cast<int>(bin.sum[c] / bin.count);
    used.push_back(i);
  }

  // A box covers used[begin, end), holds count pixels, and records the channel with the widest
  // spread of bin means plus that spread.
  struct Box {
    std::size_t begin, end;
    std::uint64_t count;
    int axis;
    int range;
  };
  // On equal spreads the earlier channel wins, because the comparison is strict.
  auto measure = [&](std::size_t begin, std::size_t end) {
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    std::uint64_t count = 0;
    for (std::size_t i = begin; i < end; ++i) {
      const Bin& bin = histogram[used[i]];
      count += bin.count;
      for (int c = 0; c < 3; ++c) {
        lo[c] = std::min(lo[c], bin.mean[c]);
        hi[c] = std::max(hi[c], bin.mean[c]);
      }
    }
    Box box{begin, end, count, 0, hi[0] - lo[0]};
    for (int c = 1; c < 3; ++c) {
      if (hi[c] - lo[c] > box.range) box = Box{begin, end, count, c, hi[c] - lo[c]};
    }
    return box;
  };

  std::vector<Box> boxes{measure(0, used.size())};
  // Splits stop at 256 boxes or when no box has two bins and a nonzero spread.
  while (boxes.size() < palette->size()) {
    Box* pick = nullptr;
    double best = 0;
    for (Box& box : boxes) {
      const double score = static_cast<double>(box.count) * box.range;
      // The score is pixel count times spread, so a busy, varied box is split before a small or
      // flat one.
      if (box.end - box.begin >= 2 && box.range > 0 && score > best) {
        best = score;
        pick = &box;
      }
    }
    if (!pick) break;
    // Copied because *pick is overwritten with the lower half before the upper half is measured
    // from box.end.
    const Box box = *pick;
    std::sort(used.begin() + static_cast<std::ptrdiff_t>(box.begin), used.begin() + static_cast<std::ptrdiff_t>(box.end),
              [&](int a, int b) { return histogram[a].mean[box.axis] < histogram[b].mean[box.axis]; });
    // Grows the lower half until it holds at least half the pixels, always leaving one bin on each
    // side: counts 1, 1, 8 split into {1, 1} and {8}.
    std::size_t split = box.begin + 1;
    std::uint64_t below = histogram[used[box.begin]].count;
    while (split + 1 < box.end && below * 2 < box.count) below += histogram[used[split++]].count;
    *pick = measure(box.begin, split);
    boxes.push_back(measure(split, box.end));
  }

  // Entries beyond the number of boxes stay opaque black.
  palette->fill(Opaque(0, 0, 0));
  std::vector<std::array<int, 3>> entries;
  for (const Box& box : boxes) {
    std::uint64_t sum[3] = {0, 0, 0};
    for (std::size_t i = box.begin; i < box.end; ++i) {
      for (int c = 0; c < 3; ++c) sum[c] += histogram[used[i]].sum[c];
    }
    std::array<int, 3> mean{};
    // Each box holds at least one occupied bin, so count is never zero; the mean is pixel-weighted
    // and rounded.
    for (int c = 0; c < 3; ++c) mean[c] = static_cast<int>((sum[c] + box.count / 2) / box.count);
    (*palette)[entries.size()] = Opaque(mean[0], mean[1], mean[2]);
    entries.push_back(mean);
  }

  // A bin's nearest entry need not be its own box's mean near box borders, so search them all.
  std::vector<std::uint8_t> lookup(kBins, 0);
  // Picks each bin's nearest entry by squared distance between means, keeping the lower index on
  // ties; the largest distance, 3 * 255², stays below the starting 1 << 30.
  for (int key : used) {
    const Bin& bin = histogram[key];
    int best = 0, best_distance = 1 << 30;
    for (std::size_t e = 0; e < entries.size(); ++e) {
      int distance = 0;
      for (int c = 0; c < 3; ++c) {
        const int d = bin.mean[c] - entries[e][c];
        distance += d * d;
      }
      if (distance < best_distance) {
        best_distance = distance;
        best = static_cast<int>(e);
      }
    }
    lookup[key] = static_cast<std::uint8_t>(best);
  }
  // Every pixel takes the entry chosen for its bin.
  for (int y = 0; y < pic.height; ++y) {
    const std::uint8_t* src = pic.Row(y);
    std::uint8_t* dst = IndexRow(frame, y);
    for (int x = 0; x < pic.width; ++x, src += 3) dst[x] = lookup[bin_of(src)];
  }
}

// A PAL8 frame keeps its 256 palette entries in data[1].
FrameFiller Indexed(const Picture& pic) {
  return [pic](AVFrame* frame, std::string* error) {
    if (!frame->data[1]) return Fail(error, "the frame has no palette plane");
    Palette palette;
    // Every entry stays opaque: the encoder treats a translucent entry as the transparent colour.
    palette.fill(Opaque(0, 0, 0));
    // Exact colours are tried first; the median cut runs only when there are more than 256 of
    // them.
    if (!MapExactColours(pic, frame, &palette)) MapMedianCut(pic, frame, &palette);
    std::memcpy(frame->data[1], palette.data(), sizeof palette);
    return true;
  };
}

}  // namespace

// Rejects bad input before any encoder is opened, so a failed call never touches the file at path.
bool WriteStill(const std::string& path, StillFormat format, const std::uint8_t* rgb, int width, int height, int stride,
                std::string* error) {
  if (path.empty()) return Fail(error, "no file name");
  if (!rgb) return Fail(error, "no picture");
  if (width <= 0 || height <= 0) return Fail(error, "the picture has no pixels");
  // Compared in 64 bits so width * 3 cannot overflow int.
  if (static_cast<std::int64_t>(stride) < static_cast<std::int64_t>(width) * 3) {
    return Fail(error, "the row stride is shorter than a row of pixels");
  }
  // libavutil refuses dimensions whose plane sizes would overflow its own arithmetic.
  if (av_image_check_size(static_cast<unsigned>(width), static_cast<unsigned>(height), 0, nullptr) < 0) {
    return Fail(error, "the picture is too large");
  }

  const Picture pic{rgb, width, height, stride};
  // Encode takes ownership even when no option is set, so every branch passes it on.
  AVDictionary* options = nullptr;
  std::vector<std::uint8_t> bytes;
  bool ok = false;
  switch (format) {
    case StillFormat::Bmp:
      // The BMP encoder takes BGR24, so red and blue are swapped while copying.
      ok = Encode({AV_CODEC_ID_BMP, AV_PIX_FMT_BGR24, "BMP"}, pic, PackedRgb(pic, true), options, &bytes, error);
      break;
    case StillFormat::Jpeg:
      // 4:4:4 keeps odd sizes and thin coloured edges (subtitles, UI) free of chroma bleeding.
      ok = Encode({AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUVJ444P, "JPEG"}, pic, Yuv444(pic), options, &bytes, error);
      break;
    case StillFormat::Png:
      // The encoder's default is no row filter, which compresses video frames poorly.
      av_dict_set(&options, "pred", "paeth", 0);
      ok = Encode({AV_CODEC_ID_PNG, AV_PIX_FMT_RGB24, "PNG"}, pic, PackedRgb(pic, false), options, &bytes, error);
      break;
    case StillFormat::Tiff:
      // Requests deflate compression; an unrecognised value or option makes the encode fail
      // instead of being ignored.
      av_dict_set(&options, "compression_algo", "deflate", 0);
      ok = Encode({AV_CODEC_ID_TIFF, AV_PIX_FMT_RGB24, "TIFF"}, pic, PackedRgb(pic, false), options, &bytes, error);
      break;
    case StillFormat::Gif:
      ok = Encode({AV_CODEC_ID_GIF, AV_PIX_FMT_PAL8, "GIF"}, pic, Indexed(pic), options, &bytes, error);
      // The encoder is built for streams of frames and leaves the end-of-file marker to the muxer.
      if (ok) bytes.push_back(0x3B);
      break;
    // Reached by a format value outside the enumerators, such as one cast from an int; options is
    // still null here.
    default:
      return Fail(error, "unknown picture format");
  }
  if (!ok) return false;
  // Only fully encoded bytes reach the file.
  return WriteWholeFile(path, bytes.data(), bytes.size(), error);
}

}  // namespace media
