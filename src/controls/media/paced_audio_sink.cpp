/*
 * Stands in for an audio device: a thread of its own calls the render function for 1024 frames of
 * two floats at a time, at the pace the sample rate gives, and what it renders goes nowhere.
 */
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "controls/media/audio_sink.h"

namespace media {
namespace {

class PacedAudioSink : public AudioSink {
 public:
  explicit PacedAudioSink(int sample_rate) : sample_rate_(sample_rate) {}
  ~PacedAudioSink() override {
    {
      std::lock_guard lock(mu_);
      quit_ = true;
    }
    cv_.notify_all();
    // Joins only if Start ran; quit_ was set under mu_, so Run's wait sees it and wakes at once.
    if (thread_.joinable()) thread_.join();
  }
  int SampleRate() const override { return sample_rate_; }
  // Nothing plays what it renders: a buffer is "heard" while its time runs.
  int LatencyFrames() const override { return 0; }
  void Start(RenderFunction render) override {
    render_ = std::move(render);
    thread_ = std::thread([this] { Run(); });
  }

 private:
  static constexpr int kFrames = 1024;

  void Run() {
    std::vector<float> buffer(kFrames * 2);
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(static_cast<double>(kFrames) / sample_rate_));
    auto next = std::chrono::steady_clock::now();
    std::unique_lock lock(mu_);
    while (!quit_) {
      // Unlocked while rendering, so the destructor never waits on mu_ for a whole render.
      lock.unlock();
      render_(buffer.data(), kFrames);
      lock.lock();
      // Deadlines add up from the start, not from each wake-up, so the pace does not drift: at
      // 48000 Hz each period is about 21.3 ms, and after a late render the next one follows with
      // no wait.
      next += period;
      cv_.wait_until(lock, next, [this] { return quit_; });
    }
  }

  const int sample_rate_;
  RenderFunction render_;
  std::thread thread_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool quit_ = false;  // guarded by mu_
};

}  // namespace

std::unique_ptr<AudioSink> MakePacedAudioSink(int sample_rate) {
  return std::make_unique<PacedAudioSink>(sample_rate);
}

}  // namespace media
