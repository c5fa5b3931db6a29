/*
 * Keeps CPU totals per stage in static atomic counters that any thread may add to, and times
 * nested stages through a per-thread chain of StageTimers. A new timer charges the outer one's
 * time so far and becomes the innermost; its destructor charges its own time, makes the outer one
 * innermost again and restarts its count, so nested work is counted once.
 */
#include "controls/media/stage_costs.h"

#include <ctime>

namespace media {
namespace {

// The newest running timer on this thread, which a timer made next treats as its outer one.
thread_local StageTimer* innermost = nullptr;

}  // namespace

std::atomic<bool> StageCosts::enabled_{false};
// One counter per stage, indexed by the enum's value; Count only sets the size.
std::array<std::atomic<std::int64_t>, static_cast<std::size_t>(Stage::Count)> StageCosts::nanoseconds_{};

void StageCosts::Enable(bool on) { enabled_.store(on); }

void StageCosts::Reset() {
  for (auto& n : nanoseconds_) n.store(0);
}

double StageCosts::Seconds(Stage stage) {
  return static_cast<double>(nanoseconds_[static_cast<std::size_t>(stage)].load()) / 1e9;
}

const char* StageCosts::Name(Stage stage) {
  switch (stage) {
    case Stage::Demux: return "demux";
    case Stage::AudioDecode: return "audio decode";
    case Stage::SoundTouch: return "SoundTouch";
    case Stage::SoundClock: return "sound clock stretcher";
    case Stage::Resampler: return "rate resampler";
    case Stage::VideoDecode: return "video decode";
    case Stage::Conversion: return "picture conversion";
    case Stage::Count: break;
  }
  return "?";
}

std::int64_t StageCosts::ThreadCpuNow() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  // For example, 2 s and 500 ns give 2000000500.
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void StageCosts::Add(Stage stage, std::int64_t nanoseconds) {
  // Relaxed order is enough: these are totals that need no ordering with other memory.
  nanoseconds_[static_cast<std::size_t>(stage)].fetch_add(nanoseconds, std::memory_order_relaxed);
}

StageTimer::StageTimer(Stage stage) : stage_(stage) {
  if (!StageCosts::Enabled()) return;
  on_ = true;
  start_ = StageCosts::ThreadCpuNow();
  outer_ = innermost;
  // The outer stage is charged up to now, because its count pauses while this one runs.
  if (outer_ && outer_->on_) StageCosts::Add(outer_->stage_, start_ - outer_->start_);
  innermost = this;
}

StageTimer::~StageTimer() {
  if (!on_) return;
  const std::int64_t now = StageCosts::ThreadCpuNow();
  StageCosts::Add(stage_, now - start_);
  innermost = outer_;
  // The outer timer counts on from now, so this timer's span is not charged to it again.
  if (outer_) outer_->start_ = now;
}

}  // namespace media
