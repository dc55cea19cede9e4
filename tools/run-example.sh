#!/usr/bin/env bash
# The main job: runs example pages through kiv-host, the reference host, and
# shows what each page did (its console.log lines) and what the host received
# (each form message and standard message, as the host answered it).
#
#   tools/run-example.sh                    every page of examples/
#   tools/run-example.sh frameless-title-bar resize-within-limits.js ...
#   tools/run-example.sh [OPTIONS] ./my-page.js ../other/page.js
#
# A page is a file, found from the folder the command is run in; a bare name
# that is no file there is one of examples/ (".js" may be left out). Options
# (see build/linux/bin/kiv-host --help) go to kiv-host for
# every page, before those of a page's "// kiv-host:" line.
#
# On a fresh Debian machine it first does the set-up the Linux tier needs: the
# Debian packages (installed when run as root; otherwise the one command to run
# as root is printed), Debian's libnode (V8 10.2) unpacked into
# build/deps/libnode, then the linux preset configured and kiv-host built in
# build/linux. kiv-host runs on the project's Win32 model there: the page and
# the host share one process, as in a single-process CEF host.
set -uo pipefail

case " $* " in
  *" --help "* | *" -h "*) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "${BASH_SOURCE[0]}"; exit 0 ;;
esac

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
caller=$PWD
cd "$root" || exit 1
export DEBIAN_FRONTEND=noninteractive

PACKAGES=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev libuv1-dev dpkg-dev)

say() { printf '\n== %s\n' "$*"; }
fail() { printf 'tools/run-example.sh: %s\n' "$*" >&2; exit 1; }

setup() {
  local missing=() package
  for package in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed || missing+=("$package")
  done
  if [[ ${#missing[@]} -gt 0 ]]; then
    local install="apt-get install -y --no-install-recommends ${missing[*]}"
    [[ $(id -u) == 0 ]] || fail "missing Debian packages; as root, run:  apt-get update && $install"
    say "Debian packages: ${missing[*]}"
    apt-get update -q >/dev/null && $install >/dev/null || fail "$install failed"
  fi
  if ! tools/fetch-libnode.sh; then
    [[ $(id -u) == 0 ]] && apt-get update -q >/dev/null && tools/fetch-libnode.sh || fail "could not unpack libnode"
  fi
  say "building kiv-host (linux preset, build/linux)"
  # Once configured, the build configures again by itself when it must.
  if [[ ! -f build/linux/build.ninja ]]; then
    cmake --preset linux >build/run-example.configure.log 2>&1 ||
      { cat build/run-example.configure.log >&2; fail "cmake --preset linux failed"; }
  fi
  cmake --build --preset linux --target kiv-host 2>&1 | tail -n 1
  [[ ${PIPESTATUS[0]} == 0 ]] || fail "building kiv-host failed"
}

# The page's opening comment, then the page run with the host's trace.
run_page() {
  local page=$1 options=()
  local first
  first=$(head -n 1 "$page")
  [[ $first =~ ^//\ kiv-host:(.*)$ ]] && read -ra options <<<"${BASH_REMATCH[1]}"
  say "$page"
  sed -n '/^\/\//!q; /^\/\/ kiv-host:/d; s/^\/\/ \{0,1\}/   /p' "$page"
  echo
  build/linux/bin/kiv-host --trace "${host_options[@]}" "${options[@]}" "$page"
  local code=$?
  echo "   (kiv-host exited $code)"
  return "$code"
}

mkdir -p build
setup
pages=()
host_options=()
for arg in "$@"; do
  if [[ $arg == -* ]]; then
    host_options+=("$arg")
  elif [[ $arg == /* ]]; then
    pages+=("$arg")
  elif [[ $arg == */* || -f $caller/$arg ]]; then
    pages+=("$(realpath -m "$caller/$arg")")
  elif [[ -f examples/$arg ]]; then
    pages+=("$root/examples/$arg")
  else
    pages+=("$root/examples/$arg.js")
  fi
done
[[ ${#pages[@]} -gt 0 ]] || pages=("$root"/examples/*.js)
printf '\nLines starting with [host] are the messages the host received, as it answered them: the\n'
printf 'window, the message, its wParam and lParam, and the answer, decoded (pairs as (x, y), commands\n'
printf 'by name); a message that arrived while another was answered is indented under it.\n'
failed=0
for page in "${pages[@]}"; do
  [[ -f $page ]] || { echo "no page $page" >&2; failed=1; continue; }
  run_page "$page" || failed=1
done
exit "$failed"
