#!/usr/bin/env bash
# Creates, or checks, the 32-bit Wine prefix the Windows tier's tests run in.
#
#   tools/wine-prefix.sh [PREFIX]
#
# PREFIX defaults to $KIV_WINEPREFIX, else ${XDG_CACHE_HOME:-$HOME/.cache}/kiv/wine32.
# The prefix lives outside the clone so that it survives `rm -rf build`. Its
# settings:
#   - WINEARCH=win32 (a 64-bit prefix cannot hold a 32-bit-only Wine's programs);
#   - the null display driver, so windows, menus and one 1024x768 monitor work
#     without an X server;
#   - no crash dialog, so a crashing test ends instead of waiting for a click;
#   - Windows 10 as the reported version.
# Settings are changed only while the prefix's server is stopped, and the server
# is stopped again afterwards, so that the next session starts with all of them.
# Once done, a stamp in the prefix makes later calls return at once. Several
# callers may race for one prefix: a lock beside it lets one of them build it.
set -euo pipefail

# Bump when the settings below change: existing prefixes then get them too.
readonly kStampVersion=1

prefix=${1:-${KIV_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/kiv/wine32}}
case $prefix in
  /*) ;;
  *) prefix=$PWD/$prefix ;;
esac
stamp=$prefix/.kiv-prefix
if [[ -f $stamp && $(<"$stamp") == "$kStampVersion" ]]; then
  exit 0
fi

say() { printf 'wine-prefix: %s\n' "$*" >&2; }
die() { say "$*"; exit 1; }

# 32-bit Wine: Debian's wine32:i386 brings the i386 loader. wine64 alone runs
# nothing 32-bit and exits 0 quietly, so refuse rather than pretend.
wine=
for candidate in "${KIV_WINE:-}" /usr/lib/wine/wine; do
  if [[ -n $candidate && -x $candidate ]]; then wine=$candidate; break; fi
done
[[ -n $wine ]] || die "32-bit Wine is missing (no /usr/lib/wine/wine). As root: dpkg --add-architecture i386 && apt-get update && apt-get install --no-install-recommends wine wine32:i386"
command -v wineserver >/dev/null || die "wineserver is missing: install the wine package"
command -v wineboot >/dev/null || die "wineboot is missing: install the wine package"

mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
# Another caller may have finished it while this one waited.
if [[ -f $stamp && $(<"$stamp") == "$kStampVersion" ]]; then
  exit 0
fi

export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WINELOADER DISPLAY WAYLAND_DISPLAY

# Wine's programs must not inherit the lock (fd 9) or the caller's output: its
# background processes would hold both open for as long as they live.
quiet() { "$@" </dev/null >/dev/null 2>&1 9>&-; }

started=$(date +%s.%N)
if [[ -f $prefix/system.reg ]]; then
  grep -q -m1 '^#arch=win32' "$prefix/system.reg" ||
    die "$prefix is not a 32-bit prefix (WINEARCH=win32); remove it or choose another KIV_WINEPREFIX"
  say "updating the settings of $prefix"
else
  say "creating the 32-bit prefix $prefix (once; about 6 s)"
  quiet wineboot -i || die "wineboot -i failed for $prefix"
fi

# Stop the prefix's server (and every program of it) before changing settings,
# so that no running desktop keeps the old display driver. The server writes
# the registry to disk when it stops.
quiet wineserver -k || true
quiet wineserver -w || true
[[ -f $prefix/system.reg ]] || die "wineboot -i made no prefix in $prefix"

reg_file=$(mktemp "${TMPDIR:-/tmp}/kiv-wine-XXXXXX.reg")
trap 'rm -f "$reg_file"' EXIT
cat >"$reg_file" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Drivers]
"Graphics"="null"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
EOF
# Drive Z: is the Linux root in every prefix.
quiet "$wine" regedit /S "Z:${reg_file//\//\\}" || die "regedit could not import the settings into $prefix"
quiet "$wine" winecfg -v win10 || die "winecfg -v win10 failed in $prefix"
quiet wineserver -k || true
quiet wineserver -w || true

grep -q '"Graphics"="null"' "$prefix/user.reg" || die "the null display driver did not reach $prefix/user.reg"
grep -q '"CurrentVersion"="10.0"' "$prefix/system.reg" || die "Windows 10 did not reach $prefix/system.reg"

echo "$kStampVersion" >"$stamp"
say "$prefix ready in $(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f s", b - a }')"
