#!/usr/bin/env bash
# Builds the excerpt reader's libFuzzer target with clang and runs it for a
# bounded time from the seed corpus in fuzz/corpus.
#
#   scripts/fuzz.sh [seconds]      (default 60)
#
# Environment: TUNEVANE_FUZZ_BUILD (build folder, default build-fuzz).
# Exits non-zero when the build fails or the fuzzer finds a crash, a
# sanitizer report, a leak or an input that runs longer than 10 s; the input
# that did it is kept under <build>/fuzz-artifacts/ and can be replayed with
#   <build>/fuzz/excerpt_reader_fuzz <build>/fuzz-artifacts/crash-...
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TUNEVANE_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${1:-60}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DTUNEVANE_FUZZ=ON -DTUNEVANE_TESTS=OFF -DTUNEVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C "$build" excerpt_reader_fuzz

# New inputs go to a corpus in the build folder, so the seeds in the
# repository stay as they are.
corpus="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"
mkdir -p "$corpus" "$artifacts"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/fuzz/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

"$build/fuzz/excerpt_reader_fuzz" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=4096 \
  -print_final_stats=1 \
  -dict="$root/fuzz/excerpt.dict" -artifact_prefix="$artifacts/" \
  "$corpus" "$root/fuzz/corpus"
