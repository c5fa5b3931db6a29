/*
 * Supplies two kinds of odd input for the player tests: damaged files and a FIFO. The damaged
 * files are produced once per run by an external script, which runs through the shell with the
 * ffmpeg path in its environment and writes into a folder under ClipDir(). The FIFO has a guard
 * thread that, once its patience runs out, keeps opening the write end so that a reader stuck in
 * open() is let go. The guard thread and the destructor share mu_, cv_ and done_, and the test
 * thread reads freed_.
 */
#include "media/support/damaged_media.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "media/support/media_clips.h"

namespace media_test {

std::string DamagedFile(const std::string& name) {
  // The lambda runs once per process. Every later call reuses its result, including the empty
  // folder left by a failed run, so the script is never retried.
  static const std::string folder = [] {
    const std::string out = ClipDir() + "/damaged";
    std::ostringstream command;
    command << "FFMPEG=\"" << TUNEVANE_FFMPEG_EXE << "\" \"" << TUNEVANE_PYTHON_EXE << "\" \""
            << TUNEVANE_DAMAGED_MEDIA_SCRIPT << "\" \"" << out << "\" 2>&1";
    if (std::system(command.str().c_str()) != 0) {
      std::fprintf(stderr, "making the damaged files failed: %s\n", command.str().c_str());
      return std::string();
    }
    return out;
  }();
  if (folder.empty()) return {};
  const std::string path = folder + "/" + name;
  return std::filesystem::exists(path) ? path : std::string();
}

NamedPipe::NamedPipe(const std::string& name, int patience_ms) : path_(ClipDir() + "/" + name) {
  std::filesystem::remove(path_);
  if (::mkfifo(path_.c_str(), 0600) != 0) {
    std::perror("mkfifo");
    return;
  }
  guard_ = std::thread([this, patience_ms] {
    std::unique_lock lock(mu_);
    // The destructor can end the wait before patience_ms by setting done_. In that case the guard
    // returns without ever touching the pipe.
    if (cv_.wait_for(lock, std::chrono::milliseconds(patience_ms), [this] { return done_; })) return;
    // Opening the writing end succeeds only while a reader has the pipe
    // open (or waits in open()); closing it again gives that reader an end.
    while (!done_) {
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        freed_.store(true);
        ::close(fd);
      }
      // wait_for releases mu_ while it waits, which lets the destructor set done_ between attempts
      // spaced 50 ms apart.
      cv_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; });
    }
  });
}

NamedPipe::~NamedPipe() {
  {
    std::lock_guard lock(mu_);
    done_ = true;
  }
  cv_.notify_all();
  if (guard_.joinable()) guard_.join();
  std::filesystem::remove(path_);
}

}  // namespace media_test
