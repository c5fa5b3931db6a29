#!/usr/bin/env bash
# Installs what is needed, builds, and starts Tunevane on the demo clip or on
# the file named on the command line.
#   scripts/run.sh                 # the bundled demo clip
#   scripts/run.sh ~/lesson.mp4    # a file of yours
#   PROGRAM=TunevaneClassic scripts/run.sh
# A file named relative to the folder you are in is found there: the program
# starts from that folder, not from the repository.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
bash "$repo/scripts/install-deps.sh"
cmake -S "$repo" -B "$repo/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$repo/build" --target "${PROGRAM:-Tunevane}" demo_clip
if [ $# -gt 0 ]; then
  exec "$repo/build/src/${PROGRAM:-Tunevane}" "$@"
else
  exec "$repo/build/src/${PROGRAM:-Tunevane}" "$repo/build/demo/tunevane-demo.mp4"
fi
