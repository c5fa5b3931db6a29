/*
 * Decodes a file with libavformat and libavcodec, apart from the player, to give the expected
 * picture for a time, and compares two images pixel by pixel. ReferencePicture opens the best
 * video stream and feeds its packets to the decoder in file order. Each frame whose time is not
 * past the target is converted into a QImage by ToImage through swscale, replacing the previous
 * one. DifferentPixels then measures how far a player's still is from that reference.
 */
#include "media/support/reference_decode.h"

#include <algorithm>
#include <cstdlib>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace media_test {
namespace {

// The frame at its own size, converted as stills of square-pixel video
// always were (swscale, bilinear).
QImage ToImage(const AVFrame* frame) {
  // Into a frame of FFmpeg's own (aligned, padded): swscale's vector code
  // writes past the end of an exact-size picture at some widths.
  AVFrame* bgra = av_frame_alloc();
  bgra->format = AV_PIX_FMT_BGRA;
  bgra->width = frame->width;
  bgra->height = frame->height;
  QImage image;
  SwsContext* sws = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                   frame->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  // Any step that fails leaves the image null, and the context and frame are freed either way.
  if (sws && av_frame_get_buffer(bgra, 64) >= 0 &&
      sws_scale(sws, frame->data, frame->linesize, 0, frame->height, bgra->data, bgra->linesize) == frame->height) {
    // The QImage only wraps FFmpeg's buffer, so copy() takes the pixels before av_frame_free
    // releases them. The BGRA byte order matches Format_RGB32 on little-endian machines.
    image = QImage(bgra->data[0], bgra->width, bgra->height, bgra->linesize[0], QImage::Format_RGB32).copy();
  }
  sws_freeContext(sws);
  av_frame_free(&bgra);
  return image;
}

}  // namespace

QImage ReferencePicture(const std::string& path, double seconds) {
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0) return {};
  // Stream info fills in codec parameters and start_time for containers whose headers lack them.
  avformat_find_stream_info(fmt, nullptr);
  const int index = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  QImage best;
  if (index >= 0) {
    AVStream* stream = fmt->streams[index];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(ctx, stream->codecpar);
    // Gives the decoder the stream's time base, so best_effort_timestamp below is in the same
    // units as stream->time_base.
    ctx->pkt_timebase = stream->time_base;
    avcodec_open2(ctx, codec, nullptr);
    // Times are counted from the container's start. With start_time at 1.4 s, a frame at 2.88 s of
    // stream time counts as 1.48 s.
    const double zero = fmt->start_time == AV_NOPTS_VALUE ? 0.0 : fmt->start_time / double(AV_TIME_BASE);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool done = false;
    auto take = [&] {
      while (avcodec_receive_frame(ctx, frame) == 0) {
        const double t = frame->best_effort_timestamp * av_q2d(stream->time_base) - zero;
        // The 1e-4 s slack keeps a frame that lies exactly at the target in the result, even when
        // rounding puts it a hair later.
        if (t <= seconds + 1e-4) {
          best = ToImage(frame);
        } else {
          // Frames come out in display order, so the first one past the target ends the reading
          // loop. Frames still queued in the decoder are drained but not kept.
          done = true;
        }
        av_frame_unref(frame);
      }
    };
    while (!done && av_read_frame(fmt, pkt) >= 0) {
      if (pkt->stream_index == index) {
        avcodec_send_packet(ctx, pkt);
        take();
      }
      av_packet_unref(pkt);
    }
    // A null packet flushes the decoder, which then returns the frames it held back for
    // reordering.
    avcodec_send_packet(ctx, nullptr);
    take();
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
  }
  avformat_close_input(&fmt);
  return best;
}

double DifferentPixels(const QImage& a, const QImage& b, int tolerance) {
  // A null first image, or images of different sizes, count as entirely different; two null images
  // also give 1.0.
  if (a.size() != b.size() || a.isNull()) return 1.0;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  long different = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col) {
      // The largest channel difference decides. A pixel off by 30 in red alone exceeds the default
      // tolerance of 24.
      const int d = std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                              std::abs(qBlue(p[col]) - qBlue(q[col]))});
      if (d > tolerance) ++different;
    }
  }
  // For 176x144 (25,344 pixels), 25 differing pixels give about 0.00099, just under a limit of
  // 0.001.
  return static_cast<double>(different) / (x.width() * x.height());
}

}  // namespace media_test
