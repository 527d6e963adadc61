#!/usr/bin/env bash
# Runs the Evaluate fuzzer (libFuzzer, ASan, UBSan) for the given seconds (default 60).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=$root/build-fuzz
bash "$root/scripts/install-deps.sh"
flags="-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-sanitize-recover=all -g -O1"
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DKESTRAVIN_BUILD_GUI=OFF -DKESTRAVIN_BUILD_TESTS=OFF \
  -DKESTRAVIN_BUILD_BENCHMARKS=OFF -DKESTRAVIN_BUILD_FUZZERS=ON > "$build.configure.log" 2>&1 \
  || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j2 --target evaluate_fuzzer
# The committed seeds stay as they are; new finds go to a scratch corpus.
mkdir -p "$root/fuzz/corpus-run"
"$build/fuzz/evaluate_fuzzer" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  "$root/fuzz/corpus-run" "$root/fuzz/corpus"
