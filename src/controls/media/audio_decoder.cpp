#include "controls/media/audio_decoder.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/opt.h>
}

namespace media {
namespace {

// Timestamps in real files wobble by a few milliseconds; only a bigger
// difference is a real gap (filled) or overlap (trimmed).
constexpr double kGapTolerance = 0.04;
constexpr double kMaxSilence = 5.0;
// A seek that starts this late was a search that overshot.
constexpr double kOvershoot = 0.1;

}  // namespace

AudioDecoder::AudioDecoder(AVStream* stream, double zero, int out_rate, PacketQueue* in, AudioBlockQueue* out,
                           SegmentClock* segments, std::function<bool(int)> seek_earlier)
    : DecoderThread(stream, zero, in, segments),
      out_rate_(out_rate),
      out_(out),
      seek_earlier_(std::move(seek_earlier)) {}

AudioDecoder::~AudioDecoder() {
  Join();
  av_channel_layout_uninit(&swr_layout_);
}

void AudioDecoder::OnStart() {
  started_ = false;
  next_time_ = target_;
  if (swr_) swr_init(swr_.get());  // forget samples of the previous segment
}

bool AudioDecoder::EnsureResampler(const AVFrame* frame) {
  AVChannelLayout layout{};
  if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels <= 0)
    av_channel_layout_default(&layout, std::max(1, frame->ch_layout.nb_channels));
  else
    av_channel_layout_copy(&layout, &frame->ch_layout);
  const bool same = swr_ && swr_rate_ == frame->sample_rate && swr_format_ == frame->format &&
                    av_channel_layout_compare(&layout, &swr_layout_) == 0;
  if (same) {
    av_channel_layout_uninit(&layout);
    return true;
  }
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  SwrContext* raw = nullptr;
  int rc = swr_alloc_set_opts2(&raw, &stereo, AV_SAMPLE_FMT_FLT, out_rate_, &layout,
                               static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
  swr_.reset(raw);
  if (rc >= 0) rc = swr_init(swr_.get());
  av_channel_layout_uninit(&swr_layout_);
  swr_layout_ = layout;
  swr_rate_ = frame->sample_rate;
  swr_format_ = frame->format;
  if (rc < 0) {
    swr_.reset();
    return false;
  }
  return true;
}

void AudioDecoder::OnFrame(AVFrame* frame) {
  if (frame->nb_samples <= 0 || frame->sample_rate <= 0 || !EnsureResampler(frame)) return;
  double time = FrameTime(frame);
  // Frames already inside the resampler come out first: they are older.
  const double delayed = static_cast<double>(swr_get_delay(swr_.get(), out_rate_)) / out_rate_;
  if (std::isnan(time)) time = next_time_ + delayed;
  time -= delayed;
  const int capacity = swr_get_out_samples(swr_.get(), frame->nb_samples);
  if (capacity <= 0) return;
  buffer_.resize(static_cast<std::size_t>(capacity) * kOutputChannels);
  auto* out = reinterpret_cast<std::uint8_t*>(buffer_.data());
  const int got = swr_convert(swr_.get(), &out, capacity, const_cast<const std::uint8_t**>(frame->extended_data),
                              frame->nb_samples);
  if (got > 0) Emit(buffer_.data(), got, time);
}

void AudioDecoder::OnEnd() {
  if (swr_) {
    const int capacity = std::max(0, swr_get_out_samples(swr_.get(), 0));
    if (capacity > 0) {
      buffer_.resize(static_cast<std::size_t>(capacity) * kOutputChannels);
      auto* out = reinterpret_cast<std::uint8_t*>(buffer_.data());
      const int got = swr_convert(swr_.get(), &out, capacity, nullptr, 0);
      if (got > 0 && started_) Emit(buffer_.data(), got, next_time_);
    }
  }
  AudioBlock end;
  end.serial = serial_;
  end.time = next_time_;
  end.end = true;
  const int serial = serial_;
  out_->Push(std::move(end), 0, [this, serial] { return segments_->Serial() != serial; });
}

void AudioDecoder::Emit(const float* data, long frames, double time) {
  const double rate = out_rate_;
  const bool first = !started_;
  if (first) {
    if (time + frames / rate <= target_) return;  // wholly before the target
    if (time > target_ + kOvershoot && seek_earlier_ && seek_earlier_(serial_)) return;
    started_ = true;
    next_time_ = target_;
  }
  // The first block starts exactly on the target; later ones tolerate jitter.
  const double tolerance = first ? 0.5 / rate : kGapTolerance;
  const double gap = time - next_time_;
  if (gap > tolerance) {
    PushSilence(std::lround(std::min(gap, kMaxSilence) * rate));
    next_time_ = time;
  } else if (gap < -tolerance) {
    const long skip = std::lround(-gap * rate);
    if (skip >= frames) return;
    data += skip * kOutputChannels;
    frames -= skip;
  }
  if (frames <= 0) return;
  Push(std::vector<float>(data, data + frames * kOutputChannels), next_time_);
}

void AudioDecoder::PushSilence(long frames) {
  if (frames <= 0) return;
  Push(std::vector<float>(static_cast<std::size_t>(frames) * kOutputChannels, 0.0f), next_time_);
}

void AudioDecoder::Push(std::vector<float> samples, double time) {
  const long frames = static_cast<long>(samples.size() / kOutputChannels);
  AudioBlock block;
  block.serial = serial_;
  block.time = time;
  block.samples = std::move(samples);
  next_time_ = time + static_cast<double>(frames) / out_rate_;
  const int serial = serial_;
  out_->Push(std::move(block), frames, [this, serial] { return segments_->Serial() != serial; });
}

}  // namespace media
