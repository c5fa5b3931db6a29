#pragma once

// The one way this program writes a file it makes for the user (stills,
// snapshots, excerpts). Plain C++: the engine writes with it too.

#include <cstddef>
#include <string>

namespace media {

// Writes `size` bytes to `path` so that the file appears whole or not at
// all: they go to a hidden file beside it, which takes the name only once
// every byte was written and the file closed. A failed write (a full disk, a
// file-size limit) leaves no file behind and what was at `path` untouched.
// A symbolic link is written through to the file it names; a file replaced
// keeps its permissions, and one that may not be written is left alone.
// False on failure, with a reason in *error and the system's error number in
// *error_number.
bool WriteWholeFile(const std::string& path, const void* data, std::size_t size, std::string* error = nullptr,
                    int* error_number = nullptr);

}  // namespace media
