/*
 * Turns decoded video frames into display-ready pictures and queues them for the presenter, using
 * the DecoderThread hooks OnStart, OnFrame and OnEnd. Until the segment's first picture goes out,
 * it holds back the latest frame that ends before target_. It may ask seek_earlier_ for a retry
 * when the first frame lands well past the target. Afterwards it drops frames that now_playing_
 * shows are already late. Each picture is converted to the size box_ reports and pushed with the
 * segment serial, so a seek abandons a blocked push.
 */
#include "controls/media/video_decoder.h"

#include <cmath>

#include "controls/media/stage_costs.h"

namespace media {
namespace {

constexpr double kEpsilon = 1e-4;
// Late by more than this, a picture is not worth converting.
constexpr double kTooLate = 0.2;

}  // namespace

VideoDecoder::VideoDecoder(AVStream* stream, double zero, PacketQueue* in, VideoFrameQueue* out,
                           SegmentCounter* segments, std::function<bool(int)> seek_earlier,
                           std::function<double()> now_playing, std::function<PictureSize()> box,
                           std::shared_ptr<PicturePool> pool)
    : DecoderThread(stream, zero, in, segments),
      out_(out),
      seek_earlier_(std::move(seek_earlier)),
      now_playing_(std::move(now_playing)),
      box_(std::move(box)),
      pool_(std::move(pool)) {
  // Falls back to r_frame_rate when the average rate is unknown; only rates between 1 and 300 fps
  // are trusted, so 25 fps gives 0.04 s and anything else keeps the 0.04 default.
  AVRational rate = stream->avg_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = stream->r_frame_rate;
  if (rate.num > 0 && rate.den > 0 && av_q2d(rate) > 1.0 && av_q2d(rate) < 300.0)
    nominal_duration_ = 1.0 / av_q2d(rate);
}

VideoDecoder::~VideoDecoder() { Join(); }

void VideoDecoder::OnStart() {
  emitted_ = false;
  held_.reset();
  last_time_ = target_;
}

void VideoDecoder::OnFrame(AVFrame* frame) {
  double time = FrameTime(frame);
  // A frame without a time is assumed to follow the previous one by one frame duration.
  if (std::isnan(time)) time = last_time_ + nominal_duration_;
  last_time_ = time;
  if (!emitted_) {
    // With target 10.0 and duration 0.04, a frame at 9.96 ends by 10.0001 and is held rather than
    // shown.
    if (time + nominal_duration_ <= target_ + kEpsilon) {
      // Shows before the target; keep it in case nothing closer follows.
      if (!held_) held_.reset(av_frame_alloc());
      av_frame_unref(held_.get());
      av_frame_ref(held_.get(), frame);
      held_time_ = time;
      return;
    }
    // More than one frame, or at least 0.05 s, past the target.
    const bool late_start = time > target_ + std::max(nominal_duration_, 0.05);
    // Leaving emitted_ false discards this frame while the retry from an earlier point is
    // arranged.
    if (late_start && !held_ && target_ > 0.0 && seek_earlier_ && seek_earlier_(serial_)) return;
    emitted_ = true;
    // The held frame goes out first only when the current one starts after the target; otherwise
    // the current frame already covers it.
    if (held_ && time > target_ + kEpsilon) PrepareAndQueue(held_.get(), held_time_);
    held_.reset();
    PrepareAndQueue(frame, time);
    return;
  }
  const double now = now_playing_ ? now_playing_() : std::nan("");
  // A frame is skipped only when its end is more than kTooLate behind the presented time.
  if (!std::isnan(now) && time + nominal_duration_ < now - kTooLate) {
    ++skipped_;
    return;
  }
  PrepareAndQueue(frame, time);
}

void VideoDecoder::OnEnd() {
  if (!emitted_) {
    if (held_) {
      // Target past the last picture: the last one stays on screen.
      emitted_ = true;
      PrepareAndQueue(held_.get(), held_time_);
      held_.reset();
    } else if (target_ > 0.0 && seek_earlier_ && seek_earlier_(serial_)) {
      return;  // the search ran off the end; a retry from further back follows
    }
  }
  auto end = std::make_shared<VideoFrame>();
  end->serial = serial_;
  end->time = last_time_;
  end->end = true;
  Push(std::move(end));
}

void VideoDecoder::PrepareAndQueue(const AVFrame* frame, double time) {
  if (frame->width <= 0 || frame->height <= 0) return;
  std::shared_ptr<VideoFrame> picture;
  {
    StageTimer timer(Stage::Conversion);
    picture = PreparePicture(ShareFrame(frame), DisplayAspect(frame, stream_),
                             box_ ? box_() : PictureSize{}, &converter_, pool_.get());
  }
  if (!picture) return;
  picture->serial = serial_;
  picture->time = time;
  picture->duration = nominal_duration_;
  Push(std::move(picture));
}

void VideoDecoder::Push(VideoFramePtr frame) {
  const int serial = serial_;
  // The push gives up once the segment serial moves on.
  out_->Push(std::move(frame), 1, [this, serial] { return segments_->Serial() != serial; });
}

}  // namespace media
