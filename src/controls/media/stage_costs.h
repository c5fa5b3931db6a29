#pragma once

// CPU time spent in each stage of the engine, for the benchmark: where the
// cost of playing goes, so the next regression shows where it is.
//
// Off unless switched on: reading a thread's CPU clock is a system call
// (about 2 us here), which playback need not pay. A StageTimer charges the
// CPU time of its own thread between its construction and destruction to a
// stage; a timer inside another one pauses the outer, so each stage counts
// only its own work.

#include <array>
#include <atomic>
#include <cstdint>

namespace media {

enum class Stage { Demux, AudioDecode, SoundTouch, SoundClock, Resampler, VideoDecode, Conversion, Count };

class StageCosts {
 public:
  static void Enable(bool on);
  static bool Enabled() { return enabled_.load(std::memory_order_relaxed); }
  static void Reset();
  // Seconds of CPU charged to `stage` since the last Reset().
  static double Seconds(Stage stage);
  static const char* Name(Stage stage);
  // This thread's CPU clock, in nanoseconds.
  static std::int64_t ThreadCpuNow();

 private:
  friend class StageTimer;
  static void Add(Stage stage, std::int64_t nanoseconds);
  static std::atomic<bool> enabled_;
  static std::array<std::atomic<std::int64_t>, static_cast<std::size_t>(Stage::Count)> nanoseconds_;
};

class StageTimer {
 public:
  explicit StageTimer(Stage stage);
  ~StageTimer();
  StageTimer(const StageTimer&) = delete;
  StageTimer& operator=(const StageTimer&) = delete;

 private:
  const Stage stage_;
  bool on_ = false;
  std::int64_t start_ = 0;
  StageTimer* outer_ = nullptr;
};

// f(), with its CPU time charged to `stage`.
template <typename F>
auto Timed(Stage stage, F&& f) {
  StageTimer timer(stage);
  return f();
}

}  // namespace media
