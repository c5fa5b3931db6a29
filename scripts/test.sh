#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the normal build, the
# same tests under AddressSanitizer + UndefinedBehaviorSanitizer and under
# ThreadSanitizer, short runs of the excerpt-reader and engine fuzzers, and the smoke
# test of the real programs under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
# A build folder left with the tests switched off must not pass on nothing.
ctest_args=(--output-on-failure --no-tests=error -j "$jobs")
# Cheaper builds from nothing, the same code (cmake/BuildCost.cmake). The
# sanitizer builds also precompile the library headers (cmake/Precompiled.cmake);
# the normal build does not, so a source missing an include still fails there.
cheap=(-DTUNEVANE_LINE_TABLES=ON -DTUNEVANE_LLD=ON)

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUNEVANE_WERROR=ON -DTUNEVANE_TESTS=ON \
  "${cheap[@]}"
cmake --build build -j "$jobs"
ctest --test-dir build "${ctest_args[@]}"

echo "== build and test under ASan + UBSan"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTUNEVANE_SANITIZE=ON -DTUNEVANE_BENCH=OFF \
  -DTUNEVANE_TESTS=ON "${cheap[@]}" -DTUNEVANE_PCH=ON
cmake --build build-asan -j "$jobs"
# Qt and the system's sound and font libraries keep a few allocations until exit.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan "${ctest_args[@]}"

echo "== build and test under ThreadSanitizer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUNEVANE_TSAN=ON -DTUNEVANE_BENCH=OFF \
  -DTUNEVANE_TESTS=ON "${cheap[@]}" -DTUNEVANE_PCH=ON
cmake --build build-tsan -j "$jobs"
# Copies and fills made inside the uninstrumented libraries are not checked:
# their own locking is invisible here, so every such access would be a report
# to suppress, and the reports cost so much that full-screen painting stalls
# the event loop for seconds. Our own code's accesses are all still checked.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1 suppressions=$PWD/tests/tsan.supp" \
  ctest --test-dir build-tsan "${ctest_args[@]}"

echo "== fuzz the excerpt reader"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}" excerpt_reader_fuzz

echo "== fuzz the media engine"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}" engine_fuzz

echo "== the real programs under Xvfb"
bash scripts/smoke.sh build
