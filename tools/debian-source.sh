# Sourced by the fetch scripts: unpacks a Debian source package into the build
# tree.
#
#   unpack_debian_source PACKAGE TREE_GLOB DEST STAMP
#
# Runs apt-get source in a scratch folder, moves the unpacked tree (the folder
# matching TREE_GLOB, which must hold a CMakeLists.txt) to DEST, and writes the
# source's .dsc name into STAMP. Calls the caller's die on failure.
unpack_debian_source() {
  local source_package=$1 tree_glob=$2 target=$3 stamp_file=$4
  local work tree
  work=$(mktemp -d "${TMPDIR:-/tmp}/kiv-$source_package-XXXXXX")
  # shellcheck disable=SC2064 # the folder is fixed now
  trap "rm -rf '$work'" EXIT
  local apt_options=()
  [[ $(id -u) != 0 ]] || apt_options=(-o APT::Sandbox::User=root)
  (cd "$work" && apt-get source -qq "${apt_options[@]}" "$source_package" >/dev/null 2>&1) ||
    die "apt-get source $source_package failed"
  tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$tree_glob" | head -n 1)
  [[ -n $tree && -f $tree/CMakeLists.txt ]] || die "the unpacked source has no CMakeLists.txt"
  rm -rf "$target"
  mkdir -p "$(dirname "$target")"
  mv "$tree" "$target"
  (cd "$work" && ls -- *.dsc) >"$stamp_file"
}
