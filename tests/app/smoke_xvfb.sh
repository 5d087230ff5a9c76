#!/usr/bin/env bash
# Starts the real stitkar2 on a virtual X display and finds its window "stitkar2".
# Usage: smoke_xvfb.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
xvfb=
app=
stop() {
  if [ -n "$1" ]; then
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
  fi
}
cleanup() {
  stop "$app"
  stop "$xvfb"
  rm -rf "$work"
}
trap cleanup EXIT

# -displayfd lets the server pick a free display: other test runs may hold some.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  grep -q . "$work/display" 2>/dev/null && break
  sleep 0.1
done
grep -q . "$work/display" || { echo "Xvfb se nespustil:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

QT_QPA_PLATFORM=xcb "$program" >"$work/app.log" 2>&1 &
app=$!
for _ in $(seq 100); do
  if window=$(xdotool search --onlyvisible --name '^stitkar2$' 2>/dev/null); then
    echo "okno stitkar2 nalezeno: $window"
    exit 0
  fi
  kill -0 "$app" 2>/dev/null || { echo "stitkar2 skončil předčasně:"; cat "$work/app.log"; exit 1; }
  sleep 0.1
done
echo "okno stitkar2 se do 10 s neobjevilo"; cat "$work/app.log"
exit 1
