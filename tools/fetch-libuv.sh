#!/usr/bin/env bash
# Unpacks Debian's libuv1 source package into the build tree, for the Windows
# tier's uv.dll (cmake/KivLibuv.cmake builds it with the MinGW toolchain):
#
#   tools/fetch-libuv.sh [DEST]     (DEST defaults to build/deps/libuv)
#
# apt-get source needs a deb-src entry for bookworm and dpkg-dev. When the
# machine has none, one is added beside its deb entries (same mirrors, suites
# and keys) as /etc/apt/sources.list.d/kiv-deb-src.sources, followed by
# apt-get update: that part needs root. Idempotent: once unpacked, a stamp
# naming the source version makes later calls return at once; remove DEST to
# fetch again.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dest=${1:-$root/build/deps/libuv}
case $dest in
  /*) ;;
  *) dest=$PWD/$dest ;;
esac
readonly package=libuv1
readonly added_sources=/etc/apt/sources.list.d/kiv-deb-src.sources
stamp=$dest/.kiv-libuv

say() { printf 'fetch-libuv: %s\n' "$*" >&2; }
die() { say "$*"; exit 1; }

if [[ -f $stamp && -f $dest/CMakeLists.txt && -f $dest/include/uv.h ]]; then
  exit 0
fi
for tool in apt-get dpkg-source; do
  command -v "$tool" >/dev/null || die "$tool is missing (Debian's apt and dpkg-dev)"
done

# True when apt knows where to get the source package.
have_source() { apt-get source --print-uris -qq "$package" 2>/dev/null | grep -q "\.dsc"; }

if ! have_source; then
  [[ $(id -u) == 0 ]] || die "no deb-src entry for $package; as root, run tools/fetch-libuv.sh once (it adds one)"
  if [[ ! -f $added_sources ]]; then
    say "adding a deb-src entry ($added_sources)"
    if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
      # deb822: the same stanzas, for sources.
      sed -n -e 's/^Types:.*/Types: deb-src/' -e '/^#/d' -e p /etc/apt/sources.list.d/debian.sources >"$added_sources"
    else
      grep -hE '^deb ' /etc/apt/sources.list 2>/dev/null | sed 's/^deb /deb-src /' |
        awk '{ print "Types: deb-src\nURIs: " $2 "\nSuites: " $3 "\nComponents: main\n" }' >"$added_sources"
    fi
    [[ -s $added_sources ]] || die "no Debian deb entries to derive a deb-src entry from"
  fi
  apt-get update -qq || die "apt-get update failed"
  have_source || die "apt still finds no source package $package"
fi

source "$root/tools/debian-source.sh"
unpack_debian_source "$package" 'libuv1-*' "$dest" "$stamp"
version=$(cat "$stamp")
say "unpacked ${version%.dsc} into $dest"
