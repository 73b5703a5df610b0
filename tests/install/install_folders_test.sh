#!/usr/bin/env bash
# scripts/install-folders.sh as make install and make uninstall use it: the folders an install
# makes are removed with its files, and a folder that was there before stays, even empty.
set -u
script=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# install ROOT FILE...: what make install does around cmake --install; uninstall: the reverse.
install() {
  local root=$1
  shift
  "$script" before "$root" >"$dir/before.txt"
  for f in "$@"; do mkdir -p "$(dirname "$f")" && : >"$f"; done
  printf '%s\n' "$@" >"$dir/installed.txt"
  "$script" made "$dir/before.txt" <"$dir/installed.txt" >"$dir/folders.txt"
}
uninstall() {
  xargs -r -d '\n' rm -f -- <"$dir/installed.txt"
  while IFS= read -r folder; do rmdir -- "$folder" 2>/dev/null || true; done <"$dir/folders.txt"
}

# Into a staging folder that does not exist yet: nothing at all is left, the staging folder
# neither; the folder it is made in stays.
stage=$dir/stage
install "$stage/usr" "$stage/usr/bin/quillmoor" "$stage/usr/share/doc/quillmoor/copyright" \
  "$stage/usr/share/man/man1/quillmoor.1.gz"
uninstall
[ -e "$stage" ] && fail "left in the staging folder: $(find "$stage")"
[ -d "$dir" ] || fail "the folder above the staging folder went"

# Into a prefix that has folders of its own: those stay (an empty one too), the project's go.
prefix=$dir/usr/local
mkdir -p "$prefix/bin" "$prefix/share/man" "$prefix/share/empty"
: >"$prefix/bin/other-tool"
install "$prefix" "$prefix/bin/quillmoor" "$prefix/share/doc/quillmoor/copyright" \
  "$prefix/share/man/man1/quillmoor.1.gz"
uninstall
for kept in bin/other-tool share/man share/empty; do
  [ -e "$prefix/$kept" ] || fail "removed $kept, which was there before"
done
for gone in share/doc share/man/man1; do
  [ -e "$prefix/$gone" ] && fail "left $gone"
done

# A folder the install made that holds a file of someone else's by the time of uninstall stays.
install "$prefix" "$prefix/share/doc/quillmoor/copyright"
: >"$prefix/share/doc/quillmoor/notes"
uninstall
[ -f "$prefix/share/doc/quillmoor/notes" ] || fail "removed a folder that was not empty"

[ $failures -eq 0 ] && echo "install-folders: all checks passed"
exit $((failures > 0))
