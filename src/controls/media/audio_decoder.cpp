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
// No block holds more frames than this, so the queue, the stretcher and each
// pull of the sound thread do a bounded amount of work per block, whatever
// rate a file claims (at 1 Hz every sample becomes a second of sound).
constexpr long kMaxBlockFrames = 8192;

// Float sound may hold anything; a sample that is not a finite number would
// spread through every filter after it.
float Playable(float sample) {
  if (std::isnan(sample)) return 0.0f;
  if (std::isinf(sample)) return sample > 0.0f ? 1.0f : -1.0f;
  return sample;
}

}  // namespace

AudioDecoder::AudioDecoder(AVStream* stream, double zero, int out_rate, PacketQueue* in, AudioBlockQueue* out,
                           SegmentCounter* segments, std::function<bool(int)> seek_earlier)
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
  const double frame_time = FrameTime(frame);
  const auto format = static_cast<AVSampleFormat>(frame->format);
  const bool planar = av_sample_fmt_is_planar(format) != 0;
  const int channels = std::max(1, frame->ch_layout.nb_channels);
  const long step = static_cast<long>(av_get_bytes_per_sample(format)) * (planar ? 1 : channels);
  in_.resize(static_cast<std::size_t>(planar ? channels : 1));
  // A slice at a time, each converting to at most about one block.
  const long slice = std::max(1L, kMaxBlockFrames * frame->sample_rate / out_rate_);
  for (long done = 0; done < frame->nb_samples; done += slice) {
    if (Stale()) return;
    const int count = static_cast<int>(std::min<long>(slice, frame->nb_samples - done));
    for (std::size_t plane = 0; plane < in_.size(); ++plane) in_[plane] = frame->extended_data[plane] + done * step;
    // Frames already inside the resampler come out first: they are older.
    const double delayed = static_cast<double>(swr_get_delay(swr_.get(), out_rate_)) / out_rate_;
    const double time =
        (std::isnan(frame_time) ? next_time_ + delayed : frame_time + static_cast<double>(done) / frame->sample_rate) -
        delayed;
    const int capacity = swr_get_out_samples(swr_.get(), count);
    if (capacity <= 0) return;
    buffer_.resize(static_cast<std::size_t>(capacity) * kOutputChannels);
    auto* out = reinterpret_cast<std::uint8_t*>(buffer_.data());
    const int got = swr_convert(swr_.get(), &out, capacity, in_.data(), count);
    if (got > 0 && !Emit(buffer_.data(), got, time)) return;
  }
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

bool AudioDecoder::Emit(const float* data, long frames, double time) {
  const double rate = out_rate_;
  const bool first = !started_;
  if (first) {
    if (time + frames / rate <= target_) return true;  // wholly before the target
    if (time > target_ + kOvershoot && seek_earlier_ && seek_earlier_(serial_)) return false;
    started_ = true;
    next_time_ = target_;
  }
  // The first block starts exactly on the target; later ones tolerate jitter.
  const double tolerance = first ? 0.5 / rate : kGapTolerance;
  const double gap = time - next_time_;
  if (gap > tolerance) {
    if (!Push(nullptr, std::lround(std::min(gap, kMaxSilence) * rate))) return false;
    next_time_ = time;
  } else if (gap < -tolerance) {
    const long skip = std::lround(-gap * rate);
    if (skip >= frames) return true;
    data += skip * kOutputChannels;
    frames -= skip;
  }
  return Push(data, frames);
}

bool AudioDecoder::Push(const float* data, long frames) {
  const double start = next_time_;
  const int serial = serial_;
  for (long done = 0; done < frames;) {
    const long count = std::min(frames - done, kMaxBlockFrames);
    AudioBlock block;
    block.serial = serial;
    block.time = next_time_;
    if (data) {
      const float* from = data + done * kOutputChannels;
      block.samples.resize(static_cast<std::size_t>(count) * kOutputChannels);
      std::transform(from, from + count * kOutputChannels, block.samples.begin(), Playable);
    } else {
      block.samples.assign(static_cast<std::size_t>(count) * kOutputChannels, 0.0f);
    }
    done += count;
    next_time_ = start + static_cast<double>(done) / out_rate_;
    if (!out_->Push(std::move(block), count, [this, serial] { return segments_->Serial() != serial; })) return false;
  }
  return true;
}

}  // namespace media
