#include "controls/media/demuxer.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>

#include "controls/media/stage_costs.h"

namespace media {
namespace {

// Reading stops while every queue holds this much (or all hold this many
// bytes together); decoders need about this much ahead to ride out a slow
// disk, and no more.
constexpr double kEnoughSeconds = 2.0;
constexpr std::size_t kEnoughPackets = 16;
constexpr std::size_t kMaxQueuedBytes = 24u << 20;
// Once the queues hold enough, reading resumes when one of them is down to
// this share of it: a burst of packets then, not one read per packet taken.
constexpr double kRefillShare = 0.5;
constexpr double kMaxSeekMargin = 32.0;
constexpr double kLongestDuration = 2147483647.0;  // seconds, over 68 years

// Formats whose files only name other files (playlists, image sequences,
// network sessions, subtitle indexes), and plain text, which passes as
// "ANSI art" video: such a file is refused, whatever it is called, before
// any of it is followed.
bool PlaysItself(const AVInputFormat* format) {
  static const char* const kRefused[] = {"hls",  "dash", "concat", "imf",    "image2", "sdp",
                                         "rtsp", "rtp",  "sap",    "vobsub", "tty"};
  return std::none_of(std::begin(kRefused), std::end(kRefused),
                      [format](const char* name) { return std::strcmp(format->name, name) == 0; });
}

// What the demuxer opens besides the file itself: nothing.
int RefuseToOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

bool Playable(const AVStream* s) {
  return avcodec_find_decoder(s->codecpar->codec_id) != nullptr;
}

double PacketSeconds(const AVPacket* p, const AVStream* s) {
  if (p->duration > 0) return static_cast<double>(p->duration) * av_q2d(s->time_base);
  return 0.02;
}

}  // namespace

Demuxer::~Demuxer() { Stop(); }

bool Demuxer::Open(const MediaInput& input, std::string* error) {
  QuietFfmpegLogging();
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  source_ = OpenByteSource(input, error);
  if (!source_) return false;
  io_ = MakeAvio(source_.get());
  if (!io_) return fail("Out of memory.");

  const AVInputFormat* format = nullptr;
  int rc = av_probe_input_buffer2(io_.get(), &format, input.path.c_str(), nullptr, 0, 0);
  if (rc < 0) return fail("Not a media file that can be played (" + AvErrorText(rc) + ").");
  if (!PlaysItself(format)) return fail("Not a media file that can be played.");
  AVFormatContext* raw = avformat_alloc_context();
  if (!raw) return fail("Out of memory.");
  raw->pb = io_.get();
  raw->flags |= AVFMT_FLAG_CUSTOM_IO;
  raw->io_open = RefuseToOpen;
  rc = avformat_open_input(&raw, input.path.c_str(), format, nullptr);  // frees raw when it fails
  if (rc < 0) return fail("Not a media file that can be played (" + AvErrorText(rc) + ").");
  ctx_.reset(raw);
  rc = avformat_find_stream_info(ctx_.get(), nullptr);
  if (rc < 0) return fail("The media streams cannot be read (" + AvErrorText(rc) + ").");

  std::int64_t best_area = 0;
  for (unsigned i = 0; i < ctx_->nb_streams; ++i) {
    const AVStream* s = ctx_->streams[i];
    if (s->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
    if (s->disposition & AV_DISPOSITION_ATTACHED_PIC) continue;  // cover art is not a movie
    const std::int64_t area = std::int64_t{s->codecpar->width} * s->codecpar->height;
    if (!Playable(s) || area <= 0 || area <= best_area) continue;
    best_area = area;
    video_index_ = static_cast<int>(i);
  }
  const AVCodec* unused = nullptr;
  audio_index_ = av_find_best_stream(ctx_.get(), AVMEDIA_TYPE_AUDIO, -1, video_index_, &unused, 0);
  if (audio_index_ < 0) audio_index_ = -1;
  if (audio_index_ >= 0 && (!Playable(ctx_->streams[audio_index_]) ||
                            ctx_->streams[audio_index_]->codecpar->sample_rate <= 0))
    audio_index_ = -1;
  if (audio_index_ < 0 && video_index_ < 0)
    return fail("The file holds no sound or picture that can be decoded.");
  for (unsigned i = 0; i < ctx_->nb_streams; ++i)
    if (static_cast<int>(i) != audio_index_ && static_cast<int>(i) != video_index_)
      ctx_->streams[i]->discard = AVDISCARD_ALL;

  zero_ = ctx_->start_time != AV_NOPTS_VALUE ? static_cast<double>(ctx_->start_time) / AV_TIME_BASE : 0.0;
  if (ctx_->duration != AV_NOPTS_VALUE && ctx_->duration > 0) {
    duration_ = static_cast<double>(ctx_->duration) / AV_TIME_BASE;
  } else {
    for (int index : {audio_index_, video_index_}) {
      if (index < 0) continue;
      const AVStream* s = ctx_->streams[index];
      if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
        duration_ = std::max(duration_, static_cast<double>(s->duration) * av_q2d(s->time_base));
    }
  }
  if (!(duration_ > 0.0) || !std::isfinite(duration_)) return fail("The length of the media cannot be found.");
  // A damaged header may claim centuries; whole seconds of any time shown
  // must fit 32 bits.
  duration_ = std::min(duration_, kLongestDuration);

  // MPEG program and transport streams have no index: a timestamp search can
  // land a GOP after the target, so start those searches a little earlier.
  const std::string name = ctx_->iformat->name;
  seek_margin_ = name.find("mpeg") != std::string::npos ? 0.5 : 0.0;
  return true;
}

void Demuxer::Start(PacketQueue* audio, PacketQueue* video, SegmentCounter* segments) {
  audio_ = audio;
  video_ = video;
  segments_ = segments;
  // A decoder taking a packet may make room: look again then, not on a timer.
  for (PacketQueue* q : {audio_, video_}) {
    if (!q) continue;
    q->SetOnTaken([this] {
      std::lock_guard lock(mu_);
      if (waiting_for_room_ && !QueuesFull(kRefillShare)) cv_.notify_all();
    });
  }
  thread_ = std::thread([this] {
    pthread_setname_np(pthread_self(), "tv-demux");
    Run();
  });
}

void Demuxer::Seek(const Segment& segment) {
  {
    std::lock_guard lock(mu_);
    if (seek_pending_ && segment.serial < pending_.serial) return;
    seek_pending_ = true;
    pending_ = segment;
    pending_margin_ = seek_margin_;
  }
  cv_.notify_all();
}

bool Demuxer::SeekEarlier(int serial) {
  {
    std::lock_guard lock(mu_);
    const Segment current = segments_->Current();
    if (current.serial != serial || (seek_pending_ && pending_.serial >= serial)) return false;
    if (current.target <= 0.0) return false;  // nothing earlier than the start
    const double margin = std::max(1.0, last_margin_ * 2.0);
    if (margin > kMaxSeekMargin) return false;
    pending_ = segments_->Begin(current.target);
    pending_margin_ = margin;
    seek_pending_ = true;
  }
  cv_.notify_all();
  return true;
}

void Demuxer::Stop() {
  {
    std::lock_guard lock(mu_);
    quit_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool Demuxer::QueuesFull(double share) const {
  std::size_t bytes = 0;
  bool all_enough = true;
  for (PacketQueue* q : {audio_, video_}) {
    if (!q) continue;
    bytes += q->Bytes();
    if (q->Seconds() < share * kEnoughSeconds || static_cast<double>(q->Count()) < share * kEnoughPackets)
      all_enough = false;
  }
  return bytes >= kMaxQueuedBytes || all_enough;
}

void Demuxer::DoSeek(const Segment& segment, double margin) {
  ++seeks_;
  const double from = std::max(0.0, segment.target - margin);
  const auto ts = static_cast<std::int64_t>(std::llround((from + zero_) * AV_TIME_BASE));
  int rc = -1;
  if (from <= 0.0) {
    rc = avformat_seek_file(ctx_.get(), -1, INT64_MIN, ts, ts, 0);
    if (rc < 0) rc = av_seek_frame(ctx_.get(), -1, 0, AVSEEK_FLAG_BYTE);
  } else {
    rc = avformat_seek_file(ctx_.get(), -1, INT64_MIN, ts, ts, 0);
    if (rc < 0) rc = av_seek_frame(ctx_.get(), -1, ts, AVSEEK_FLAG_BACKWARD);
    if (rc < 0) rc = avformat_seek_file(ctx_.get(), -1, INT64_MIN, ts, INT64_MAX, AVSEEK_FLAG_ANY);
  }
  for (PacketQueue* q : {audio_, video_}) {
    if (!q) continue;
    q->Clear();
    PacketItem start;
    start.kind = PacketItem::Kind::Start;
    start.serial = segment.serial;
    start.target = segment.target;
    q->Push(std::move(start));
  }
}

void Demuxer::Run() {
  PacketPtr packet(av_packet_alloc());
  Segment segment = segments_->Current();
  {
    std::lock_guard lock(mu_);
    last_margin_ = 0.0;
  }
  for (PacketQueue* q : {audio_, video_}) {
    if (!q) continue;
    PacketItem start;
    start.kind = PacketItem::Kind::Start;
    start.serial = segment.serial;
    start.target = segment.target;
    q->Push(std::move(start));
  }
  bool at_end = false;
  for (;;) {
    {
      std::unique_lock lock(mu_);
      if (quit_) return;
      if (seek_pending_) {
        segment = pending_;
        last_margin_ = pending_margin_;
        const double margin = pending_margin_;
        seek_pending_ = false;
        lock.unlock();
        DoSeek(segment, margin);
        at_end = false;
        continue;
      }
      if (at_end || QueuesFull(1.0)) {
        waiting_for_room_ = !at_end;
        cv_.wait(lock, [&] { return quit_ || seek_pending_ || (!at_end && !QueuesFull(kRefillShare)); });
        waiting_for_room_ = false;
        continue;
      }
    }
    StageTimer timer(Stage::Demux);
    const int rc = av_read_frame(ctx_.get(), packet.get());
    if (rc == AVERROR(EAGAIN)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    if (rc < 0) {
      for (PacketQueue* q : {audio_, video_}) {
        if (!q) continue;
        PacketItem end;
        end.kind = PacketItem::Kind::End;
        end.serial = segment.serial;
        q->Push(std::move(end));
      }
      at_end = true;
      continue;
    }
    PacketQueue* target = nullptr;
    if (packet->stream_index == audio_index_) target = audio_;
    if (packet->stream_index == video_index_) target = video_;
    if (!target) {
      av_packet_unref(packet.get());
      continue;
    }
    PacketItem item;
    item.serial = segment.serial;
    item.seconds = PacketSeconds(packet.get(), ctx_->streams[packet->stream_index]);
    item.packet.reset(av_packet_alloc());
    av_packet_move_ref(item.packet.get(), packet.get());
    target->Push(std::move(item));
  }
}

}  // namespace media
