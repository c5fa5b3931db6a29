#pragma once

// Small media files made at test time with the ffmpeg command-line tool, in
// a temporary folder that lives as long as the test program. Each clip is
// made once per program run.

#include <string>

namespace media_test {

// The folder the clips go in (created on first use).
std::string ClipDir();

// Makes ClipDir()/name by running ffmpeg with `arguments` (inputs, codecs,
// options; the output path is appended). Returns the path, or "" when
// ffmpeg failed.
std::string MakeClip(const std::string& name, const std::string& arguments);

// A picture that changes every frame (testsrc2, 25 fps, 176x144 unless
// `size` says otherwise) and a steady 440 Hz tone, `seconds` long, in the
// container given by the file extension of `name` with codecs that container
// usually carries.
std::string MovieClip(const std::string& name, double seconds = 3.0, const std::string& size = "176x144");

// Writes a file with the given bytes (for damaged and non-media files).
std::string WriteFile(const std::string& name, const std::string& bytes);

}  // namespace media_test
