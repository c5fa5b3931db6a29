// What playing costs: the media engine plays a clip as fast as it can (sound
// pulled, never ahead of the pictures, every picture prepared for the
// picture area as in real playback) with tempo and pitch set. Next to it, in
// the same run, the least any player of the file could spend: FFmpeg's own
// decode of the file (`ffmpeg -i clip -f null -`) plus SoundTouch's own
// command-line tool stretching the file's sound (`soundstretch`, timing only
// the stretch). Prints CPU seconds per hour of media for each, the engine's
// ratio to the two anchors together, its memory at each quarter of the file,
// its cost per stage (from one more round with the stage timers on: reading
// a thread's CPU clock costs about 2 us here, too much to leave in the
// measured rounds), and what it costs while paused (any thread that polls
// instead of waiting shows there).
//
//   engine_bench [--suite | --clip FILE] [--minutes N] [--rounds N] [--tempo PCT] [--pitch ST] [--rate R]
//                [--area WxH] [--skip-late] [--loops]
//
// --suite runs the three kinds of clip the engine is held to (120 s each,
// made once in ./bench-clips with the ffmpeg command line): 1920x1080 30 fps
// H.264 + AAC (.mp4), 720x576 25 fps 16:9 MPEG-2 + MP2 (.mpg) and 640x360
// 30 fps WMV2 + WMA (.wmv). Without --suite or --clip it makes and runs a
// 640x360 25 fps H.264 + AAC clip of N minutes (default 10). Each figure is
// the median of --rounds rounds (default 3); each engine round runs in a
// process of its own so its memory figures are its own.
//
// --area is the picture area in device pixels (default 415x309, the main
// window's video area at 96 dpi; 1920x1080 for full screen). --skip-late
// lets the engine skip pictures that are already late, as it does when the
// machine falls behind.
//
// --loops measures loop play instead, in real time (the sound card's pace;
// SDL's dummy driver without one) and driven as the main window drives it: a
// tick every 10 ms, a position report every 30 ms, and on a report whose
// rounded position reaches the loop end, a seek to the loop begin. Three loop
// windows on the same clip (the suite's 1080p one unless --clip is given): a
// normal one of 5 s, one of zero length and one whose begin lies after its
// end. The last two jump back on every report; each should cost no more than
// the first. Prints the cores each uses (CPU seconds per second).

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "controls/media/player.h"
#include "controls/media/stage_costs.h"

