#pragma once

// Damaged, strange and special files for the engine and window tests: the
// ones make_damaged_media.py makes, and named pipes.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace media_test {

// ClipDir()/damaged/name, made by make_damaged_media.py (all of them at the
// first call). "" when the script failed.
std::string DamagedFile(const std::string& name);

// A named pipe that nobody writes to. A reader whose open() blocks on it is
// set free after `patience_ms` (so a test fails instead of hanging for
// ever), and Freed() then tells that one was.
class NamedPipe {
 public:
  explicit NamedPipe(const std::string& name, int patience_ms = 20000);
  ~NamedPipe();
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;

  const std::string& Path() const { return path_; }
  bool Freed() const { return freed_.load(); }

 private:
  std::string path_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool done_ = false;  // guarded by mu_
  std::atomic<bool> freed_{false};
  std::thread guard_;
};

}  // namespace media_test
