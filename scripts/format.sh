#!/usr/bin/env bash
# Formats the tree's C++ files with .clang-format, or with --check lists
# every file that is not formatted and fails. The style is clang-format 14's
# (Debian 12, scripts/deps.sh format): another version lays some lines out
# otherwise, so no other is used.
# Usage: scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
case "${1:-}" in
    --check) check=true ;;
    "") ;;
    *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
format=clang-format-14
command -v "$format" >/dev/null || { echo "format.sh: needs $format (scripts/deps.sh format)" >&2; exit 1; }

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if ! $check; then
    "$format" -i -- "${files[@]}"
    exit 0
fi
if ! report=$("$format" --dry-run -Werror -- "${files[@]}" 2>&1); then
    grep -o '^[^:]*:[0-9]*:[0-9]*: error' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
    echo "format.sh: run scripts/format.sh and commit the result" >&2
    exit 1
fi