namespace {

constexpr int kStages = static_cast<int>(media::Stage::Count);

struct Options {
  bool suite = false;
  std::string clip;
  double minutes = 10.0;
  int rounds = 3;
  int tempo = -20;
  int pitch = 2;
  double rate = 1.0;
  int area_width = 415;
  int area_height = 309;
  bool skip_late = false;
  bool loops = false;
};

struct ClipKind {
  const char* name;
  const char* file;
  const char* make;  // ffmpeg arguments between the inputs' end and the output
};

const ClipKind kSuite[] = {
    {"1920x1080 30 fps H.264 + AAC", "h264-1080p-120s.mp4",
     "-f lavfi -i testsrc2=size=1920x1080:rate=30 -f lavfi -i sine=frequency=440:sample_rate=44100 -ac 2 -t 120 "
     "-c:v libx264 -preset veryfast -g 60 -pix_fmt yuv420p -c:a aac -b:a 128k"},
    {"720x576 25 fps MPEG-2 + MP2 (.mpg)", "mpeg2-576p-120s.mpg",
     "-f lavfi -i testsrc2=size=720x576:rate=25 -f lavfi -i sine=frequency=440:sample_rate=48000 -ac 2 -t 120 "
     "-c:v mpeg2video -b:v 5M -maxrate 8M -bufsize 1835k -g 12 -aspect 16:9 -c:a mp2 -b:a 192k -f mpeg"},
    {"640x360 30 fps WMV2 + WMA (.wmv)", "wmv2-360p-120s.wmv",
     "-f lavfi -i testsrc2=size=640x360:rate=30 -f lavfi -i sine=frequency=440:sample_rate=44100 -ac 2 -t 120 "
     "-c:v wmv2 -b:v 1M -g 30 -c:a wmav2 -b:a 128k"},
};

// One engine round, handed from the child process that ran it.
struct EngineRound {
  bool ok = false;
  double media = 0.0;  // seconds
  double wall = 0.0;
  double cpu = 0.0;
  double main_thread_cpu = 0.0;
  double stages[kStages] = {};
  double quarter_rss_mb[4] = {};
  double peak_rss_mb = 0.0;
  double sound_seconds = 0.0;
  long pictures_skipped = 0;
};

struct Anchor {
  bool ok = false;
  double cpu = 0.0;
  double peak_rss_mb = 0.0;
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

double ProcessCpu() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

double CurrentRssMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Runs a program (no shell: a clip's name is never read as a command) and
// returns its own rusage (not other children's). A quiet run's output goes
// nowhere; otherwise its errors show.
Anchor RunChild(std::vector<std::string> args, bool quiet = true) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet_output;
  posix_spawn_file_actions_init(&quiet_output);
  if (quiet) {
    posix_spawn_file_actions_addopen(&quiet_output, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet_output, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = 0;
  Anchor anchor;
  const int spawned = posix_spawn(&pid, argv[0], &quiet_output, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet_output);
  if (spawned != 0) return anchor;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return anchor;
  anchor.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  anchor.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  anchor.peak_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return anchor;
}

// ffmpeg, quiet but for its errors, with these arguments.
bool RunFfmpeg(std::vector<std::string> arguments) {
  std::vector<std::string> args = {TUNEVANE_FFMPEG_EXE, "-nostdin", "-v", "error", "-y"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  return RunChild(std::move(args), false).ok;
}

// The blank-separated words of a fixed argument list.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
    const std::size_t end = text.find(' ', at);
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}


// Makes bench-clips/file with the given ffmpeg arguments, once.
std::string MakeClip(const std::string& file, const std::string& arguments) {
  std::filesystem::create_directories("bench-clips");
  const std::string path = "bench-clips/" + file;
  if (std::filesystem::exists(path)) return path;
  std::printf("making %s ...\n", path.c_str());
  std::fflush(stdout);
  const std::string part = path + ".part" + std::filesystem::path(file).extension().string();
  std::vector<std::string> args = Words(arguments);
  args.push_back(part);
  if (!RunFfmpeg(std::move(args))) return {};
  std::filesystem::rename(part, path);
  return path;
}

std::string MakeDefaultClip(double minutes) {
  const int seconds = static_cast<int>(minutes * 60);
  return MakeClip("long-" + std::to_string(seconds) + "s.mp4",
                  "-f lavfi -i testsrc2=size=640x360:rate=25 -f lavfi -i sine=frequency=440:sample_rate=44100 "
                  "-ac 2 -t " + std::to_string(seconds) +
                      " -c:v libx264 -preset veryfast -g 50 -pix_fmt yuv420p -c:a aac -b:a 128k");
}

// The clip's sound as 16-bit WAV, the input SoundTouch's tool reads.
std::string SoundOf(const std::string& clip) {
  const std::string wav = clip + ".wav";
  if (std::filesystem::exists(wav)) return wav;
  if (!RunFfmpeg({"-i", clip, "-vn", "-c:a", "pcm_s16le", wav})) return {};
  return wav;
}

Anchor FfmpegDecode(const std::string& clip) {
  return RunChild({TUNEVANE_FFMPEG_EXE, "-nostdin", "-v", "error", "-i", clip, "-f", "null", "-"});
}

Anchor SoundTouchStretch(const std::string& wav, const Options& o) {
  const std::string tool = TUNEVANE_SOUNDSTRETCH_EXE;
  if (tool.empty() || wav.empty()) return {};
  const std::string out = wav + ".stretched.wav";
  std::vector<std::string> args = {tool, wav, out, "-tempo=" + std::to_string(o.tempo),
                                   "-pitch=" + std::to_string(o.pitch)};
  if (o.rate != 1.0) args.push_back("-rate=" + std::to_string((o.rate - 1.0) * 100.0));
  Anchor anchor = RunChild(args);
  std::error_code ignored;
  std::filesystem::remove(out, ignored);
  return anchor;
}

// Tempo, pitch, rate, late pictures and picture area as the options say.
void ApplyOptions(const Options& o, media::Player* player) {
  player->SetTempo(o.tempo);
  player->SetPitch(o.pitch);
  player->SetRate(o.rate);
  player->SetSkipLatePictures(o.skip_late);
  player->SetPictureArea(o.area_width, o.area_height);
}

EngineRound PlayOnce(const std::string& clip, const Options& o, bool stages) {
  EngineRound r;
  media::StageCosts::Enable(stages);
  media::StageCosts::Reset();
  media::Player player(media::AudioOutput::Pulled);
  ApplyOptions(o, &player);
  const double cpu_before = ProcessCpu();
  const std::int64_t main_before = media::StageCosts::ThreadCpuNow();
  const auto wall_before = std::chrono::steady_clock::now();
  std::string error;
  if (!player.Open(clip, &error)) {
    std::fprintf(stderr, "cannot open %s: %s\n", clip.c_str(), error.c_str());
    return r;
  }
  r.media = player.Duration();
  player.Play();
  constexpr int kChunk = 1024;  // as a sound card asks for it
  std::vector<float> buffer(kChunk * 2);
  long frames = 0;
  int quarter = 1;
  while (player.State() == media::PlayState::Playing) {
    // As in real playback, the sound never runs ahead of the pictures: every
    // picture is prepared and shown, none is passed over as late.
    player.WaitForPictures(std::chrono::seconds(5));
    frames += player.PullAudio(buffer.data(), kChunk);
    player.Tick();
    if (quarter <= 4 && player.Position() >= r.media * quarter / 4.0) r.quarter_rss_mb[quarter++ - 1] = CurrentRssMb();
  }
  r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
  r.cpu = ProcessCpu() - cpu_before;
  r.main_thread_cpu = static_cast<double>(media::StageCosts::ThreadCpuNow() - main_before) / 1e9;
  for (int s = 0; s < kStages; ++s) r.stages[s] = media::StageCosts::Seconds(static_cast<media::Stage>(s));
  r.sound_seconds = static_cast<double>(frames) / player.SampleRate();
  r.pictures_skipped = player.DroppedPictures();
  player.Close();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  r.peak_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  r.ok = true;
  return r;
}

// CPU the engine spends per second while paused in the middle of the clip,
// its threads waiting with full queues. Milliseconds; negative on failure.
double PausedCost(const std::string& clip, const Options& o) {
  media::Player player(media::AudioOutput::Pulled);
  player.SetPictureArea(o.area_width, o.area_height);
  if (!player.Open(clip)) return -1.0;
  player.Play();
  std::vector<float> buffer(1024 * 2);
  while (player.State() == media::PlayState::Playing && player.Position() < std::min(2.0, player.Duration() / 2)) {
    player.WaitForPictures(std::chrono::seconds(5));
    player.PullAudio(buffer.data(), 1024);
    player.Tick();
  }
  player.Pause();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let the queues fill up
  const double before = ProcessCpu();
  constexpr double kSeconds = 2.0;
  std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
  return (ProcessCpu() - before) / kSeconds * 1000.0;
}

// One loop window played in real time, as the main window plays it.
struct LoopCost {
  bool ok = false;
  double cores = 0.0;  // CPU seconds per second
  long jumps = 0;
  double position = 0.0;  // at the end of the run
  media::Player::Work work;
};

LoopCost LoopPlay(const std::string& clip, const Options& o, int begin, int end, double seconds) {
  LoopCost cost;
  media::Player player(media::AudioOutput::Device);
  ApplyOptions(o, &player);
  if (!player.Open(clip)) return cost;
  player.Seek(begin);
  player.Play();
  using Clock = std::chrono::steady_clock;
  const double cpu_before = ProcessCpu();
  const auto start = Clock::now();
  auto tick = start;
  auto report = start;
  while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
    tick += std::chrono::milliseconds(10);
    std::this_thread::sleep_until(tick);
    player.Tick();
    const auto now = Clock::now();
    if (now - report < std::chrono::milliseconds(30)) continue;
    report = now;
    if (std::nearbyint(player.Position()) >= end) {
      player.Seek(begin);
      ++cost.jumps;
    }
  }
  cost.cores = (ProcessCpu() - cpu_before) / std::chrono::duration<double>(Clock::now() - start).count();
  cost.position = player.Position();
  cost.work = player.WorkDone();
  cost.ok = true;
  return cost;
}

// Runs `work` in a child process and hands its result back: each engine
// round's memory figures are its own.
template <typename Result, typename Work>
Result InChild(Work work) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    const Result r = work();
    const bool written = write(pipe_fds[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
    _exit(written ? 0 : 1);
  }
  close(pipe_fds[1]);
  Result r{};
  if (read(pipe_fds[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) r = Result{};
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return r;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct ClipResult {
  std::string name;
  double engine = 0.0, ffmpeg = 0.0, soundtouch = 0.0;  // CPU s per hour of media
  double rss_drift_mb = 0.0, peak_mb = 0.0, ffmpeg_peak_mb = 0.0;
};

void PrintStages(const EngineRound& e) {
  if (!e.ok || e.media <= 0.0) {
    std::printf("   the round with stage timers failed\n");
    return;
  }
  const double hours = e.media / 3600.0;
  auto stage = [&](media::Stage s) { return e.stages[static_cast<int>(s)]; };
  // The codec's own worker threads are not ours to time: what the process
  // spent outside our threads' stages and the main thread is theirs.
  double ours = e.main_thread_cpu;
  for (media::Stage s : {media::Stage::Demux, media::Stage::AudioDecode, media::Stage::VideoDecode,
                         media::Stage::Conversion})
    ours += stage(s);
  const double workers = std::max(0.0, e.cpu - ours);
  std::printf("   per stage, CPU s per hour of media (one more round, with stage timers: %.0f in all):\n",
              e.cpu / hours);
  for (int s = 0; s < kStages; ++s) {
    const auto which = static_cast<media::Stage>(s);
    if (which == media::Stage::VideoDecode) {
      std::printf("     %-36s %6.0f  (%.0f on its own thread, the rest in the codec's worker threads)\n",
                  "video decode", (stage(which) + workers) / hours, stage(which) / hours);
    } else {
      std::printf("     %-36s %6.0f\n", media::StageCosts::Name(which), stage(which) / hours);
    }
  }
  const double output = e.main_thread_cpu - stage(media::Stage::SoundTouch) - stage(media::Stage::Resampler);
  std::printf("     %-36s %6.0f\n", "the rest of the pulling thread", std::max(0.0, output) / hours);
}

ClipResult RunClip(const std::string& name, const std::string& clip, const Options& o) {
  std::printf("\n== %s: %s\n", name.c_str(), clip.c_str());
  std::printf("   tempo %+d %%, pitch %+d st, rate %.2f, picture area %dx%d, %s\n", o.tempo, o.pitch, o.rate,
              o.area_width, o.area_height, o.skip_late ? "late pictures skipped" : "every picture prepared");
  const std::string wav = SoundOf(clip);
  std::vector<double> engine, ffmpeg, soundtouch, drift, peak, ffmpeg_peak;
  for (int round = 1; round <= o.rounds; ++round) {
    const Anchor ff = FfmpegDecode(clip);
    const Anchor st = SoundTouchStretch(wav, o);
    const EngineRound e = InChild<EngineRound>([&] { return PlayOnce(clip, o, false); });
    if (!ff.ok || !e.ok || e.media <= 0.0) {
      std::printf("   round %d failed (ffmpeg %s, engine %s)\n", round, ff.ok ? "ok" : "failed", e.ok ? "ok" : "failed");
      continue;
    }
    const double hours = e.media / 3600.0;
    engine.push_back(e.cpu / hours);
    ffmpeg.push_back(ff.cpu / hours);
    if (st.ok) soundtouch.push_back(st.cpu / hours);
    drift.push_back(e.quarter_rss_mb[3] - e.quarter_rss_mb[1]);
    peak.push_back(e.peak_rss_mb);
    ffmpeg_peak.push_back(ff.peak_rss_mb);
    std::printf("   round %d: engine %6.0f (%.1f s wall), ffmpeg %6.0f, SoundTouch %s%4.0f CPU s/h; "
                "RSS %.1f %.1f %.1f %.1f MB, peak %.1f (ffmpeg %.1f); %.0f s of sound, %ld pictures skipped\n",
                round, engine.back(), e.wall, ffmpeg.back(), st.ok ? "" : "(not run) ", st.ok ? soundtouch.back() : 0.0,
                e.quarter_rss_mb[0], e.quarter_rss_mb[1], e.quarter_rss_mb[2], e.quarter_rss_mb[3], e.peak_rss_mb,
                ff.peak_rss_mb, e.sound_seconds, e.pictures_skipped);
    std::fflush(stdout);
  }
  PrintStages(InChild<EngineRound>([&] { return PlayOnce(clip, o, true); }));
  const double paused = InChild<double>([&] { return PausedCost(clip, o); });
  std::printf("   paused: %.1f ms of CPU per second\n", paused);

  ClipResult result;
  result.name = name;
  result.engine = Median(engine);
  result.ffmpeg = Median(ffmpeg);
  result.soundtouch = Median(soundtouch);
  result.rss_drift_mb = Median(drift);
  result.peak_mb = Median(peak);
  result.ffmpeg_peak_mb = Median(ffmpeg_peak);
  return result;
}

// Loop play of three windows on one clip, each round in a process of its own.
void RunLoops(const std::string& clip, const Options& o) {
  struct Window {
    const char* name;
    int begin, end;
  };
  const Window windows[] = {{"normal, 11 s to 16 s", 11, 16}, {"zero length, 11 s to 11 s", 11, 11},
                            {"begin after end, 16 s to 11 s", 16, 11}};
  constexpr double kSeconds = 10.0;
  std::printf("\n== loop play in real time: %s\n", clip.c_str());
  std::printf("   tempo %+d %%, pitch %+d st, rate %.2f, picture area %dx%d, %.0f s per round\n", o.tempo, o.pitch,
              o.rate, o.area_width, o.area_height, kSeconds);
  std::printf("| loop window | cores (median of %d) | jumps | searches in the file | pictures decoded | position at the end |\n"
              "|---|---|---|---|---|---|\n",
              o.rounds);
  for (const Window& w : windows) {
    std::vector<double> cores;
    LoopCost last;
    for (int round = 1; round <= o.rounds; ++round) {
      last = InChild<LoopCost>([&] { return LoopPlay(clip, o, w.begin, w.end, kSeconds); });
      if (last.ok) cores.push_back(last.cores);
    }
    if (cores.empty()) {
      std::printf("| %s | failed | | | | |\n", w.name);
      continue;
    }
    std::printf("| %s | %.2f | %ld | %ld | %ld | %.2f s |\n", w.name, Median(cores), last.jumps, last.work.seeks,
                last.work.pictures, last.position);
    std::fflush(stdout);
  }
}

bool ParseArea(const std::string& text, Options* o) {
  return std::sscanf(text.c_str(), "%dx%d", &o->area_width, &o->area_height) == 2 && o->area_width >= 0 &&
         o->area_height >= 0;
}

bool Parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--skip-late") {
      o->skip_late = true;
      continue;
    }
    if (arg == "--suite") {
      o->suite = true;
      continue;
    }
    if (arg == "--loops") {
      o->loops = true;
      continue;
    }
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!value) return false;
    if (arg == "--clip") o->clip = value;
    else if (arg == "--minutes") o->minutes = std::atof(value);
    else if (arg == "--rounds") o->rounds = std::max(1, std::atoi(value));
    else if (arg == "--tempo") o->tempo = std::atoi(value);
    else if (arg == "--pitch") o->pitch = std::atoi(value);
    else if (arg == "--rate") o->rate = std::atof(value);
    else if (arg == "--area") {
      if (!ParseArea(value, o)) return false;
    } else return false;
    ++i;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, &options)) {
    std::fprintf(stderr,
                 "usage: %s [--suite | --clip FILE] [--minutes N] [--rounds N] [--tempo PCT] [--pitch ST] "
                 "[--rate R] [--area WxH] [--skip-late] [--loops]\n",
                 argv[0]);
    return 2;
  }
  if (std::string(TUNEVANE_SOUNDSTRETCH_EXE).empty())
    std::printf("soundstretch (Debian package soundstretch) not found: the SoundTouch anchor is left out\n");

