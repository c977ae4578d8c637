#!/usr/bin/env bash
# Builds the GIF decoder with libFuzzer and runs it for a bounded time.
# Usage: tests/fuzz/run.sh BUILD_DIR [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-build-fuzz}
secs=${2:-60}
mkdir -p "$out/corpus" "$out/seeds" "$out/artifacts"

clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -Isrc/assets -Isrc/game \
    tests/fuzz/gif_fuzzer.cpp src/assets/gif_decoder.cpp src/game/basic.cpp \
    -o "$out/gif_fuzzer"
clang++ -std=c++20 -O1 -Itests/assets \
    tests/fuzz/make_seeds.cpp tests/assets/gif_writer.cpp -o "$out/make_seeds"

"$out/make_seeds" "$out/seeds"
shopt -s nullglob
for f in src/assets/drive_c/parvona/*.gif src/assets/builtin/*.gif; do cp "$f" "$out/seeds/"; done

# A small quarantine keeps the many 16 MiB buffers within the RSS limit.
ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64} "$out/gif_fuzzer" -max_total_time="$secs" -rss_limit_mb=512 -timeout=5 -max_len=65536 \
    -dict=tests/fuzz/gif.dict -artifact_prefix="$out/artifacts/" -print_final_stats=1 \
    "$out/corpus" "$out/seeds"
