#include "controls/media/ffmpeg_util.h"

#include <cstdlib>
#include <mutex>

namespace media {

std::string AvErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

CodecContextPtr OpenDecoder(const AVStream* stream, std::string* error) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) {
    if (error) *error = "no decoder for " + std::string(avcodec_get_name(stream->codecpar->codec_id));
    return nullptr;
  }
  CodecContextPtr ctx(avcodec_alloc_context3(codec));
  if (!ctx) return nullptr;
  if (avcodec_parameters_to_context(ctx.get(), stream->codecpar) < 0) return nullptr;
  ctx->pkt_timebase = stream->time_base;
  ctx->thread_count = 0;  // let FFmpeg pick by core count
  int rc = avcodec_open2(ctx.get(), codec, nullptr);
  if (rc < 0) {
    if (error) *error = "cannot open " + std::string(codec->name) + ": " + AvErrorText(rc);
    return nullptr;
  }
  return ctx;
}

void QuietFfmpegLogging() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Damaged files make decoders complain on every packet; a player shows
    // what decodes and stays quiet. TUNEVANE_FFMPEG_LOG=1 brings it back.
    const char* want = std::getenv("TUNEVANE_FFMPEG_LOG");
    av_log_set_level(want && *want == '1' ? AV_LOG_WARNING : AV_LOG_FATAL);
  });
}

}  // namespace media
