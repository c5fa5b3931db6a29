#include "controls/media/audio_processor.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>

#include "controls/media/stage_costs.h"

namespace media {
namespace {

constexpr int kChunk = 1024;

float GainOf(int hundredths_db) {
  if (hundredths_db <= -10000) return 0.0f;
  return static_cast<float>(std::pow(10.0, std::min(hundredths_db, 0) / 2000.0));
}

}  // namespace

AudioProcessor::AudioProcessor(int sample_rate)
    : sample_rate_(sample_rate),
      fade_length_(std::max(1, sample_rate / 200)),  // 5 ms
      stretch_(std::make_unique<soundtouch::SoundTouch>()) {
  stretch_->setSampleRate(static_cast<unsigned>(sample_rate));
  stretch_->setChannels(kOutputChannels);
  stretch_->setRateChange(0);
  scratch_.resize(static_cast<std::size_t>(kChunk) * kOutputChannels);
  resampler_.Reset();
}

AudioProcessor::~AudioProcessor() = default;

double AudioProcessor::Speed() const {
  return (1.0 + tempo_.load() / 100.0) * rate_.load();
}

void AudioProcessor::Attach(AudioBlockQueue* blocks, SegmentClock* segments) {
  std::lock_guard lock(mu_);
  blocks_ = blocks;
  segments_ = segments;
  serial_ = -1;
  finished_serial_.store(-1);
  std::lock_guard clock_lock(clock_mu_);
  clock_ = AudioClockSample{};
}

void AudioProcessor::Detach() {
  std::lock_guard lock(mu_);
  blocks_ = nullptr;
  segments_ = nullptr;
  serial_ = -1;
}

void AudioProcessor::ResetSegment(const Segment& segment) {
  // A new segment shares nothing with the old one: no tail of the old sound
  // may leak into the new position.
  stretch_->clear();
  resampler_.Reset();
  serial_ = segment.serial;
  media_ = segment.target;
  started_ = false;
  input_done_ = false;
  StartFade();
  const int serial = serial_;
  blocks_->DropIf([serial](const AudioBlock& b) { return b.serial != serial; });
  std::lock_guard clock_lock(clock_mu_);
  clock_ = AudioClockSample{};
  clock_.serial = serial_;
  clock_.segment_start = clock_.start = clock_.end = media_;
  clock_.at = std::chrono::steady_clock::now();
}

void AudioProcessor::ApplySettings() {
  const int tempo = tempo_.load();
  const int pitch = pitch_.load();
  const double rate = rate_.load();
  if (tempo != applied_tempo_) stretch_->setTempoChange(tempo);
  if (pitch != applied_pitch_) stretch_->setPitchSemiTones(pitch);
  if (rate != applied_rate_) resampler_.SetRate(rate);
  applied_tempo_ = tempo;
  applied_pitch_ = pitch;
  applied_rate_ = rate;
}

int AudioProcessor::Pull(float* out, int frames, std::chrono::milliseconds wait) {
  std::fill(out, out + static_cast<std::size_t>(frames) * kOutputChannels, 0.0f);
  std::lock_guard lock(mu_);
  const int produced = Produce(out, frames, wait);
  Declick(out, frames, produced);
  return produced;
}

void AudioProcessor::StartFade() {
  fade_from_[0] = last_[0];
  fade_from_[1] = last_[1];
  fade_left_ = fade_length_;
}

void AudioProcessor::Declick(float* out, int frames, int produced) {
  // A jump, a pause or an underrun would otherwise step from wherever the
  // wave stood straight to another value: an audible click. Blend from the
  // last value sent over a few milliseconds instead. Nothing of the old
  // sound is played, only its last sample held and faded.
  for (int i = 0; i < frames; ++i) {
    const bool silent = i >= produced;
    if (silent != silent_ && fade_left_ == 0) StartFade();
    silent_ = silent;
    float* frame = out + static_cast<std::size_t>(i) * kOutputChannels;
    if (fade_left_ > 0) {
      const float w = static_cast<float>(fade_left_) / static_cast<float>(fade_length_);
      frame[0] = frame[0] * (1.0f - w) + fade_from_[0] * w;
      frame[1] = frame[1] * (1.0f - w) + fade_from_[1] * w;
      --fade_left_;
    }
    last_[0] = frame[0];
    last_[1] = frame[1];
  }
}

int AudioProcessor::Produce(float* out, int frames, std::chrono::milliseconds wait) {
  if (!blocks_) return 0;
  const Segment segment = segments_->Current();
  if (segment.serial != serial_) ResetSegment(segment);
  if (!playing_.load() || finished_serial_.load() == serial_) return 0;
  ApplySettings();
  const double speed = (1.0 + applied_tempo_ / 100.0) * applied_rate_;

  int produced = 0;
  while (produced < frames) {
    produced += Timed(Stage::Resampler, [&] {
      return resampler_.Read(out + static_cast<std::size_t>(produced) * kOutputChannels, frames - produced);
    });
    if (produced >= frames) break;
    const unsigned got = Timed(Stage::SoundTouch, [&] { return stretch_->receiveSamples(scratch_.data(), kChunk); });
    if (got > 0) {
      Timed(Stage::Resampler, [&] { resampler_.Write(scratch_.data(), static_cast<int>(got)); });
      continue;
    }
    if (input_done_) {
      finished_serial_.store(serial_);
      break;
    }
    // Blocks of an older segment can still trickle in right after a seek.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::optional<AudioBlock> block;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      block = blocks_->Pop(std::max(left, std::chrono::milliseconds(0)));
      if (!block || block->serial == serial_) break;
    }
    if (!block) break;  // underrun: the rest stays silent
    if (block->end) {
      Timed(Stage::SoundTouch, [&] { stretch_->flush(); });
      input_done_ = true;
      continue;
    }
    Timed(Stage::SoundTouch, [&] {
      stretch_->putSamples(block->samples.data(), static_cast<unsigned>(block->samples.size() / kOutputChannels));
    });
  }
  if (produced > 0) started_ = true;

  const float target_gain = GainOf(volume_.load());
  if (produced > 0) {
    // Ramp over the buffer so a volume step never clicks.
    const float step = (target_gain - gain_) / static_cast<float>(produced);
    float g = gain_;
    for (int i = 0; i < produced; ++i, g += step) {
      out[i * kOutputChannels] *= g;
      out[i * kOutputChannels + 1] *= g;
    }
  }
  gain_ = target_gain;

  const double start = media_;
  media_ += produced * speed / sample_rate_;
  std::lock_guard clock_lock(clock_mu_);
  clock_.serial = serial_;
  clock_.started = started_;
  clock_.segment_start = segment.target;
  clock_.start = start;
  clock_.end = media_;
  clock_.speed = speed;
  clock_.at = std::chrono::steady_clock::now();
  return produced;
}

AudioClockSample AudioProcessor::Clock() const {
  std::lock_guard lock(clock_mu_);
  return clock_;
}

}  // namespace media
