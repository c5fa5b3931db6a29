#include "controls/media/player.h"

#include <algorithm>
#include <cmath>

#include "controls/media/audio_decoder.h"
#include "controls/media/demuxer.h"
#include "controls/media/packet_queue.h"
#include "controls/media/stage_costs.h"

namespace media {
namespace {

constexpr int kPulledSampleRate = 44100;
constexpr long kPictureQueue = 4;
// Queued pictures, the one shown, one being painted and one being prepared.
constexpr std::size_t kPicturePool = kPictureQueue + 3;
constexpr double kAudioQueueSeconds = 1.0;
constexpr auto kPullWait = std::chrono::milliseconds(3000);

}  // namespace

// One opened file: its threads and the queues between them. Members are
// declared so that each thread's owner goes before what that thread uses:
// the decoders before the demuxer (whose streams they decode) and the
// queues, the demuxer before the queues and the segment counter.
class Player::Session {
 public:
  explicit Session(int last_run) : segments(last_run) {}
  // Threads wait on the queues, so those are aborted before any is joined.
  ~Session() { Stop(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  SegmentCounter segments;
  std::unique_ptr<PacketQueue> audio_packets;
  std::unique_ptr<PacketQueue> video_packets;
  std::unique_ptr<AudioBlockQueue> audio_blocks;
  std::unique_ptr<VideoFrameQueue> pictures;
  Demuxer demuxer;
  std::unique_ptr<AudioDecoder> audio;
  std::unique_ptr<VideoDecoder> video;

  // After a segment began outside a seek: a decoder waiting for room with
  // an item of the old segment gives it up.
  void WakeQueues() {
    if (audio_blocks) audio_blocks->Wake();
    if (pictures) pictures->Wake();
  }

  // Idempotent.
  void Stop() {
    if (audio_blocks) audio_blocks->Abort();
    if (pictures) pictures->Abort();
    if (audio_packets) audio_packets->Abort();
    if (video_packets) video_packets->Abort();
    demuxer.Stop();
    if (audio) audio->Join();
    if (video) video->Join();
  }
};

Player::Player(AudioOutput output) : output_(output), presenter_(kPicturePool) {
  int rate = kPulledSampleRate;
  if (output_ == AudioOutput::Device) {
    sink_ = OpenSdlAudioSink(nullptr);
    if (!sink_) sink_ = MakePacedAudioSink(kPulledSampleRate);
    rate = sink_->SampleRate();
  }
  processor_ = std::make_unique<AudioProcessor>(rate);
  if (sink_) {
    AudioProcessor* processor = processor_.get();
    sink_->Start([processor](float* out, int frames) { processor->Pull(out, frames, std::chrono::milliseconds(0)); });
  }
}

Player::~Player() = default;

bool Player::Open(const std::string& path, std::string* error) { return Open(MediaInput{path, {}}, error); }

bool Player::Open(const MediaInput& input, std::string* error) {
  Close();
  auto s = std::make_unique<Session>(last_run_);
  if (!s->demuxer.Open(input, error)) return false;
  const double zero = s->demuxer.Zero();
  // The first segment, at 0: its serial is newer than any of the media open
  // before, whose sound and pictures the processor and the presenter may
  // still keep for playing again.
  s->segments.Begin(0.0);

  std::string audio_error;
  std::string video_error;
  Session* session = s.get();
  auto seek_earlier = [session](int serial) {
    if (!session->demuxer.SeekEarlier(serial)) return false;
    session->WakeQueues();
    return true;
  };
  Presenter* presenter = &presenter_;
  if (AVStream* stream = s->demuxer.VideoStream()) {
    s->video_packets = std::make_unique<PacketQueue>();
    s->pictures = std::make_unique<VideoFrameQueue>(kPictureQueue);
    s->video = std::make_unique<VideoDecoder>(
        stream, zero, s->video_packets.get(), s->pictures.get(), &s->segments, seek_earlier,
        [presenter] { return presenter->SkipBefore(); }, [presenter] { return presenter->Area(); },
        presenter_.Pool());
    if (!s->video->Open(&video_error)) {
      s->video.reset();
      s->pictures.reset();
      s->video_packets.reset();
    }
  }
  if (AVStream* stream = s->demuxer.AudioStream()) {
    s->audio_packets = std::make_unique<PacketQueue>();
    s->audio_blocks = std::make_unique<AudioBlockQueue>(
        static_cast<long>(processor_->SampleRate() * kAudioQueueSeconds));
    std::function<bool(int)> audio_seek_earlier;
    if (!s->video) audio_seek_earlier = seek_earlier;
    s->audio = std::make_unique<AudioDecoder>(stream, zero, processor_->SampleRate(), s->audio_packets.get(),
                                              s->audio_blocks.get(), &s->segments, std::move(audio_seek_earlier));
    if (!s->audio->Open(&audio_error)) {
      s->audio.reset();
      s->audio_blocks.reset();
      s->audio_packets.reset();
    }
  }
  if (!s->audio && !s->video) {
    if (error) *error = "The sound and picture of this file cannot be decoded (" +
                        (video_error.empty() ? audio_error : video_error) + ").";
    return false;
  }

  session_ = std::move(s);
  state_ = PlayState::Stopped;
  processor_->SetPlaying(false);
  held_position_ = 0.0;
  audio_clock_ = HasAudio();
  // Before the decoder starts: it must not skip pictures by where the media
  // open before had got to.
  presenter_.Open(Speed(), std::chrono::steady_clock::now());

  if (session_->audio) processor_->Attach(session_->audio_blocks.get(), &session_->segments);
  session_->demuxer.Start(session_->audio_packets.get(), session_->video_packets.get(), &session_->segments);
  if (session_->audio) session_->audio->Start();
  if (session_->video) session_->video->Start();
  return true;
}

void Player::Close() {
  if (!session_) return;
  processor_->SetPlaying(false);
  processor_->Detach();  // the sink thread no longer reads the session's blocks
  // Stopped before the count is read: until then a decoder may begin
  // another segment (a search retried from further back).
  session_->Stop();
  last_run_ = session_->segments.Current().run;
  session_.reset();
  presenter_.Close();
  state_ = PlayState::Closed;
  held_position_ = 0.0;
}

double Player::Duration() const { return session_ ? session_->demuxer.Duration() : 0.0; }
bool Player::HasAudio() const { return session_ && session_->audio; }
bool Player::HasVideo() const { return session_ && session_->video; }

long Player::DroppedPictures() const {
  return presenter_.Dropped() + (session_ && session_->video ? session_->video->Skipped() : 0);
}

Player::Work Player::WorkDone() const {
  Work work;
  if (!session_) return work;
  work.seeks = session_->demuxer.Seeks();
  if (session_->video) work.pictures = session_->video->Decoded();
  if (session_->audio) work.sound_frames = session_->audio->Decoded();
  return work;
}

double Player::Speed() const { return (1.0 + tempo_ / 100.0) * rate_; }

void Player::Play() {
  if (!session_) return;
  if (state_ == PlayState::Ended) {
    state_ = PlayState::Stopped;
    Seek(0.0);
  }
  if (state_ == PlayState::Playing) return;
  state_ = PlayState::Playing;
  presenter_.AnchorClock(held_position_, Speed(), std::chrono::steady_clock::now());
  processor_->SetPlaying(true);
}

void Player::Pause() {
  if (state_ != PlayState::Playing && state_ != PlayState::Ended) return;
  if (state_ == PlayState::Playing) held_position_ = NotePosition();
  state_ = PlayState::Paused;
  processor_->SetPlaying(false);
  presenter_.SetPresentedTime(Presenter::kNothingPlays);
}

void Player::Stop() {
  if (state_ == PlayState::Playing || state_ == PlayState::Ended) Pause();
  if (state_ == PlayState::Paused) state_ = PlayState::Stopped;
}

bool Player::Seek(double seconds) {
  if (!session_) return false;
  if (!std::isfinite(seconds)) seconds = 0.0;
  const double target = std::clamp(seconds, 0.0, Duration());
  if (target == session_->segments.Current().target) {
    // Held right there, its picture shown: a seek would change nothing.
    const bool moving = state_ == PlayState::Playing || state_ == PlayState::Ended;
    if (!moving && held_position_ == target && !PicturePending()) return false;
    // Back to where this segment began (a loop jump, maybe the same one
    // again and again, or a seek made twice): what was played of it is
    // played again from memory, with no search in the file and nothing
    // decoded twice.
    if (Rerun()) {
      StartRun(target);
      return true;
    }
  }
  const Segment segment = session_->segments.Begin(target);
  if (session_->pictures) session_->pictures->Clear();
  if (session_->audio_blocks) {
    session_->audio_blocks->Clear();
    session_->audio_blocks->Wake();
  }
  session_->demuxer.Seek(segment);
  StartRun(target);
  return true;
}

bool Player::Rerun() {
  const int serial = session_->segments.Serial();
  if (HasVideo() && !presenter_.CanShowAgain(serial)) return false;
  // The sound is tested and the run started in one step: the sound thread
  // takes nothing more in between.
  if (HasAudio()) return processor_->Rerun();
  session_->segments.Rerun();
  return true;
}

void Player::StartRun(double target) {
  held_position_ = target;
  if (state_ == PlayState::Ended) {
    // Played to the end and not stopped: the owner wants it playing (a loop
    // jump made on the end report), so it plays on from the new position.
    state_ = PlayState::Playing;
    processor_->SetPlaying(true);
  }
  audio_clock_ = HasAudio();
  presenter_.StartRun(target, Speed(), std::chrono::steady_clock::now());
}

double Player::Position() const {
  if (!session_) return 0.0;
  if (state_ != PlayState::Playing) return held_position_;
  return LivePosition(std::chrono::steady_clock::now()).position;
}

double Player::NotePosition() {
  shown_ = LivePosition(std::chrono::steady_clock::now());
  return shown_.position;
}

AudioClock::Heard Player::Heard(std::chrono::steady_clock::time_point now) const {
  const AudioClock& clock = processor_->Clock();
  return sink_ ? clock.At(now, sink_->LatencyFrames()) : clock.Last();
}

Player::Shown Player::LivePosition(std::chrono::steady_clock::time_point now) const {
  const Segment segment = session_->segments.Current();
  double position = presenter_.ClockTime(now);
  if (audio_clock_) {
    // The media time of the frame leaving the sink now; until the segment's
    // own frames get there, the older ones still sounding belong to where
    // playback was before the seek.
    const AudioClock::Heard heard = Heard(now);
    position = heard.serial == segment.run ? heard.time : segment.target;
  }
  position = std::clamp(position, 0.0, Duration());
  if (segment.run == shown_.run) position = std::max(position, shown_.position);
  return Shown{segment.run, position};
}

void Player::SetTempo(int percent) {
  const double position = state_ == PlayState::Playing ? NotePosition() : Position();
  tempo_ = percent;
  processor_->SetTempo(percent);
  if (state_ == PlayState::Playing && !audio_clock_ && !presenter_.ClockWaits())
    presenter_.AnchorClock(position, Speed(), std::chrono::steady_clock::now());
}

void Player::SetPitch(int semitones) { processor_->SetPitch(semitones); }

void Player::SetRate(double rate) {
  if (!std::isfinite(rate) || rate <= 0.0) return;
  const double position = state_ == PlayState::Playing ? NotePosition() : Position();
  rate_ = rate;
  processor_->SetRate(rate);
  if (state_ == PlayState::Playing && !audio_clock_ && !presenter_.ClockWaits())
    presenter_.AnchorClock(position, Speed(), std::chrono::steady_clock::now());
}

void Player::SetVolume(int hundredths_db) { processor_->SetVolume(std::clamp(hundredths_db, -10000, 0)); }

int Player::PullAudio(float* out, int frames) {
  if (frames <= 0 || sink_) return 0;  // a device sink does its own pulling
  return processor_->Pull(out, frames, kPullWait);
}

void Player::SetPictureArea(int width, int height) { presenter_.SetArea(width, height); }

void Player::WaitForPictures(std::chrono::milliseconds wait) {
  if (!session_ || !session_->pictures) return;
  presenter_.WaitForPictures(session_->pictures.get(), session_->segments.Serial(), wait);
}

void Player::CheckEnd(double position, TickResult* result) {
  if (state_ != PlayState::Playing) return;
  const int run = session_->segments.Current().run;
  if (audio_clock_) {
    const AudioClock::Heard heard = Heard(std::chrono::steady_clock::now());
    if (heard.serial != run || !heard.done) return;
    // The last of the sound has been heard; pictures still to come carry on
    // by the system clock from there.
    audio_clock_ = false;
    presenter_.RunClockFrom(std::min(heard.time, Duration()), Speed(), std::chrono::steady_clock::now());
  }
  // Without sound, the run's last picture still gets its time on screen.
  if (HasVideo() && !presenter_.PicturesOver(position, Duration(), !HasAudio())) return;
  state_ = PlayState::Ended;
  held_position_ = Duration();
  processor_->SetPlaying(false);
  presenter_.SetPresentedTime(Presenter::kNothingPlays);
  result->reached_end = true;
}

Player::TickResult Player::Tick() {
  TickResult result;
  if (!session_) return result;
  const bool playing = state_ == PlayState::Playing;
  // One position for the whole tick: the pictures taken, the end and what
  // the decoder may skip all go by the same moment.
  const double position = playing ? NotePosition() : held_position_;
  if (session_->pictures &&
      presenter_.TakeDue(session_->pictures.get(), session_->segments.Serial(), position, playing, Duration(),
                         Speed()))
    result.new_picture = true;
  if (presenter_.FitShown()) result.new_picture = true;
  CheckEnd(position, &result);
  presenter_.SetPresentedTime(state_ == PlayState::Playing ? position : Presenter::kNothingPlays);
  return result;
}

}  // namespace media
