// Runs the media engine over a long clip as fast as it can (sound pulled,
// pictures presented by the engine's own clock) with tempo and pitch set,
// and prints CPU seconds per hour of media and peak memory, next to the
// same numbers for `ffmpeg -i clip -f null -`.
//
//   engine_bench [--clip FILE] [--minutes N] [--tempo PCT] [--pitch ST] [--rate R] [--skip-late]
//
// Every picture is converted for display, as in real-time playback; with
// --skip-late the engine skips pictures already late (as it does when the
// machine falls behind), which leaves mostly decoding.
//
// Without --clip it makes (once) a 640x360 25 fps H.264 + stereo 44.1 kHz AAC
// clip of N minutes (default 10) in ./bench-clips.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "controls/media/player.h"

namespace {

struct Options {
  std::string clip;
  double minutes = 10.0;
  int tempo = -25;
  int pitch = 3;
  double rate = 1.0;
  bool skip_late = false;
};

double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long PeakKb(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return usage.ru_maxrss;
}

long CurrentRssKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Runs ffmpeg's own decode and returns its rusage alone (not other children).
bool RunFfmpegDecode(const std::string& clip, rusage* usage) {
  std::vector<std::string> args = {TUNEVANE_FFMPEG_EXE, "-nostdin", "-v", "error", "-i", clip, "-f", "null", "-"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, TUNEVANE_FFMPEG_EXE, nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (wait4(pid, &status, 0, usage) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int Run(const std::string& command) {
  const int rc = std::system(command.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string MakeClip(double minutes) {
  std::filesystem::create_directories("bench-clips");
  const std::string path = "bench-clips/long-" + std::to_string(static_cast<int>(minutes * 60)) + "s.mp4";
  if (std::filesystem::exists(path)) return path;
  std::printf("making %s (%.0f min) ...\n", path.c_str(), minutes);
  std::fflush(stdout);
  const std::string command = std::string("\"") + TUNEVANE_FFMPEG_EXE +
                              "\" -nostdin -v error -y -f lavfi -i testsrc2=size=640x360:rate=25 -f lavfi -i "
                              "\"sine=frequency=440:sample_rate=44100\" -ac 2 -t " +
                              std::to_string(minutes * 60) +
                              " -c:v libx264 -preset veryfast -g 50 -pix_fmt yuv420p -c:a aac -b:a 128k " + path + ".part.mp4";
  if (Run(command) != 0) return {};
  std::filesystem::rename(path + ".part.mp4", path);
  return path;
}

bool Parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--skip-late") {
      o->skip_late = true;
      continue;
    }
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!value) return false;
    if (arg == "--clip") o->clip = value;
    else if (arg == "--minutes") o->minutes = std::atof(value);
    else if (arg == "--tempo") o->tempo = std::atoi(value);
    else if (arg == "--pitch") o->pitch = std::atoi(value);
    else if (arg == "--rate") o->rate = std::atof(value);
    else return false;
    ++i;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, &options)) {
    std::fprintf(stderr, "usage: %s [--clip FILE] [--minutes N] [--tempo PCT] [--pitch ST] [--rate R] [--skip-late]\n", argv[0]);
    return 2;
  }
  if (options.clip.empty()) options.clip = MakeClip(options.minutes);
  if (options.clip.empty()) {
    std::fprintf(stderr, "could not make the clip\n");
    return 1;
  }

  // FFmpeg first, while this process is still small: a child's peak RSS
  // starts from its parent's size at the fork.
  double ff_wall = 0.0;
  double ff_cpu = 0.0;
  long ff_peak_kb = 0;
  {
    rusage usage{};
    const auto ff_wall_before = std::chrono::steady_clock::now();
    if (!RunFfmpegDecode(options.clip, &usage)) {
      std::fprintf(stderr, "ffmpeg failed\n");
      return 1;
    }
    ff_wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - ff_wall_before).count();
    ff_cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
             usage.ru_stime.tv_usec / 1e6;
    ff_peak_kb = usage.ru_maxrss;
  }

  media::Player player(media::AudioOutput::Pulled);
  player.SetTempo(options.tempo);
  player.SetPitch(options.pitch);
  player.SetRate(options.rate);
  player.SetSkipLatePictures(options.skip_late);
  std::string error;
  const double cpu_before = CpuSeconds(RUSAGE_SELF);
  const auto wall_before = std::chrono::steady_clock::now();
  if (!player.Open(options.clip, &error)) {
    std::fprintf(stderr, "cannot open %s: %s\n", options.clip.c_str(), error.c_str());
    return 1;
  }
  const double media = player.Duration();
  player.Play();
  std::vector<float> buffer(4096 * 2);
  long frames = 0;
  long rss_max_kb = 0;
  int quarter = 1;
  std::printf("engine: tempo %+d %%, pitch %+d st, rate %.2f on %s (%.0f s)\n", options.tempo, options.pitch,
              options.rate, options.clip.c_str(), media);
  while (player.State() == media::PlayState::Playing) {
    frames += player.PullAudio(buffer.data(), 4096);
    player.Tick();
    rss_max_kb = std::max(rss_max_kb, CurrentRssKb());
    if (player.Position() >= media * quarter / 4.0 && quarter <= 4) {
      std::printf("  at %5.0f s of media: RSS %6.1f MB\n", player.Position(), CurrentRssKb() / 1024.0);
      ++quarter;
    }
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
  const double cpu = CpuSeconds(RUSAGE_SELF) - cpu_before;
  const double hours = media / 3600.0;
  std::printf("engine: %.1f s wall, %.1f s CPU, %.0f CPU s per hour of media, peak RSS %.1f MB, "
              "%.0f s of sound out, %ld pictures skipped as late\n",
              wall, cpu, cpu / hours, PeakKb(RUSAGE_SELF) / 1024.0,
              static_cast<double>(frames) / player.SampleRate(), player.DroppedPictures());
  player.Close();
  std::printf("ffmpeg -f null: %.1f s wall, %.1f s CPU, %.0f CPU s per hour of media, peak RSS %.1f MB\n", ff_wall,
              ff_cpu, ff_cpu / hours, ff_peak_kb / 1024.0);

  return 0;
}
