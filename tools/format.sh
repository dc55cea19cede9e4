#!/usr/bin/env bash
# Formats kiv's C++ sources with clang-format and the style in .clang-format.
#
#   tools/format.sh [FILE...]           formats the files in place (default: every
#                                       .cc and .h file git knows)
#   tools/format.sh --check [FILE...]   changes nothing; lists the files that are
#                                       not formatted and exits 1 when there are any
#
# clang-format's output differs between its versions, so the one of Debian
# bookworm (clang-format 14) is the reference: clang-format-14 when present,
# else clang-format (a warning names a different version).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

check=false
if [[ ${1:-} == --check ]]; then
  check=true
  shift
fi

formatter=$(command -v clang-format-14 || command -v clang-format || true)
if [[ -z $formatter ]]; then
  echo "tools/format.sh: clang-format is missing (Debian: apt-get install clang-format)" >&2
  exit 2
fi
version=$("$formatter" --version)
[[ $version == *" 14."* ]] || echo "tools/format.sh: $version is not clang-format 14; its output may differ" >&2

files=("$@")
if [[ ${#files[@]} -eq 0 ]]; then
  mapfile -t files < <(git ls-files '*.cc' '*.h')
fi

if [[ $check == false ]]; then
  "$formatter" -i --style=file "${files[@]}"
  exit 0
fi

unformatted=0
for file in "${files[@]}"; do
  if ! "$formatter" --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file"
    unformatted=$((unformatted + 1))
  fi
done
echo "${#files[@]} files checked, $unformatted not formatted (tools/format.sh formats them)"
[[ $unformatted -eq 0 ]]
