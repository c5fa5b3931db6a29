#include "controls/media/presenter.h"

#include <algorithm>

#include "controls/media/stage_costs.h"

namespace media {
namespace {

// Pictures kept of a segment for showing it again: what a loop of no length
// shows between two jumps back (the first picture, and one or two more when
// the jump comes late), with one to spare.
constexpr std::size_t kKeptPictures = 4;

}  // namespace

Presenter::Presenter(std::size_t pool_size) : pool_(PicturePool::Create(pool_size)) {}

PictureSize Presenter::Area() const {
  const std::int64_t area = area_.load();
  return PictureSize{static_cast<int>(area >> 32), static_cast<int>(area & 0xFFFFFFFF)};
}

void Presenter::SetArea(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  area_.store(static_cast<std::int64_t>(width) << 32 | static_cast<std::int64_t>(height));
}

void Presenter::Open(double speed, TimePoint now) {
  StartRun(0.0, speed, now);
  picture_.reset();
  dropped_ = 0;
  SetPresentedTime(kNothingPlays);
}

void Presenter::Close() {
  picture_.reset();
  kept_.clear();
  replay_ = 0;
}

void Presenter::StartRun(double target, double speed, TimePoint now) {
  AnchorClock(target, speed, now);
  clock_waits_ = true;
  need_picture_ = true;
  video_done_ = false;
  shown_in_run_ = false;
  replay_ = 0;
}

void Presenter::AnchorClock(double media, double speed, TimePoint now) {
  anchor_media_ = media;
  anchor_at_ = now;
  anchor_speed_ = speed;
}

void Presenter::RunClockFrom(double media, double speed, TimePoint now) {
  clock_waits_ = false;
  AnchorClock(media, speed, now);
}

double Presenter::ClockTime(TimePoint now) const {
  if (clock_waits_) return anchor_media_;
  return anchor_media_ + std::chrono::duration<double>(now - anchor_at_).count() * anchor_speed_;
}

bool Presenter::FitShown() {
  if (!picture_ || !picture_->source) return false;
  const PictureSize area = Area();
  if (picture_->box == area) return false;
  std::shared_ptr<VideoFrame> fitted;
  {
    StageTimer timer(Stage::Conversion);
    fitted = PreparePicture(picture_->source, picture_->display_aspect, area, &converter_, pool_.get());
  }
  if (!fitted) return false;
  fitted->serial = picture_->serial;
  fitted->time = picture_->time;
  fitted->duration = picture_->duration;
  for (VideoFramePtr& kept : kept_)
    if (kept == picture_) kept = fitted;  // and when it is shown again
  picture_ = std::move(fitted);
  return true;
}

void Presenter::WaitForPictures(VideoFrameQueue* pictures, int serial, std::chrono::milliseconds wait) {
  if (video_done_) return;
  if (replay_ < kept_.size() && kept_serial_ == serial) return;  // shown again from memory
  pictures->WaitForItem(wait);
}

std::optional<VideoFramePtr> Presenter::NextPicture(VideoFrameQueue* pictures) const {
  if (replay_ < kept_.size()) return kept_[replay_];
  const int serial = kept_serial_;
  return pictures->WithFront([serial](const VideoFramePtr* p) -> std::optional<VideoFramePtr> {
    if (!p || (*p)->serial != serial) return std::nullopt;
    return *p;
  });
}

std::optional<VideoFramePtr> Presenter::TakePicture(VideoFrameQueue* pictures) {
  if (replay_ < kept_.size()) return kept_[replay_++];
  const int serial = kept_serial_;
  std::optional<VideoFramePtr> next =
      pictures->PopIf(std::chrono::milliseconds(0), [serial](const VideoFramePtr& p) { return p->serial == serial; });
  if (!next) return next;
  if (kept_whole_ && kept_.size() < kKeptPictures) {
    kept_.push_back(*next);
    replay_ = kept_.size();
  } else {
    // Played on too far to be shown again from memory.
    kept_whole_ = false;
    kept_.clear();
    replay_ = 0;
  }
  return next;
}

bool Presenter::TakeDue(VideoFrameQueue* pictures, int serial, double position, bool playing, double duration,
                        double speed) {
  // A newer segment's pictures (one a decoder began since `serial` was read)
  // are not stale: they wait for the next tick.
  pictures->DropIf([serial](const VideoFramePtr& p) { return p->serial < serial; });
  if (serial != kept_serial_) {
    kept_.clear();
    kept_serial_ = serial;
    kept_whole_ = true;
    replay_ = 0;
  }
  if (need_picture_) {
    auto first = TakePicture(pictures);
    if (!first) return false;
    need_picture_ = false;
    if ((*first)->end) {
      video_done_ = true;
      return false;
    }
    picture_ = *first;
    shown_in_run_ = true;
    if (clock_waits_) RunClockFrom(anchor_media_, speed, std::chrono::steady_clock::now());
    return true;
  }
  if (!playing) return false;
  bool took = false;
  // The position stops at the stated duration; pictures a damaged file holds
  // beyond it are all due once it is reached.
  const double due_by = position >= duration ? std::numeric_limits<double>::infinity() : position + 0.002;
  for (;;) {
    // Newest picture whose time has come; the ones it passes were late.
    const std::optional<VideoFramePtr> front = NextPicture(pictures);
    if (!front) break;
    const int due = (*front)->end ? 2 : (*front)->time <= due_by ? 1 : 0;
    if (due == 0) break;
    auto next = TakePicture(pictures);
    if (!next) break;
    if (due == 2) {
      video_done_ = true;
      break;
    }
    if (took) ++dropped_;
    picture_ = *next;
    shown_in_run_ = true;
    took = true;
  }
  return took;
}

bool Presenter::PicturesOver(double position, double duration, bool last_keeps_time) const {
  if (!video_done_) return false;
  // The run's last picture still gets its time on screen, up to the stated
  // duration, where the position stops; also when the run shows the
  // segment again from memory. A run without a picture of its own (begun
  // past the last one) is over at once.
  if (last_keeps_time && shown_in_run_ && picture_)
    return position >= std::min(picture_->time + picture_->duration, duration) - 1e-3;
  return true;
}

}  // namespace media
