#!/usr/bin/env bash
# Builds a libFuzzer target with clang and runs it for a bounded time from
# its seeds.
#
#   scripts/fuzz.sh [seconds] [target]      (default 60, excerpt_reader_fuzz)
#
# Targets: excerpt_reader_fuzz (the excerpt reader; seeds in fuzz/corpus) and
# engine_fuzz (the media engine; seeds made by tests/media/make_damaged_media.py,
# plus the inputs it found before, in fuzz/engine_regressions).
#
# Environment: TUNEVANE_FUZZ_BUILD (build folder, default build-fuzz).
# Exits non-zero when the build fails or the fuzzer finds a crash, a
# sanitizer report, a leak, an input that runs too long or one that takes
# too much memory; the input that did it is kept under <build>/fuzz-artifacts/
# and can be replayed with
#   <build>/fuzz/<target> <build>/fuzz-artifacts/crash-...
# An engine input worth keeping goes into fuzz/engine_regressions, which the
# engine_regression_test replays in every test build.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TUNEVANE_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${1:-60}"
target="${2:-excerpt_reader_fuzz}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DTUNEVANE_FUZZ=ON -DTUNEVANE_TESTS=OFF -DTUNEVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTUNEVANE_PCH=ON -DTUNEVANE_LINE_TABLES=ON -DTUNEVANE_LLD=ON
ninja -C "$build" "$target"

# New inputs go to a corpus in the build folder, so the seeds in the
# repository stay as they are.
corpus="$build/fuzz-corpus-$target"
artifacts="$build/fuzz-artifacts"
mkdir -p "$corpus" "$artifacts"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/fuzz/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

case "$target" in
  excerpt_reader_fuzz)
    options=(-timeout=10 -rss_limit_mb=4096 -max_len=4096 -dict="$root/fuzz/excerpt.dict")
    seeds=("$root/fuzz/corpus")
    ;;
  engine_fuzz)
    seeds_made="$build/engine-seeds"
    python3 "$root/tests/media/make_damaged_media.py" --plain "$seeds_made"
    # A second of playback, two seeks and a still take well under a second;
    # 20 s is a hang. The engine's own queues hold a few megabytes a stream.
    options=(-timeout=20 -rss_limit_mb=1536 -malloc_limit_mb=512 -max_len=131072)
    seeds=("$seeds_made" "$root/fuzz/engine_regressions")
    ;;
  *)
    echo "unknown fuzz target: $target" >&2
    exit 2
    ;;
esac

"$build/fuzz/$target" \
  -max_total_time="$seconds" "${options[@]}" -print_final_stats=1 -artifact_prefix="$artifacts/" \
  "$corpus" "${seeds[@]}"
