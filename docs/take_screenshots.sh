#!/usr/bin/env bash
# Takes docs/start.png, docs/playing.png and docs/won.png of the program in
# BUILD (default: build) on a virtual X display with a window manager.
# Needs the 'test' packages of scripts/deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
export DISPLAY=:77
Xvfb :77 -screen 0 1024x768x24 >/dev/null 2>&1 & xvfb=$!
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
