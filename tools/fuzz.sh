#!/usr/bin/env bash
# Fuzzes the "kiv" object with libFuzzer over the hostile corpus of the script
# tests (tests/fuzz/hostile_input_fuzz.cc), in a Clang build with
# AddressSanitizer and UndefinedBehaviorSanitizer (the fuzz preset, build/fuzz):
#
#   tools/fuzz.sh [SECONDS]     (default 60; the corpus grows in build/fuzz/corpus)
#
# Needs clang and libFuzzer's runtime (Debian: clang, libclang-rt-14-dev); not
# part of the test command. Leak detection is off: one isolate serves every
# input for the life of the process, as a host's does, so the heap it grows
# is no leak of an input (the asan and memcheck stages check for leaks, with
# isolates disposed).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-60}
build=build/fuzz

command -v clang++ >/dev/null || { echo "tools/fuzz.sh: clang++ is missing" >&2; exit 2; }
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p "$build/corpus"
cd "$build/tests"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ../bin/kiv_fuzz_hostile_input -max_total_time="$seconds" -max_len=256 -timeout=30 \
  -artifact_prefix="$root/$build/" "$root/$build/corpus"
