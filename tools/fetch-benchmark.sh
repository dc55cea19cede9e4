#!/usr/bin/env bash
# Unpacks Debian's Google Benchmark source package (benchmark) into the build
# tree, for the Windows tier's benchmark programs (bench/CMakeLists.txt builds
# it with the MinGW toolchain):
#
#   tools/fetch-benchmark.sh [DEST]     (DEST defaults to build/deps/benchmark)
#
# Needs the deb-src entry that tools/fetch-libuv.sh adds (the test command's
# setup runs that first). Idempotent: a stamp naming the source version makes
# later calls return at once; remove DEST to fetch again.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dest=${1:-$root/build/deps/benchmark}
case $dest in
  /*) ;;
  *) dest=$PWD/$dest ;;
esac
readonly package=benchmark
stamp=$dest/.kiv-benchmark

say() { printf 'fetch-benchmark: %s\n' "$*" >&2; }
die() { say "$*"; exit 1; }

[[ -f $stamp && -f $dest/CMakeLists.txt ]] && exit 0
apt-get source --print-uris -qq "$package" 2>/dev/null | grep -q "\.dsc" ||
  die "apt finds no source package $package: run tools/fetch-libuv.sh once as root (it adds the deb-src entry)"

source "$root/tools/debian-source.sh"
unpack_debian_source "$package" 'benchmark-*' "$dest" "$stamp"
say "unpacked $(cat "$stamp") into $dest"
