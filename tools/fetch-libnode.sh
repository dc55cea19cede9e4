#!/usr/bin/env bash
# Unpacks Debian's libnode (Node 18, V8 10.2) into the build tree, for the
# Linux tier's script binding:
#
#   tools/fetch-libnode.sh [DEST]     (DEST defaults to build/deps/libnode)
#
# gives DEST/usr/include/node (the V8 10.2 headers) and
# DEST/usr/lib/x86_64-linux-gnu/libnode.so.108 (V8 and libplatform).
#
# libnode-dev is never installed with apt: beside the machine's Node.js 20 it
# would make apt remove Node.js. So the two packages are only downloaded
# (apt-get download, which needs no root) and unpacked with dpkg-deb.
# Idempotent: once unpacked, a stamp (naming the packages' files) makes later
# calls return at once; remove DEST to fetch again.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dest=${1:-$root/build/deps/libnode}
case $dest in
  /*) ;;
  *) dest=$PWD/$dest ;;
esac
readonly packages=(libnode108 libnode-dev)
readonly header=usr/include/node/v8-version.h
readonly library=usr/lib/x86_64-linux-gnu/libnode.so.108
stamp=$dest/.kiv-libnode

say() { printf 'fetch-libnode: %s\n' "$*" >&2; }
die() { say "$*"; exit 1; }

for tool in apt-get dpkg-deb; do
  command -v "$tool" >/dev/null || die "$tool is missing (Debian's apt and dpkg-dev)"
done

if [[ -f $stamp && -f $dest/$header && -e $dest/$library ]]; then
  exit 0
fi

mkdir -p "$dest"
work=$(mktemp -d "${TMPDIR:-/tmp}/kiv-libnode-XXXXXX")
trap 'rm -rf "$work"' EXIT
# apt-get download writes into the current directory. As root, apt would drop
# to its own user, who cannot write into this private folder.
apt_options=()
[[ $(id -u) != 0 ]] || apt_options=(-o APT::Sandbox::User=root)
(cd "$work" && apt-get download -q "${apt_options[@]}" "${packages[@]}" >/dev/null) ||
  die "apt-get download ${packages[*]} failed (as root, run apt-get update first)"

rm -rf "$dest/usr"
for deb in "$work"/*.deb; do
  dpkg-deb -x "$deb" "$dest"
done
[[ -f $dest/$header ]] || die "the V8 headers are missing after unpacking ($dest/$header)"
[[ -e $dest/$library ]] || die "libnode.so.108 is missing after unpacking ($dest/$library)"

major=$(awk '/#define V8_MAJOR_VERSION/ { print $3 }' "$dest/$header")
minor=$(awk '/#define V8_MINOR_VERSION/ { print $3 }' "$dest/$header")
versions=$(cd "$work" && ls -- *.deb)
printf '%s\n' "$versions" >"$stamp"
say "unpacked $(echo $versions) into $dest (V8 $major.$minor)"
