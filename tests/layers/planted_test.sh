#!/usr/bin/env bash
# scripts/check-layers.sh on a copy of the sources with upward includes planted: it must fail
# and name each one, and pass on the copy as it was.
set -u
src=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$dir/scripts"
cp -r "$src/src" "$src/tools" "$dir/"
cp "$src/scripts/check-layers.sh" "$dir/scripts/"
"$dir/scripts/check-layers.sh" "$dir" >/dev/null || fail "the unchanged copy does not pass"

# file|include: the PC reaching the picture, the program a front end, the picture a front end,
# a tool a front end, the program a build tool.
plants="src/pc/vga.cpp|render/rasterizer.h src/menu/menu.cpp|common/virtual_run.h
src/render/png.cpp|terminal/tty.h tools/pack/pack.cpp|window/picture_window.h
src/display/display.cpp|art/ansi.h src/pc/machine.h|shell/main.h"
for plant in $plants; do
  IFS='|' read -r file header <<<"$plant"
  # A plant into a file that is gone would make a new file the check may never look at.
  if [ ! -f "$dir/$file" ]; then
    fail "no file $file to plant into (renamed? plant into one that exists)"
    continue
  fi
  printf '#include "%s"\n' "$header" >>"$dir/$file"
done
"$dir/scripts/check-layers.sh" "$dir" >"$dir/out"
status=$?
[ $status -eq 1 ] || fail "exit status $status with planted includes, want 1"
for plant in $plants; do
  IFS='|' read -r file header <<<"$plant"
  grep -q "^$file:[0-9]*: includes \"$header\"" "$dir/out" || fail "not found: $file -> $header"
done
[ "$(grep -c ': includes ' "$dir/out")" -eq 6 ] || fail "more than the planted: $(cat "$dir/out")"

[ $failures -eq 0 ] && echo "layers check: all checks passed"
exit $((failures > 0))
