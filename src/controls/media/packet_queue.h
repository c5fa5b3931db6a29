#pragma once

// Compressed packets travelling from the demux thread to one decoder thread.
// The queue carries markers too: Start opens a new segment after a seek (with
// the exact target the decoder trims to), End says the stream has no more.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "controls/media/ffmpeg_util.h"

namespace media {

struct PacketItem {
  enum class Kind { Start, Packet, End };
  Kind kind = Kind::Packet;
  int serial = 0;
  double target = 0.0;  // Start only: media seconds the segment begins at
  PacketPtr packet;     // Packet only
  double seconds = 0.0; // Packet only: its duration, for the fill level
};

class PacketQueue {
 public:
  // Called (outside the queue's lock) after every Pop, so the reader can
  // wait for room instead of looking again and again. Set before use.
  void SetOnTaken(std::function<void()> on_taken) { on_taken_ = std::move(on_taken); }

  void Push(PacketItem item);
  // Blocks until an item arrives or Abort(); false when aborted.
  bool Pop(PacketItem* item);
  // Drops everything queued (the demuxer then pushes a Start marker).
  void Clear();
  void Abort();

  std::size_t Bytes() const;
  double Seconds() const;
  std::size_t Count() const;

 private:
  std::function<void()> on_taken_;
  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::deque<PacketItem> items_;  // guarded by mu_
  std::size_t bytes_ = 0;         // guarded by mu_
  double seconds_ = 0.0;          // guarded by mu_
  bool aborted_ = false;          // guarded by mu_
};

}  // namespace media
