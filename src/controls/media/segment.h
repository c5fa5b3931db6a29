#pragma once

// The generation counter shared by every stage. A seek (or a loop jump, or a
// retry of a seek that landed late) begins a new segment; anything stamped
// with an older serial is stale and is dropped wherever it is found.
//
// A segment can also be played again from its start without decoding it
// again (a loop that jumps back to where it began, again and again): that
// starts a new run of the same segment. The decoded data keeps the segment's
// serial; the sound's clock and the position go by the run.
//
// Serials and runs come from one count that goes on from the media opened
// before, so nothing stamped for earlier media can ever pass for the media
// open now, however many seeks either of them saw.

#include <mutex>

namespace media {

struct Segment {
  int serial = 0;  // of the data: every packet, block and picture decoded for it
  int run = 0;     // of this start of playback; a new segment's first run is its serial
  double target = 0.0;  // media seconds the segment begins at
};

class SegmentCounter {
 public:
  // `last`: the newest run of the media open before.
  explicit SegmentCounter(int last = 0) {
    current_.serial = last;
    current_.run = last;
  }

  Segment Begin(double target) {
    std::lock_guard lock(mu_);
    const int next = current_.run + 1;
    current_ = Segment{next, next, target};
    return current_;
  }
  // Plays the current segment again from its target, from data decoded for
  // it already.
  Segment Rerun() {
    std::lock_guard lock(mu_);
    ++current_.run;
    return current_;
  }
  Segment Current() const {
    std::lock_guard lock(mu_);
    return current_;
  }
  int Serial() const { return Current().serial; }

 private:
  mutable std::mutex mu_;
  Segment current_;  // guarded by mu_
};

}  // namespace media
