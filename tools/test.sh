#!/usr/bin/env bash
# The test command: builds and tests kiv in every tier, from a fresh Debian
# machine or a warm one.
#
#   tools/test.sh              all stages
#   tools/test.sh linux        only the named stages (the setup always runs)
#   tools/test.sh --list       the stages there are
#
# Setup (always): the Debian packages (installed when run as root; otherwise the
# one command to run as root is printed), Debian's libnode unpacked into
# build/deps/libnode (tools/fetch-libnode.sh), Debian's libuv1 source unpacked
# into build/deps/libuv for uv.dll (tools/fetch-libuv.sh), and the 32-bit Wine prefix
# (tools/wine-prefix.sh; $KIV_WINEPREFIX, else ~/.cache/kiv/wine32).
#
# Stages, in order: each is one function stage_<name> below, listed in STAGES.
# A stage that fails does not stop the later ones; the command exits non-zero
# when any failed. To add one (asan, memcheck, types, bench...): write its
# function, usually a call of run_preset or of a command, and add its name to
# STAGES.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root" || exit 1

STAGES=(types linux mingw asan memcheck bench)

# Debian packages every stage needs. Node.js and npm are handled apart: the
# machine's Node.js may come from elsewhere than Debian (and then carry npm).
PACKAGES=(
  # Linux tier
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev libuv1-dev valgrind
  # Debian's libnode is downloaded and unpacked, never installed
  dpkg-dev
  # Windows tier
  g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386
)

export KIV_WINEPREFIX=${KIV_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/kiv/wine32}
export DEBIAN_FRONTEND=noninteractive

log_dir=$root/build/test-logs
started=$SECONDS

say() { printf '\n== %s\n' "$*"; }
fail() { printf 'tools/test.sh: %s\n' "$*" >&2; exit 1; }
is_root() { [[ $(id -u) == 0 ]]; }

# --- setup -------------------------------------------------------------------

# Prints the packages of "$@" that dpkg does not have installed.
missing_packages() {
  local installed
  installed=$(dpkg-query -W -f='${binary:Package} ${db:Status-Status}\n' "$@" 2>/dev/null |
    awk '$2 == "installed" { print $1 }')
  local package name
  for package in "$@"; do
    name=$package
    # dpkg names packages of the native architecture without ":amd64".
    if ! grep -qxF -e "$name" -e "$name:$(dpkg --print-architecture)" <<<"$installed"; then
      printf '%s\n' "$package"
    fi
  done
}

