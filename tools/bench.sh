#!/usr/bin/env bash
# The benchmark command: builds the benchmark programs of both tiers, runs
# them, and prints every figure, mostly a ratio of two variants measured side
# by side in the same run (their repetitions interleaved at random), as the
# median of its rounds with the lowest and highest round, and its goal.
#
#   tools/bench.sh            every program, Google Benchmark's default times
#   tools/bench.sh --quick    shorter repetitions (the test command's bench stage)
#   tools/bench.sh --check    exit 1 when a figure misses its goal
#
# Linux tier (preset linux, V8 10.2): bench/script_object_bench.cc
# (SetupKivObject against Context::New), bench/form_call_bench.cc (form
# operations natively and from script, CanUseNode, memory) and
# bench/cross_process_bench.cc across two threads, bench/hit_test_bench.cc
# (kiv::host's WM_NCHITTEST against DefWindowProcW's). The first two again on
# V8 11.3, 12.4, 13.6 and 14.6 (presets linux-v8-*); their figures name the
# engine. Windows tier (preset mingw, under 32-bit Wine in $KIV_WINEPREFIX):
# bench/cross_process_bench.cc across two processes and bench/hit_test_bench.cc,
# with Google Benchmark built from Debian's source (tools/fetch-benchmark.sh). The programs' output
# is kept in build/bench-logs/, the figures in build/bench-logs/figures.txt.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root" || exit 1
export KIV_WINEPREFIX=${KIV_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/kiv/wine32}

check=false
flags=(--benchmark_color=false)
for arg in "$@"; do
  case $arg in
    --check) check=true ;;
    --quick) flags+=(--benchmark_min_time=0.05) ;;
    -h|--help) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "${BASH_SOURCE[0]}"; exit 0 ;;
    *) echo "tools/bench.sh: unknown argument $arg" >&2; exit 2 ;;
  esac
done

log_dir=$root/build/bench-logs
mkdir -p "$log_dir"
rm -f "$log_dir"/*.log "$log_dir/figures.txt"
failed=0

say() { printf '\n== %s\n' "$*"; }

# run NAME COMMAND...: the program's table on the terminal, kept in a log.
run() {
  local name=$1
  shift
  say "$name"
  "$@" "${flags[@]}" 2>&1 | tee "$log_dir/$name.log"
  [[ ${PIPESTATUS[0]} == 0 ]] || { echo "$name failed" >&2; failed=$((failed + 1)); }
}

say "building (linux)"
if cmake --preset linux >/dev/null &&
  cmake --build --preset linux --target kiv_script_object_bench kiv_form_call_bench kiv_cross_process_bench \
    kiv_hit_test_bench; then
  run script_object build/linux/bin/kiv_script_object_bench
  run form_call build/linux/bin/kiv_form_call_bench
  sed -i 's/^\(\x1b\[[0-9;]*m\)*figure: /figure: V8 10.2: /' "$log_dir/script_object.log" "$log_dir/form_call.log"
  run cross_thread build/linux/bin/kiv_cross_process_bench
  run hit_test build/linux/bin/kiv_hit_test_bench
else
  failed=$((failed + 1))
fi

# The two script figures on every other engine (presets linux-v8-*, inside
# Node.js's official builds; tools/fetch-node.sh), each figure named with its
# engine; the linux tier's above are V8 10.2's.
if tools/fetch-node.sh; then
  while read -r v8 package; do
    preset=linux-v8-$v8
    say "building ($preset: $package)"
    if cmake --preset "$preset" >/dev/null &&
      cmake --build --preset "$preset" --target kiv_script_object_bench kiv_form_call_bench; then
      for program in script_object form_call; do
        run "${program}_v8_$v8" "build/$preset/bin/kiv_${program}_bench"
        sed -i "s/^\(\x1b\[[0-9;]*m\)*figure: /figure: V8 $v8: /" "$log_dir/${program}_v8_$v8.log"
      done
    else
      failed=$((failed + 1))
    fi
  done < <(tools/fetch-node.sh --list)
else
  failed=$((failed + 1))
fi

say "building (mingw)"
if tools/fetch-benchmark.sh && cmake --preset mingw >/dev/null &&
  cmake --build --preset mingw --target kiv_cross_process_bench kiv_hit_test_bench; then
  run cross_process cmake/wine-run build/mingw/bin/kiv_cross_process_bench.exe
  run hit_test_wine cmake/wine-run build/mingw/bin/kiv_hit_test_bench.exe
  WINEPREFIX=$KIV_WINEPREFIX wineserver -k >/dev/null 2>&1 || true
else
  failed=$((failed + 1))
fi

say "figures"
# Google Benchmark's console ends its table with a colour reset even when
# colour is off; Wine's output ends lines with CR.
figures=$(cat "$log_dir"/*.log 2>/dev/null | tr -d '\r' | sed 's/\x1b\[[0-9;]*m//g' |
  grep -E '^figure: ')
printf '%s\n' "$figures" | tee "$log_dir/figures.txt"
missed=$(printf '%s\n' "$figures" | awk '/MISSED|not measured/ { n++ } END { print n + 0 }')
echo "$missed figure(s) missed their goal; $failed program(s) failed"
[[ $failed == 0 ]] || exit 1
[[ $check == false || $missed == 0 ]]
