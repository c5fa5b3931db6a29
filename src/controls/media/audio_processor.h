#pragma once

// The pulled end of the audio chain: decoded blocks -> SoundTouch (tempo,
// pitch) -> rate resampler -> volume -> the sink's buffer. It runs on the
// sink's thread (SDL's callback, the paced fallback thread, or a test that
// pulls), one buffer at a time, and applies setting changes between buffers.
// It also keeps the audio clock: the media time of every pulled buffer.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "controls/media/audio_decoder.h"
#include "controls/media/rate_resampler.h"
#include "controls/media/segment.h"

namespace soundtouch {
class SoundTouch;
}

namespace media {

// What the last pull produced, for the clock.
struct AudioClockSample {
  int serial = -1;
  bool started = false;       // the segment's audio has begun playing
  double segment_start = 0.0; // target of the segment
  double start = 0.0;         // media time of the buffer's first frame
  double end = 0.0;           // media time just after its last frame
  double speed = 1.0;         // media seconds per second heard in it
  std::chrono::steady_clock::time_point at{};
};

class AudioProcessor {
 public:
  explicit AudioProcessor(int sample_rate);
  ~AudioProcessor();

  int SampleRate() const { return sample_rate_; }

  // Settings; any thread. Taken over at the start of the next buffer.
  void SetTempo(int percent) { tempo_.store(percent); }
  void SetPitch(int semitones) { pitch_.store(semitones); }
  void SetRate(double rate) {
    RateResampler::Prepare(rate);  // the filter is built here, not in the audio thread
    rate_.store(rate);
  }
  void SetVolume(int hundredths_db) { volume_.store(hundredths_db); }
  // Media seconds that pass per second heard.
  double Speed() const;

  // Connects the blocks of one opened media; Detach() before they go away.
  void Attach(AudioBlockQueue* blocks, SegmentClock* segments);
  void Detach();
  // While not playing, pulls return silence and the clock stands still.
  void SetPlaying(bool playing) { playing_.store(playing); }

  // Fills `frames` interleaved stereo frames (silence where nothing is
  // ready). Waits up to `wait` for decoded audio; a real-time sink passes 0.
  // Returns the frames of real audio produced.
  int Pull(float* out, int frames, std::chrono::milliseconds wait);

  AudioClockSample Clock() const;
  // True once every frame of segment `serial` has been pulled.
  bool Finished(int serial) const { return finished_serial_.load() == serial; }

 private:
  int Produce(float* out, int frames, std::chrono::milliseconds wait);
  void Declick(float* out, int frames, int produced);
  void StartFade();
  void ResetSegment(const Segment& segment);
  void ApplySettings();

  const int sample_rate_;
  const int fade_length_;  // frames
  std::atomic<int> tempo_{0};
  std::atomic<int> pitch_{0};
  std::atomic<double> rate_{1.0};
  std::atomic<int> volume_{0};
  std::atomic<bool> playing_{false};
  std::atomic<int> finished_serial_{-1};

  // Everything below is used by the pulling thread only, under mu_.
  std::mutex mu_;
  AudioBlockQueue* blocks_ = nullptr;
  SegmentClock* segments_ = nullptr;
  std::unique_ptr<soundtouch::SoundTouch> stretch_;
  RateResampler resampler_{kOutputChannels};
  std::vector<float> scratch_;
  int applied_tempo_ = 0;
  int applied_pitch_ = 0;
  double applied_rate_ = 1.0;
  float gain_ = 1.0f;
  int serial_ = -1;
  double media_ = 0.0;  // media time of the next frame produced
  bool started_ = false;
  bool input_done_ = false;
  // De-clicking at jumps and between sound and silence.
  float last_[2] = {0.0f, 0.0f};  // the last frame sent
  float fade_from_[2] = {0.0f, 0.0f};
  int fade_left_ = 0;
  bool silent_ = true;

  mutable std::mutex clock_mu_;
  AudioClockSample clock_;  // guarded by clock_mu_
};

}  // namespace media