setup_packages() {
  say "Debian packages"
  local wanted=("${PACKAGES[@]}")
  # Debian's npm conflicts with a Node.js that brings its own npm.
  command -v node >/dev/null || wanted+=(nodejs)
  command -v npm >/dev/null || wanted+=(npm)

  local need_i386=false
  dpkg --print-foreign-architectures | grep -qx i386 || need_i386=true
  local missing
  mapfile -t missing < <(missing_packages "${wanted[@]}")
  if [[ $need_i386 == false && ${#missing[@]} == 0 ]]; then
    echo "all present"
    return 0
  fi

  local install="apt-get install -y --no-install-recommends ${missing[*]}"
  if ! is_root; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    if [[ $need_i386 == true ]]; then
      echo "As root, run:  dpkg --add-architecture i386 && apt-get update && $install" >&2
    else
      echo "As root, run:  apt-get update && $install" >&2
    fi
    exit 2
  fi
  if [[ $need_i386 == true ]]; then
    dpkg --add-architecture i386 || fail "dpkg --add-architecture i386 failed"
  fi
  echo "installing: ${missing[*]}"
  apt-get update -q || fail "apt-get update failed"
  apt_updated=true
  # shellcheck disable=SC2086
  $install || fail "$install failed"
  mapfile -t missing < <(missing_packages "${wanted[@]}")
  [[ ${#missing[@]} == 0 ]] || fail "still missing after apt-get install: ${missing[*]}"
}

setup_libnode() {
  say "libnode (V8 10.2) into build/deps/libnode"
  tools/fetch-libnode.sh && return 0
  # A fresh machine's apt lists may not know the packages yet.
  if is_root && [[ ${apt_updated:-false} == false ]]; then
    apt-get update -q && apt_updated=true && tools/fetch-libnode.sh && return 0
  fi
  fail "could not unpack libnode"
}

setup_libuv() {
  say "libuv source (Debian's libuv1) into build/deps/libuv"
  tools/fetch-libuv.sh || fail "could not unpack libuv's source"
}

setup_wine_prefix() {
  say "Wine prefix $KIV_WINEPREFIX"
  local t0=$SECONDS
  tools/wine-prefix.sh "$KIV_WINEPREFIX" || fail "could not make the Wine prefix"
  echo "ready ($((SECONDS - t0)) s)"
}

# --- stages ------------------------------------------------------------------

# Configures, builds and tests one preset of CMakePresets.json; the CTest
# output is kept in build/test-logs/<preset>.ctest.log for the summary.
run_preset() {
  local preset=$1
  cmake --preset "$preset" || return 1
  cmake --build --preset "$preset" || return 1
  ctest --preset "$preset" 2>&1 | tee "$log_dir/$preset.ctest.log"
  return "${PIPESTATUS[0]}"
}

# Linux tier: libkiv.so on the Win32 model, V8 from libnode.
stage_linux() { run_preset linux; }

# Windows tier: kiv.dll built with MinGW-w64, its tests under 32-bit Wine.
stage_mingw() { run_preset mingw; }

# The Linux tier again with AddressSanitizer and UndefinedBehaviorSanitizer
# (the linux-asan test preset sets their options).
stage_asan() { run_preset linux-asan; }

# The script tests of the linux preset under Valgrind's memcheck. AddressSanitizer
# cannot see into libnode, which is not built for it; memcheck does. V8's JIT
# code changes itself, hence --smc-check; tools/valgrind.supp says what is
# suppressed and why.
stage_memcheck() {
  command -v valgrind >/dev/null || { echo "valgrind is missing" >&2; return 1; }
  cmake --preset linux >/dev/null || return 1
  cmake --build --preset linux --target kiv_script_tests || return 1
  (cd build/linux/tests/script &&
    valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
      --smc-check=all-non-file --num-callers=30 --suppressions="$root/tools/valgrind.supp" \
      ../../bin/kiv_script_tests)
}

# Every benchmark figure, with short repetitions (tools/bench.sh --quick). A
# figure that misses its goal is reported, not failed: timing on a shared CI
# machine is no verdict; tools/bench.sh --check on a quiet one is.
stage_bench() { tools/bench.sh --quick; }

# types/kiv.d.ts checked by the pinned TypeScript compiler against the example
# and test pages (npm ci in types/; the linux stage then runs it as a test too).
stage_types() {
  command -v npm >/dev/null || { echo "npm is missing" >&2; return 1; }
  (cd types && npm ci --no-audit --no-fund --loglevel=error && npx --no-install tsc -p tsconfig.json) || return 1
  echo "types/kiv.d.ts checked against $(ls examples/*.js tests/pages/*.js | wc -l) pages"
}

# --- driver ------------------------------------------------------------------

# Adds up the tests of every tier so far from CTest's closing lines, into
# test_passes and test_failures.
extra_failures=0
count_tests() {
  test_passes=0
  test_failures=0
  local line
  while read -r line; do
    if [[ $line =~ tests\ passed,\ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
      test_failures=$((test_failures + BASH_REMATCH[1]))
      test_passes=$((test_passes + BASH_REMATCH[2] - BASH_REMATCH[1]))
    fi
  done < <(cat "$log_dir"/*.ctest.log 2>/dev/null)
}

stop_wine() {
  # Ends the prefix's server and every program of it (cmake/wine-run leaves
  # them running between tests so that each test starts quickly).
  if command -v wineserver >/dev/null && [[ -d $KIV_WINEPREFIX ]]; then
    WINEPREFIX=$KIV_WINEPREFIX wineserver -k >/dev/null 2>&1 || true
  fi
}

main() {
  local selected=()
  local arg stage
  for arg in "$@"; do
    case $arg in
      --list) printf '%s\n' "${STAGES[@]}"; exit 0 ;;
      -h|--help) sed -n '2,18p' "${BASH_SOURCE[0]}"; exit 0 ;;
      *)
        declare -F "stage_$arg" >/dev/null || fail "no stage '$arg' (stages: ${STAGES[*]})"
        selected+=("$arg")
        ;;
    esac
  done
  [[ ${#selected[@]} -gt 0 ]] || selected=("${STAGES[@]}")

  # One run at a time per Wine prefix: two runs would share its server (their
  # windows would meet) and the first to end would stop it under the other.
  # flock holds the lock itself (-o), so that no Wine process inherits it.
  if [[ -z ${KIV_TEST_LOCKED:-} ]] && command -v flock >/dev/null; then
    local lock=$KIV_WINEPREFIX.test.lock
    mkdir -p "$(dirname "$lock")"
    if ! flock -n "$lock" true; then
      echo "waiting for another tools/test.sh that uses $KIV_WINEPREFIX..."
    fi
    KIV_TEST_LOCKED=1 exec flock -o "$lock" "$root/tools/test.sh" "$@"
  fi

  setup_packages
  setup_libnode
  setup_libuv
  setup_wine_prefix
  mkdir -p "$log_dir"
  rm -f "$log_dir"/*.ctest.log
  trap stop_wine EXIT

  local results=() failed=0 t0 before
  for stage in "${selected[@]}"; do
    say "stage $stage"
    t0=$SECONDS
    count_tests
    before=$test_failures
    if "stage_$stage"; then
      results+=("$(printf '%-10s passed  %4d s' "$stage" $((SECONDS - t0)))")
    else
      results+=("$(printf '%-10s FAILED  %4d s' "$stage" $((SECONDS - t0)))")
      failed=$((failed + 1))
      # A stage that failed before CTest could count (configure, build,
      # discovery) counts as one failure.
      count_tests
      [[ $test_failures -gt $before ]] || extra_failures=$((extra_failures + 1))
    fi
  done

  say "summary ($((SECONDS - started)) s in all)"
  printf '  %s\n' "${results[@]}"
  count_tests
  echo "tests: $test_passes passed, $((test_failures + extra_failures)) failed"
  stop_wine
  trap - EXIT
  [[ $failed == 0 ]]
}

main "$@"
