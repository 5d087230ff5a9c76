#!/usr/bin/env bash
# Takes the README's pictures from a build on a virtual X display:
# docs/screenshot.png, stitkar2 with the print menu open, and docs/preview.png,
# the preview of the demo report "Zákazníci podle měst" picked from that menu.
# Usage: docs/make-screenshot.sh [BUILD_DIR]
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

# Waits up to 10 s for a visible window whose title matches $1; prints its id.
find_window() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 | grep . && return 0
    sleep 0.1
  done
  echo "okno „$1“ se neobjevilo" >&2
  return 1
}

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids=($!)
for _ in $(seq 100); do grep -q . "$work/display" && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
# Settings of the engine (zoom, last folders) stay out of the user's own.
export XDG_CONFIG_HOME="$work/config"

QT_QPA_PLATFORM=xcb "$program" &
pids=($! "${pids[@]}")
window=$(find_window '^stitkar2$')
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
# A click on "tisknout" in the menu bar opens the print menu.
xdotool mousemove $((X + 90)) $((Y + 10)) click 1
sleep 0.5
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$top/docs/screenshot.png"
echo "docs/screenshot.png: ${WIDTH}x${HEIGHT}"

# Its accelerator picks "&Zákazníci podle měst"; the preview opens maximised.
xdotool key z
preview=$(find_window '^Náhled – Zákazníci podle měst$')
# Without a window manager nothing maximises it: give it the screen, as an office desktop would.
xdotool windowmove "$preview" 0 0 windowsize "$preview" 1600 1000
sleep 2 # the demo report is prepared and drawn
eval "$(xdotool getwindowgeometry --shell "$preview")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$top/docs/preview.png"
echo "docs/preview.png: ${WIDTH}x${HEIGHT}"
