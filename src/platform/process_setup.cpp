/*
 * Holds the process-wide setup: one call that makes the process ignore the file-size signal.
 */
#include "platform/process_setup.h"

#include <csignal>

namespace process_setup {

void SetUp() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace process_setup
