#include "platform/process_setup.h"

#include <csignal>

namespace processSetup {

void SetUp() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace processSetup
