#!/usr/bin/env bash
# Takes docs/screenshot.png: stitkar2 from a build on a virtual X display, with the
# print menu open. Usage: docs/make-screenshot.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-${SESTAVA_BUILD_DIR:-$top/build}}/bin/stitkar2
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids=($!)
for _ in $(seq 100); do grep -q . "$work/display" && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

QT_QPA_PLATFORM=xcb "$program" &
pids=($! "${pids[@]}")
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^stitkar2$' 2>/dev/null) && break
  sleep 0.1
done
[ -n "$window" ] || { echo "okno stitkar2 se neobjevilo" >&2; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
# A click on "tisknout" in the menu bar opens the print menu.
xdotool mousemove $((X + 90)) $((Y + 10)) click 1
sleep 0.5
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$top/docs/screenshot.png"
echo "docs/screenshot.png: ${WIDTH}x${HEIGHT}"
