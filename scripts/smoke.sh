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

# The keyboard in the main window from the start, without a click; full
# screen and back by the full-screen window's close box (there is no window
# manager here: scripts/wm_close.py sends what a close box sends),
# the keyboard back in the main window (Ctrl+L opens the excerpt dialog in
# Tunevane), full screen again, then the main window closed while full
# screen: the program must end by itself with status 0.
check_full_screen_and_close() {
  local program=$1
  QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -e
    program=$1; clip=$2; shot=$3; wmclose=$4
    # Windows take the keyboard a moment after they are shown or closed
    # (without a window manager the program sets the focus itself once X
    # reports the change): wait up to 5 s for it to get to (or leave) a
    # window before sending the next key; a key sent sooner goes elsewhere.
    focus() { xdotool getwindowfocus 2>/dev/null || true; }
    focus_in() { for _ in $(seq 50); do [ "$(focus)" = "$1" ] && return 0; sleep 0.1; done; return 1; }
    focus_out() { for _ in $(seq 50); do f=$(focus); [ -n "$f" ] && [ "$f" != "$1" ] && return 0; sleep 0.1; done; return 1; }
    "$program" "$clip" & pid=$!
    win=$(timeout 20 xdotool search --sync --onlyvisible --name "^Tunevane$" | head -n 1)
    # The main window has the keyboard from the start, without a click,
    # wherever the mouse is.
    xdotool mousemove 0 0
    focus_in "$win" || { echo "the main window has no keyboard at start"; exit 1; }
    sleep 1
    xdotool key alt+Return
    focus_out "$win" || { echo "no full-screen window"; exit 1; }
    full=$(focus)
    python3 "$wmclose" "$full"
    focus_in "$win" || { echo "the main window did not get the keyboard back"; exit 1; }
    sleep 1
    import -window "$win" "$shot"
    if [ "$(basename "$program")" = Tunevane ]; then
      xdotool key ctrl+l
      dialog=$(timeout 5 xdotool search --sync --onlyvisible --name "^Open$" | head -n 1) || true
      [ -n "$dialog" ] || { echo "Ctrl+L did nothing"; exit 1; }
      focus_in "$dialog" || { echo "the Open dialog has no keyboard"; exit 1; }
      xdotool key Escape
      for _ in $(seq 50); do xdotool search --onlyvisible --name "^Open$" >/dev/null || break; sleep 0.1; done
      ! xdotool search --onlyvisible --name "^Open$" >/dev/null || { echo "Escape did not close the Open dialog"; exit 1; }
      focus_in "$win" || { echo "the main window did not get the keyboard back from the Open dialog"; exit 1; }
    fi
    xdotool key alt+Return
    focus_out "$win" || { echo "no full-screen window the second time"; exit 1; }
    python3 "$wmclose" "$win"
    for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then echo "still running after its window closed"; kill -9 $pid; exit 1; fi
    status=0; wait $pid || status=$?
    [ $status -eq 0 ] || { echo "exit status $status"; exit 1; }
  ' _ "$build/src/$program" "$clip" "$out/$program-back.png" "$PWD/scripts/wm_close.py"
  local spread
  spread=$(convert "$out/$program-back.png" -crop "380x260+40+90" -colorspace gray -format "%[fx:standard_deviation]" info:)
  python3 -c "import sys; s=float(sys.argv[1]); print(f'$program: full screen and back, picture spread {s:.3f}, closed in full screen with status 0'); sys.exit(0 if s > 0.05 else 1)" "$spread"
}

check_program Tunevane
check_program TunevaneClassic
check_full_screen_and_close Tunevane
check_full_screen_and_close TunevaneClassic
echo "smoke: 4 passed, 0 failed"
