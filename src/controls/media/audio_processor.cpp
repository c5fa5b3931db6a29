#include "controls/media/audio_processor.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>

#include "controls/media/stage_costs.h"

namespace media {
namespace {

constexpr int kChunk = 1024;
// Sound kept of a segment for playing it again: what a loop of no length
// takes between two jumps back at the fastest speed, with room to spare.
constexpr int kHeadSeconds = 2;

float GainOf(int hundredths_db) {
  if (hundredths_db <= -10000) return 0.0f;
  return static_cast<float>(std::pow(10.0, std::min(hundredths_db, 0) / 2000.0));
}

}  // namespace

AudioProcessor::AudioProcessor(int sample_rate)
    : sample_rate_(sample_rate),
      fade_length_(std::max(1, sample_rate / 200)),  // 5 ms
      stretch_(MakeStretcher(sample_rate)),
      stamper_(sample_rate),
      clock_(sample_rate) {
  scratch_.resize(static_cast<std::size_t>(kChunk) * kOutputChannels);
  resampler_.Reset();
}

AudioProcessor::~AudioProcessor() = default;

void AudioProcessor::Attach(AudioBlockQueue* blocks, SegmentCounter* segments) {
  std::lock_guard lock(mu_);
  blocks_ = blocks;
  segments_ = segments;
  serial_ = -1;
  finished_serial_.store(-1);
}

void AudioProcessor::Detach() {
  std::lock_guard lock(mu_);
  blocks_ = nullptr;
  segments_ = nullptr;
  serial_ = -1;
}

bool AudioProcessor::Rerun() {
  std::lock_guard lock(mu_);
  if (!segments_) return false;
  if (segments_->Serial() == blocks_serial_ && !head_whole_) return false;
  segments_->Rerun();
  return true;
}

void AudioProcessor::ResetSegment(const Segment& segment) {
  // A new segment shares nothing with the old one: no tail of the old sound
  // may leak into the new position.
  stretch_->clear();
  stamper_.Reset(segment.target);
  resampler_.Reset();
  serial_ = segment.run;
  // A new run of the same segment plays what was kept of it again (Rerun()
  // makes one only while all of it is kept); a new segment is kept anew.
  if (segment.serial != blocks_serial_) {
    blocks_serial_ = segment.serial;
    head_.clear();
    head_frames_ = 0;
    head_whole_ = true;
  }
  replay_ = 0;
  input_done_ = false;
  StartFade();
  // Only older segments' blocks are stale. A newer segment's may be there
  // already: a decoder that found its search had landed late began it after
  // this pull read the current one. They are the next pull's to play, their
  // end with them; dropped here, that segment would never be heard to end.
  const int serial = blocks_serial_;
  blocks_->DropIf([serial](const AudioBlock& b) { return b.serial < serial; });
}

const AudioBlock* AudioProcessor::NextBlock(std::chrono::milliseconds wait) {
  if (replay_ < head_.size()) return &head_[replay_++];
  // Blocks of an older segment can still trickle in right after a seek.
  // A newer segment's (one begun while this pull waits) stay for the next
  // pull, which starts that segment: taken here they would be lost, its end
  // with them.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  const int serial = blocks_serial_;
  std::optional<AudioBlock> block;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    block = blocks_->PopIf(std::max(left, std::chrono::milliseconds(0)),
                           [serial](const AudioBlock& b) { return b.serial <= serial; });
    if (!block || block->serial == serial) break;
  }
  if (!block) return nullptr;
  const long frames = static_cast<long>(block->samples.size() / kOutputChannels);
  if (head_whole_ && head_frames_ + frames <= static_cast<long>(kHeadSeconds) * sample_rate_) {
    head_frames_ += frames;
    head_.push_back(std::move(*block));
    replay_ = head_.size();
    return &head_.back();
  }
  // Played on too far to be played again from memory.
  head_whole_ = false;
  head_.clear();
  head_frames_ = 0;
  replay_ = 0;
  taken_ = std::move(*block);
  return &taken_;
}

void AudioProcessor::ApplySettings() {
  const int tempo = tempo_.load();
  const int pitch = pitch_.load();
  const double rate = rate_.load();
  if (tempo != applied_tempo_) {
    stretch_->setTempoChange(tempo);
    stamper_.SetTempo(tempo);
  }
  if (pitch != applied_pitch_) {
    stretch_->setPitchSemiTones(pitch);
    stamper_.SetPitch(pitch);
  }
  if (rate != applied_rate_) resampler_.SetRate(rate);
  applied_tempo_ = tempo;
  applied_pitch_ = pitch;
  applied_rate_ = rate;
}

int AudioProcessor::Pull(float* out, int frames, std::chrono::milliseconds wait) {
  const auto at = std::chrono::steady_clock::now();
  std::fill(out, out + static_cast<std::size_t>(frames) * kOutputChannels, 0.0f);
  std::lock_guard lock(mu_);
  if (times_.size() < static_cast<std::size_t>(frames)) times_.resize(static_cast<std::size_t>(frames));
  // The sound's end is told once, in the pull it came in; a pull that began
  // a new segment (the first one, or the first after a seek) may end it at
  // once, and the old segment having ended must not hide that.
  const int serial_before = serial_;
  const bool was_finished = Finished(serial_);
  const int produced = Produce(out, frames, wait);
  Declick(out, frames, produced);
  stamper_.Stamp(times_.data(), frames, produced);
  const bool ended_before = was_finished && serial_ == serial_before;
  const int sound_end = !ended_before && Finished(serial_) ? produced : -1;
  clock_.Rendered(at, serial_, times_.data(), frames, sound_end);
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

void AudioProcessor::Stretch(const float* samples, int frames) {
  Timed(Stage::SoundTouch, [&] { stretch_->putSamples(samples, static_cast<unsigned>(frames)); });
  stamper_.Feed(frames);
}

int AudioProcessor::TakeStretched() {
  const unsigned got = Timed(Stage::SoundTouch, [&] { return stretch_->receiveSamples(scratch_.data(), kChunk); });
  if (got == 0) return 0;
  const double* times = stamper_.Take(static_cast<int>(got));
  Timed(Stage::Resampler, [&] { resampler_.Write(scratch_.data(), static_cast<int>(got), times); });
  return static_cast<int>(got);
}

int AudioProcessor::Produce(float* out, int frames, std::chrono::milliseconds wait) {
  if (!blocks_) return 0;
  const Segment segment = segments_->Current();
  if (segment.run != serial_) ResetSegment(segment);
  if (!playing_.load() || finished_serial_.load() == serial_) return 0;
  ApplySettings();

  int produced = 0;
  while (produced < frames) {
    produced += Timed(Stage::Resampler, [&] {
      return resampler_.Read(out + static_cast<std::size_t>(produced) * kOutputChannels, frames - produced,
                             times_.data() + produced);
    });
    if (produced >= frames) break;
    if (TakeStretched() > 0) continue;
    if (input_done_) {
      finished_serial_.store(serial_);
      break;
    }
    const AudioBlock* block = NextBlock(wait);
    if (!block) break;  // underrun: the rest stays silent
    if (block->end) {
      Timed(Stage::SoundTouch, [&] {
        stretch_->flush();
        stamper_.Flush();
      });
      input_done_ = true;
      continue;
    }
    Stretch(block->samples.data(), static_cast<int>(block->samples.size() / kOutputChannels));
  }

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
  return produced;
}

}  // namespace media
