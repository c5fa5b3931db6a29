#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the normal build, the
# same tests under AddressSanitizer + UndefinedBehaviorSanitizer, a short run
# of the excerpt-reader fuzzer, and the smoke test of the real program under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUNEVANE_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build and test under ASan + UBSan"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTUNEVANE_SANITIZE=ON -DTUNEVANE_BENCH=OFF
cmake --build build-asan -j "$jobs"
# Qt and the system's sound and font libraries keep a few allocations until exit.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

if [ -x scripts/fuzz.sh ]; then
  echo "== fuzz the excerpt reader"
  bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
fi

echo "== the real program under Xvfb"
bash scripts/smoke.sh build
