#pragma once

// The pulled end of the audio chain: decoded blocks -> SoundTouch (tempo,
// pitch) -> rate resampler -> volume -> the sink's buffer. It runs on the
// sink's thread (SDL's callback, the paced fallback thread, or a test that
// pulls), one buffer at a time, and applies setting changes between buffers.
//
// It also stamps every frame it hands out with the media time of the sound
// in it (see AudioClock and FrameStamper).

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "controls/media/audio_clock.h"
#include "controls/media/audio_decoder.h"
#include "controls/media/frame_stamper.h"
#include "controls/media/rate_resampler.h"
#include "controls/media/segment.h"

namespace soundtouch {
class SoundTouch;
}

namespace media {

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

  // Connects the blocks of one opened media; Detach() before they go away.
  void Attach(AudioBlockQueue* blocks, SegmentCounter* segments);
  void Detach();
  // Starts a new run of the segment now current (SegmentCounter::Rerun) when
  // every block taken of that segment so far is still kept: the run then
  // plays those again before it takes more. False, and no run started,
  // otherwise. Nothing is taken in between the test and the start.
  bool Rerun();
  // While not playing, pulls return silence and the clock stands still.
  void SetPlaying(bool playing) { playing_.store(playing); }

  // Fills `frames` interleaved stereo frames (silence where nothing is
  // ready). Waits up to `wait` for decoded audio; a real-time sink passes 0.
  // Returns the frames of real audio produced.
  int Pull(float* out, int frames, std::chrono::milliseconds wait);

  // The media time of every frame pulled so far, by when it was pulled.
  const AudioClock& Clock() const { return clock_; }

 private:
  // True once every frame of run `serial` has been pulled.
  bool Finished(int serial) const { return finished_serial_.load() == serial; }
  int Produce(float* out, int frames, std::chrono::milliseconds wait);
  // The next block of the run: one kept from an earlier run of the same
  // segment, else one taken from the queue (and kept while there is room).
  // Null when none came in time. Valid until the next call.
  const AudioBlock* NextBlock(std::chrono::milliseconds wait);
  void Stretch(const float* samples, int frames);
  int TakeStretched();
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
  SegmentCounter* segments_ = nullptr;
  std::unique_ptr<soundtouch::SoundTouch> stretch_;
  FrameStamper stamper_;  // the media time of what stretch_ gives out
  RateResampler resampler_{kOutputChannels};
  std::vector<float> scratch_;
  std::vector<double> times_;  // media time of each frame of the buffer being pulled
  int applied_tempo_ = 0;
  int applied_pitch_ = 0;
  double applied_rate_ = 1.0;
  float gain_ = 1.0f;
  int serial_ = -1;  // the run being played (Segment::run); its frames are stamped with it
  int blocks_serial_ = -1;  // the segment it plays (Segment::serial): the blocks it takes
  // Every block taken of segment blocks_serial_, in order, as long as they
  // come to no more than a few seconds: a new run of the segment plays them
  // again, and a loop that keeps jumping back to where it began costs no
  // seek and no decoding.
  std::vector<AudioBlock> head_;
  long head_frames_ = 0;
  bool head_whole_ = true;  // nothing taken of the segment was let go
  std::size_t replay_ = 0;  // the next of head_ to play; head_.size() once playing on from the queue
  AudioBlock taken_;        // the block being played when it was not kept
  bool input_done_ = false;
  // De-clicking at jumps and between sound and silence.
  float last_[2] = {0.0f, 0.0f};  // the last frame sent
  float fade_from_[2] = {0.0f, 0.0f};
  int fade_left_ = 0;
  bool silent_ = true;

  AudioClock clock_;
};

}  // namespace media
