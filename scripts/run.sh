#!/usr/bin/env bash
# Installs what is needed, builds, and starts Tunevane on the demo clip or on
# the file named on the command line.
#   scripts/run.sh                 # the bundled demo clip
#   scripts/run.sh ~/lesson.mp4    # a file of yours
#   PROGRAM=TunevaneClassic scripts/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUNEVANE_BENCH=OFF >/dev/null
cmake --build build --target "${PROGRAM:-Tunevane}" demo_clip
if [ $# -gt 0 ]; then
  exec "build/src/${PROGRAM:-Tunevane}" "$@"
else
  exec "build/src/${PROGRAM:-Tunevane}" "build/demo/tunevane-demo.mp4"
fi
