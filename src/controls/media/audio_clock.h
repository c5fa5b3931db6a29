#pragma once

// What is heard when. The audio chain stamps every frame it hands to the sink
// with the media time that frame carries; the clock keeps the stamps of the
// last stretch of frames and answers which one is leaving the sink now. The
// sink's own buffer (frames handed over but not yet heard) is counted in
// frames, so it needs no conversion: each frame already carries the media
// time at the speed it was made with.
//
// Written by the sink's thread, read by the owner's thread.

#include <chrono>
#include <mutex>
#include <vector>

namespace media {

class AudioClock {
 public:
  explicit AudioClock(int sample_rate);

  struct Heard {
    int serial = -1;     // run of the segment the frame belongs to (Segment::run); -1 before any
    double time = 0.0;   // media seconds of the frame
    bool done = false;   // the segment's sound has ended before this frame
  };

  // Sink thread: `frames` frames of run `serial` were handed to the sink
  // at `at`, frame i carrying media time times[i]. `sound_end` is the index
  // (within these frames) where the segment's sound ended, or -1.
  void Rendered(std::chrono::steady_clock::time_point at, int serial, const double* times, int frames,
                int sound_end);

  // The frame leaving a real-time sink at `now`, when the sink holds
  // `latency` frames ahead of the one it is playing each time it asks for
  // more.
  Heard At(std::chrono::steady_clock::time_point now, int latency) const;
  // The newest frame handed over: what a pulled sink has just let go.
  Heard Last() const;

 private:
  Heard FrameLocked(long index) const;

  const int sample_rate_;
  mutable std::mutex mu_;
  // Everything below is guarded by mu_. Frames are counted from the first
  // ever handed over; the rings keep the newest of them.
  std::vector<double> times_;
  std::vector<int> serials_;
  long next_ = 0;              // index of the next frame to be handed over
  long last_call_first_ = 0;   // first frame of the newest hand-over
  int last_call_frames_ = 0;
  std::chrono::steady_clock::time_point last_call_at_{};
  int end_serial_ = -1;        // the run whose sound ended ...
  long end_frame_ = 0;         // ... before this frame
};

}  // namespace media
