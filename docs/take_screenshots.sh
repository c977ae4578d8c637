#!/usr/bin/env bash
# Takes the README's screenshots docs/start.png, docs/playing.png and
# docs/won.png of the program in BUILD (default: build) on a private Xvfb
# display with openbox, at the first display number free on this machine.
# Needs the 'test' packages of scripts/deps.sh. Look at the pictures before
# committing them: the faces are dealt anew each run.
# Usage: docs/take_screenshots.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
display=70
while [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]]; do display=$((display + 1)); done
export DISPLAY=:$display
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
trap 'kill $xvfb' EXIT
sleep 1
openbox >/dev/null 2>&1 &
sleep 1

"$build/bin/parvona" & game=$!
sleep 1.5
import -window root docs/start.png
python3 docs/play_for_screenshots.py playing
kill $game; wait $game || true

"$build/bin/parvona" & game=$!
sleep 1.5
python3 docs/play_for_screenshots.py
wait $game
