#pragma once

// Process-wide settings both programs take on before anything else.
namespace process_setup {

// A write beyond the file-size limit (ulimit -f) would otherwise end the
// program with SIGXFSZ halfway through a snapshot or an excerpt file, and
// leave the half-written temporary file behind. With the signal ignored the
// write fails (EFBIG), and the writers report it and clean up as they do
// for a full disk.
void SetUp();

}  // namespace process_setup
