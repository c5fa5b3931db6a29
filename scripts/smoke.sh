#!/usr/bin/env bash
# Starts both programs for real under Xvfb on the demo clip, with SDL writing
# the sound to a file, and checks that a moving picture is shown and that a
# tone is heard. Usage: scripts/smoke.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
clip="$build/demo/tunevane-demo.mp4"
[ -f "$clip" ] || cmake --build "$build" --target demo_clip
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

check_program() {
  local program=$1
  local shot1="$out/$program-1.png" shot2="$out/$program-2.png" sound="$out/$program.raw"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$sound" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
      set -e
      "$1" "$2" &
      pid=$!
      win=$(timeout 20 xdotool search --sync --onlyvisible --name "^Tunevane$" | head -n 1)
      sleep 2
      import -window "$win" "$3"
      sleep 1
      import -window "$win" "$4"
      kill $pid; wait $pid || true
    ' _ "$build/src/$program" "$clip" "$shot1" "$shot2"
  # The video area of the window (inside the player control's place).
  local crop="380x260+40+90"
  local spread
  spread=$(convert "$shot1" -crop "$crop" -colorspace gray -format "%[fx:standard_deviation]" info:)
  convert "$shot1" -crop "$crop" +repage "$out/a.png"
  convert "$shot2" -crop "$crop" +repage "$out/b.png"
  local change
  change=$(compare -metric AE -fuzz 5% "$out/a.png" "$out/b.png" null: 2>&1 || true)
  [ -n "${SMOKE_KEEP:-}" ] && cp "$shot1" "$SMOKE_KEEP-$program.png"
  python3 - "$sound" "$spread" "$change" "$program" <<'PY'
import array, math, sys
sound, spread, change, program = sys.argv[1], float(sys.argv[2]), float(sys.argv[3].split()[0]), sys.argv[4]
data = array.array('f')
with open(sound, 'rb') as f:
    raw = f.read()
data.frombytes(raw[: len(raw) - len(raw) % 4])
rms = math.sqrt(sum(x * x for x in data) / len(data)) if data else 0.0
print(f"{program}: picture spread {spread:.3f}, changed pixels {change:.0f}, sound rms {rms:.3f} over {len(data)} samples")
ok = spread > 0.05 and change > 100 and rms > 0.05
sys.exit(0 if ok else 1)
PY
}

check_program Tunevane
check_program TunevaneClassic
echo "smoke: 2 passed, 0 failed"
