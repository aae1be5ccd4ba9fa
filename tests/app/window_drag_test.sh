#!/usr/bin/env bash
# The game in a real window on a virtual X display, played with the real mouse: the drag of the
# shipped first-level script (same pixels, same duration) must win the first level of a fresh
# install, and the window must run at 60 +- 5 frames a second: never faster, and slower only where
# the machine cannot make the frames in time (the software renderer of a virtual display draws
# every pixel on the CPU), which the game reports.
# Usage: window_drag_test.sh VANTRO_BINARY INPUT_SCRIPT
# Exits 77 (skipped) where no X server can start, or where the machine is too busy or too slow to
# judge the frame rate.
set -uo pipefail
vantro="$1"
script="$2"
SKIP=77

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
    exit $SKIP
  fi
done

# A frame rate measured on a machine busy with other work says nothing about the game. The load
# average lags (it stays high for a minute after a build), so measure what the CPUs do now, and
# wait a little for them to calm down.
busy_share() {
  read -r _ a1 a2 a3 a4 a5 a6 a7 _ < /proc/stat
  sleep 1
  read -r _ b1 b2 b3 b4 b5 b6 b7 _ < /proc/stat
  local total=$(( (b1+b2+b3+b4+b5+b6+b7) - (a1+a2+a3+a4+a5+a6+a7) ))
  local idle=$(( (b4+b5) - (a4+a5) ))
  [ "$total" -gt 0 ] || { echo 0; return; }
  echo $(( 100 * (total - idle) / total ))
}
busy=100
for _ in $(seq 60); do
  busy="$(busy_share)"
  [ "$busy" -le 40 ] && break
done
if [ "$busy" -gt 40 ]; then
  echo "SKIP: the machine is too busy to measure a frame rate (${busy}% of the CPUs in use)"
  exit $SKIP
fi

work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# -displayfd picks a free display and says which, so parallel runs never race for one.
Xvfb -displayfd 3 -screen 0 800x1400x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "SKIP: the virtual X server did not start: $(tail -1 "$work/xvfb.log")"
    exit $SKIP
  fi
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "SKIP: the virtual X server gave no display"
  exit $SKIP
fi
export DISPLAY=":$(head -1 "$work/display")"

# The drag of the script: "<frame> drag x0 y0 x1 y1 frames", pixels from the bottom left.
read -r _ _ x0 y0 x1 y1 steps < <(grep -E '^[0-9]+ +drag ' "$script" | head -1)
if [ -z "${steps:-}" ]; then
  echo "FAIL: no drag line in $script"
  exit 1
fi
height=1280

unset SDL_VIDEODRIVER
SDL_AUDIODRIVER=dummy "$vantro" --window --frames 420 --data-dir "$work/data" >"$work/game.log" 2>&1 &
game_pid=$!

# The first level is ready once its scene has loaded and the screen is up.
for _ in $(seq 300); do
  grep -q "scene loaded: B" "$work/game.log" && break
  if ! kill -0 "$game_pid" 2>/dev/null; then
    echo "FAIL: the game ended before its first level loaded:"
    cat "$work/game.log"
    exit 1
  fi
  sleep 0.05
done
window="$(xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -1)"
if [ -z "$window" ]; then
  echo "FAIL: the game opened no window:"
  cat "$work/game.log"
  exit 1
fi
sleep 0.5

# One xdotool call for the whole drag, a move per 60th of a second as the script's frames are.
args=(mousemove --window "$window" "$x0" $((height - y0)) mousedown 1)
for i in $(seq 1 "$steps"); do
  x=$((x0 + (x1 - x0) * i / steps))
  y=$((y0 + (y1 - y0) * i / steps))
  args+=(sleep 0.0167 mousemove --window "$window" "$x" $((height - y)))
done
args+=(mouseup 1)
xdotool "${args[@]}"

wait "$game_pid"
status=$?
game_pid=""
cat "$work/game.log" | grep -v "check volume changed"
if [ "$status" -ne 0 ]; then
  echo "FAIL: the game exited with $status"
  exit 1
fi
if ! grep -q "level complete" "$work/game.log"; then
  echo "FAIL: the real mouse drag did not win the first level"
  exit 1
fi
fps="$(sed -n 's/.*, \([0-9.]*\) frames a second$/\1/p' "$work/game.log" | tail -1)"
if [ -z "$fps" ]; then
  echo "FAIL: the window run printed no frame rate"
  exit 1
fi
if ! awk -v f="$fps" 'BEGIN { exit !(f <= 65) }'; then
  echo "FAIL: the window ran at $fps frames a second, not 60 +- 5: the loop does not hold frames back"
  exit 1
fi
if ! awk -v f="$fps" 'BEGIN { exit !(f >= 55) }'; then
  # The game says what rate its frames' own work and the machine's late wake-ups from the
  # frames' sleeps allowed: a window close to that rate runs as fast as this machine can make
  # the frames (the test cannot judge the rate here); one well below it is the loop holding
  # frames back.
  allowed="$(sed -n 's/.*late wake-ups allowed \([0-9.]*\) frames a second.*/\1/p' "$work/game.log" |
    tail -1)"
  if [ -z "$allowed" ]; then
    echo "FAIL: the window ran at $fps frames a second and did not say what its frames allowed"
    exit 1
  fi
  if awk -v a="$allowed" -v f="$fps" 'BEGIN { exit !(f >= 0.9 * a) }'; then
    echo "SKIP: this machine cannot draw the window at 60 frames a second (the frames' work" \
      "and its wake-ups allowed $allowed; it ran at $fps): the frame rate says nothing of the game here"
    exit $SKIP
  fi
  echo "FAIL: the window ran at $fps frames a second though its frames' work and wake-ups allowed" \
    "$allowed: the loop holds frames back"
  exit 1
fi
echo "PASS: the real drag won the first level; the window ran at $fps frames a second"
