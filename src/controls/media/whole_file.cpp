/*
 * Writes a byte buffer so the file at a path appears whole or not at all. It resolves a symbolic
 * link to its target and refuses an existing regular file it may not write. It then exclusively
 * creates a randomly named hidden file in the same folder and writes and closes it. Finally it
 * gives that file the old permissions and renames it over the target, removing it on every failure
 * after creation.
 */
#include "controls/media/whole_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

namespace media {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Fills whichever outputs the caller asked for and always returns false.
bool Fail(std::string* error, int* error_number, int number, std::string reason) {
  if (error) *error = std::move(reason);
  if (error_number) *error_number = number;
  return false;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const void* data, std::size_t size, std::string* error,
                    int* error_number) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target(path);
  if (fs::is_symlink(target, ec)) {
    const fs::path resolved = fs::weakly_canonical(target, ec);
    if (!ec) target = resolved;
  }
  const fs::file_status existing = fs::status(target, ec);
  // access checks against the real user and group ids.
  if (fs::is_regular_file(existing) && ::access(target.c_str(), W_OK) != 0) {
    const int number = errno;
    return Fail(error, error_number, number, "cannot write \"" + path + "\": " + std::strerror(number));
  }
  const fs::path folder = target.parent_path();
  std::random_device seed;
  std::mt19937 random(seed());

  fs::path temp;
  std::unique_ptr<std::FILE, FileCloser> file;
  // Tries up to 16 random names; only a name that already exists leads to another try.
  for (int attempt = 0; attempt < 16 && !file; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.part", static_cast<unsigned>(random()));
    temp = folder / ("." + target.filename().string() + suffix);
    // "x": never open someone else's file that happens to have the same name.
    file.reset(std::fopen(temp.c_str(), "wbx"));
    if (!file && errno != EEXIST) break;
  }
  if (!file) {
    const int number = errno;
    return Fail(error, error_number, number,
                "cannot create a file in \"" + folder.string() + "\": " + std::strerror(number));
  }

  // errno is cleared so a short write reports its own cause; when the write succeeded, fclose's
  // errno is used instead, since buffered data may fail only on close.
  errno = 0;
  const bool written = std::fwrite(data, 1, size, file.get()) == size;
  int saved_errno = errno;
  const bool closed = std::fclose(file.release()) == 0;
  if (written) saved_errno = errno;
  if (!written || !closed) {
    fs::remove(temp, ec);
    return Fail(error, error_number, saved_errno, "cannot write \"" + path + "\": " + std::strerror(saved_errno));
  }
  // Done before the rename so the replaced file's permissions carry over.
  if (fs::is_regular_file(existing)) fs::permissions(temp, existing.permissions(), ec);
  // Both names lie in the same folder, so the rename replaces the target in one step.
  fs::rename(temp, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return Fail(error, error_number, ec.value(), "cannot write \"" + path + "\": " + ec.message());
  }
  return true;
}

}  // namespace media
