#!/usr/bin/env bash
# Runs the GIF decoder's fuzz target, built by `make fuzz` (CMake option
# PARVONA_FUZZ), for a bounded time.
# Usage: tests/fuzz/run.sh BUILD_DIR [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-build-fuzz}
secs=${2:-60}
mkdir -p "$out/corpus" "$out/seeds" "$out/artifacts"

"$out/bin/parvona_fuzz_seeds" "$out/seeds"
shopt -s nullglob
for f in src/assets/drive_c/parvona/*.gif src/assets/builtin/*.gif; do cp "$f" "$out/seeds/"; done

# A small quarantine keeps the many 16 MiB buffers within the RSS limit.
ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64} "$out/bin/parvona_gif_fuzzer" -max_total_time="$secs" -rss_limit_mb=512 -timeout=5 -max_len=65536 \
    -dict=tests/fuzz/gif.dict -artifact_prefix="$out/artifacts/" -print_final_stats=1 \
    "$out/corpus" "$out/seeds"
