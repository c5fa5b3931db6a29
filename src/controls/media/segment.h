#pragma once

// The generation counter shared by every stage. A seek (or a loop jump, or a
// retry of a seek that landed late) begins a new segment; anything stamped
// with an older serial is stale and is dropped wherever it is found.

#include <mutex>

namespace media {

struct Segment {
  int serial = 0;
  double target = 0.0;  // media seconds the segment begins at
};

class SegmentClock {
 public:
  Segment Begin(double target) {
    std::lock_guard lock(mu_);
    current_ = Segment{current_.serial + 1, target};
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
