/*
 * Builds test media in a temporary folder that belongs to this process, by running the ffmpeg
 * executable through the shell. TheFolder creates the folder on first use, under TUNEVANE_TEST_TMP
 * or else the system temp folder, and removes it with everything in it at static destruction.
 * ClipDir, MakeClip and WriteFile all put their files there. MovieClip turns a file extension into
 * codec arguments through Codecs and passes the whole argument list to MakeClip, which makes each
 * file name only once.
 */
#include "media/support/media_clips.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <unistd.h>

namespace media_test {
namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path path;
  Folder() {
    const char* base = std::getenv("TUNEVANE_TEST_TMP");
    fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path();
    // The process id in the folder name gives test programs running at the same time folders of
    // their own, so one cannot delete another's clips.
    path = root / ("media-clips-" + std::to_string(::getpid()));
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing during static destruction.
    fs::remove_all(path, ec);
  }
};

Folder& TheFolder() {
  static Folder folder;
  return folder;
}

std::string Codecs(const std::string& ext) {
  static const std::map<std::string, std::string> codecs = {
      {"mp4", "-c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p -c:a aac"},
      {"mov", "-c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p -c:a aac"},
      {"f4v", "-c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p -c:a aac -f f4v"},
      {"mpg", "-c:v mpeg2video -g 12 -b:v 800k -c:a mp2 -f mpeg"},
      {"mpeg", "-c:v mpeg2video -g 12 -b:v 800k -c:a mp2 -f mpeg"},
      {"vob", "-c:v mpeg2video -g 12 -b:v 800k -c:a mp2 -f vob"},
      {"ts", "-c:v mpeg2video -g 12 -b:v 800k -c:a mp2 -f mpegts"},
      {"m2ts", "-c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p -c:a ac3 -f mpegts"},
      {"avi", "-c:v mpeg4 -g 25 -q:v 3 -c:a libmp3lame"},
      {"wmv", "-c:v wmv2 -g 25 -b:v 800k -c:a wmav2"},
      {"flv", "-c:v flv1 -g 25 -b:v 800k -c:a libmp3lame"},
      {"3gp", "-c:v h263 -g 25 -b:v 300k -c:a aac -ac 1 -ar 22050"},
  };
  auto it = codecs.find(ext);
  // An unknown extension gives no codec arguments, so the command carries only the inputs and the
  // output path.
  return it == codecs.end() ? std::string() : it->second;
}

}  // namespace

std::string ClipDir() { return TheFolder().path.string(); }

std::string MakeClip(const std::string& name, const std::string& arguments) {
  static std::mutex mu;
  // Calls are serialised, so two threads asking for one name never run ffmpeg on the same output.
  // A file that already exists is returned as it is, even if it was asked for with other
  // arguments.
  std::lock_guard lock(mu);
  const fs::path out = TheFolder().path / name;
  if (fs::exists(out)) return out.string();
  std::ostringstream command;
  command << "\"" << TUNEVANE_FFMPEG_EXE << "\" -nostdin -v error -y " << arguments << " \"" << out.string()
          << "\" 2>&1";
  // A zero exit status is not enough on its own; the output file must also exist.
  if (std::system(command.str().c_str()) != 0 || !fs::exists(out)) {
    std::fprintf(stderr, "ffmpeg failed: %s\n", command.str().c_str());
    return {};
  }
  return out.string();
}

std::string MovieClip(const std::string& name, double seconds, const std::string& size) {
  // For "snap.mp4" the extension is ".mp4", and substr(1) drops the dot to give "mp4".
  const std::string ext = fs::path(name).extension().string().substr(1);
  std::ostringstream args;
  args << "-f lavfi -i testsrc2=size=" << size << ":rate=25 -f lavfi -i sine=frequency=440:sample_rate=44100 -t "
       << seconds << " " << Codecs(ext);
  return MakeClip(name, args.str());
}

std::string WriteFile(const std::string& name, const std::string& bytes) {
  const fs::path out = TheFolder().path / name;
  // Overwrites any earlier file of that name and returns the path without checking whether the
  // write succeeded.
  std::ofstream(out, std::ios::binary) << bytes;
  return out.string();
}

}  // namespace media_test
