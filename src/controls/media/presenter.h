#pragma once

// The picture side of playing: which decoded picture is on screen, when the
// next one is due, and the clock pictures follow when there is no sound to
// follow. The Player tells it where playback stands; it takes pictures from
// the video decoder's queue in time with that.
//
// Everything here belongs to the owner's thread, except the few values the
// video decoder reads for every picture it prepares (marked below).

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "controls/media/picture.h"
#include "controls/media/picture_pool.h"
#include "controls/media/video_decoder.h"

namespace media {

class Presenter {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // pool_size: free picture buffers kept for reuse.
  explicit Presenter(std::size_t pool_size);
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Read by the video decoder's thread. The buffers pictures are prepared
  // in; the size of the area they are drawn in (0 x 0 when not known); and
  // the media time on screen now, or NaN when nothing plays or late
  // pictures are not to be skipped.
  const std::shared_ptr<PicturePool>& Pool() const { return pool_; }
  PictureSize Area() const;
  double SkipBefore() const { return skip_late_.load() ? presented_time_.load() : kNothingPlays; }

  void SetArea(int width, int height);
  void SetSkipLate(bool skip) { skip_late_.store(skip); }
  // The media time presented now while playing; NaN when not playing.
  void SetPresentedTime(double media) { presented_time_.store(media); }
  static constexpr double kNothingPlays = std::numeric_limits<double>::quiet_NaN();

  // A file was opened: nothing shown yet, nothing skipped, the first run
  // begins at 0.
  void Open(double speed, TimePoint now);
  // The file was closed: nothing shown, nothing kept.
  void Close();
  // A new run of a segment begins at `target`: its first picture is shown
  // whatever the clock says, and the system clock waits for it.
  void StartRun(double target, double speed, TimePoint now);

  // The system clock: media time runs on from an anchor at the speed of the
  // time it was set, but holds at a run's start until its first picture is
  // shown.
  void AnchorClock(double media, double speed, TimePoint now);
  // The clock runs on from `media` now, waiting for no picture (the sound,
  // which drove playback until now, has ended).
  void RunClockFrom(double media, double speed, TimePoint now);
  bool ClockWaits() const { return clock_waits_; }
  double ClockTime(TimePoint now) const;

  // Takes the pictures of segment `serial` that are due at `position` from
  // `pictures`; while not playing only the run's first one. `speed` starts
  // the system clock when that first picture comes. True when the picture
  // on screen changed.
  bool TakeDue(VideoFrameQueue* pictures, int serial, double position, bool playing, double duration,
               double speed);
  // Prepares the shown picture again when the picture area changed size;
  // true when it did.
  bool FitShown();
  // Blocks until the decoder has handed over a picture of segment `serial`
  // (or the last one came already), at most `wait`.
  void WaitForPictures(VideoFrameQueue* pictures, int serial, std::chrono::milliseconds wait);

  // Whether segment `serial` can be shown again from memory: every picture
  // taken of it so far is still kept.
  bool CanShowAgain(int serial) const { return serial != kept_serial_ || kept_whole_; }
  // Whether the run's pictures are over: its last one was taken and, when
  // `last_keeps_time` (nothing else marks time), has had its time on screen
  // by `position`.
  bool PicturesOver(double position, double duration, bool last_keeps_time) const;

  // The run's first picture is not there yet.
  bool NeedsPicture() const { return need_picture_; }
  VideoFramePtr Picture() const { return picture_; }
  // Pictures passed over on screen because a later one was due already,
  // since Open().
  long Dropped() const { return dropped_; }

 private:
  // The next picture of the segment: again one kept of it while a new run
  // shows those, else the queue's next when it is of the segment (not of
  // one begun since). Take...() also keeps it.
  std::optional<VideoFramePtr> NextPicture(VideoFrameQueue* pictures) const;
  std::optional<VideoFramePtr> TakePicture(VideoFrameQueue* pictures);

  std::shared_ptr<PicturePool> pool_;
  PictureConverter converter_;  // for FitShown

  // The system clock.
  double anchor_media_ = 0.0;  // media time at anchor_at_
  TimePoint anchor_at_{};
  double anchor_speed_ = 1.0;
  bool clock_waits_ = false;  // holds until the run's first picture

  bool need_picture_ = true;  // the run's first picture is shown whatever the clock
  bool video_done_ = false;   // the run's last picture was taken
  bool shown_in_run_ = false;  // picture_ was taken in this run (else it is one from before)
  VideoFramePtr picture_;
  // The pictures taken of segment kept_serial_ so far, in order, while they
  // are few: a new run of the segment shows them again.
  std::vector<VideoFramePtr> kept_;
  int kept_serial_ = -1;
  bool kept_whole_ = true;  // none taken of the segment was let go
  std::size_t replay_ = 0;  // the next of kept_ to show; kept_.size() once showing on from the queue
  long dropped_ = 0;

  // Written by the owner, read by the video decoder for every picture.
  std::atomic<std::int64_t> area_{0};  // width << 32 | height
  std::atomic<double> presented_time_{kNothingPlays};
  std::atomic<bool> skip_late_{true};
};

}  // namespace media
