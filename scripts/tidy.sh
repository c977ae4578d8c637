#!/usr/bin/env bash
# Runs clang-tidy with the tree's .clang-tidy over every C++ file that a
# configured build compiles, and fails on any finding. The checks are
# clang-tidy 14's (Debian 12, scripts/deps.sh tidy).
# Usage: scripts/tidy.sh [BUILD]   (BUILD defaults to build: `cmake --preset default` first)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tidy=run-clang-tidy-14
command -v "$tidy" >/dev/null || { echo "tidy.sh: needs $tidy (scripts/deps.sh tidy)" >&2; exit 1; }
[[ -f $build/compile_commands.json ]] || { echo "tidy.sh: no $build/compile_commands.json; configure $build first" >&2; exit 1; }
# The build's own generated sources (moc, resources) are left out: only the
# tree's files, each named as the compile commands name it.
mapfile -t files < <(git ls-files -- '*.cpp' | sed "s|^|$PWD/|")
"$tidy" -p "$build" -quiet -j "${JOBS:-$(nproc)}" "${files[@]}"