  if (options.loops) {
    const std::string clip = options.clip.empty() ? MakeClip(kSuite[0].file, kSuite[0].make) : options.clip;
    if (clip.empty()) {
      std::fprintf(stderr, "could not make the clip %s\n", kSuite[0].file);
      return 1;
    }
    RunLoops(clip, options);
    return 0;
  }

  std::vector<std::pair<std::string, std::string>> clips;  // name, path
  if (options.suite) {
    for (const ClipKind& kind : kSuite) clips.emplace_back(kind.name, MakeClip(kind.file, kind.make));
  } else if (!options.clip.empty()) {
    clips.emplace_back(options.clip, options.clip);
  } else {
    clips.emplace_back("640x360 25 fps H.264 + AAC", MakeDefaultClip(options.minutes));
  }

  std::vector<ClipResult> results;
  for (const auto& [name, path] : clips) {
    if (path.empty()) {
      std::fprintf(stderr, "could not make the clip %s\n", name.c_str());
      return 1;
    }
    results.push_back(RunClip(name, path, options));
  }

  std::printf("\nCPU seconds per hour of media, median of %d round(s); limit = ffmpeg decode + SoundTouch's tool\n",
              options.rounds);
  std::printf("| clip | engine | ffmpeg decode | SoundTouch's CLI | limit | engine / limit | RSS 2nd->4th quarter | "
              "peak RSS (ffmpeg's + 32 MB) |\n|---|---|---|---|---|---|---|---|\n");
  for (const ClipResult& r : results) {
    const double limit = r.ffmpeg + r.soundtouch;
    std::printf("| %s | %.0f | %.0f | %.0f | %.0f | %.2f | %+.1f MB | %.1f MB (%.1f MB) |\n", r.name.c_str(),
                r.engine, r.ffmpeg, r.soundtouch, limit, limit > 0 ? r.engine / limit : 0.0, r.rss_drift_mb,
                r.peak_mb, r.ffmpeg_peak_mb + 32.0);
  }
  return 0;
}
