#!/usr/bin/env bash
# Every installed binary answers --help and --version on standard output with status 0, without
# a terminal or a display: run in a new session (no controlling terminal), no DISPLAY, stdin from
# /dev/null. Usage errors go to standard error with status 2.
#   binaries_test.sh VERSION BINARY...
set -u
version=$1
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

detached() {
  env -u DISPLAY -u WAYLAND_DISPLAY setsid -w "$@" </dev/null >"$dir/out" 2>"$dir/err"
}

for binary in "$@"; do
  name=$(basename "$binary")
  detached "$binary" --help
  status=$?
  [ $status -eq 0 ] || fail "$name --help: status $status: $(cat "$dir/err")"
  head -n 1 "$dir/out" | grep -q "^usage: $name " || fail "$name --help: starts $(head -n 1 "$dir/out")"
  [ -s "$dir/err" ] && fail "$name --help: wrote to stderr: $(cat "$dir/err")"

  detached "$binary" --version
  status=$?
  [ $status -eq 0 ] || fail "$name --version: status $status"
  [ "$(cat "$dir/out")" = "$name $version" ] || fail "$name --version: said $(cat "$dir/out")"
  [ -s "$dir/err" ] && fail "$name --version: wrote to stderr: $(cat "$dir/err")"

  # Help that cannot be written is a failure.
  env -u DISPLAY setsid -w "$binary" --help </dev/null >/dev/full 2>/dev/null
  [ $? -ne 0 ] || fail "$name --help >/dev/full: status 0"
done

# The tools with arguments of their own: a bad one is one line on stderr and status 2.
for binary in "$@"; do
  name=$(basename "$binary")
  case $name in quillmoor-capture | quillmoor-art) ;; *) continue ;; esac
  detached "$binary" --frobnicate
  status=$?
  [ $status -eq 2 ] || fail "$name --frobnicate: status $status, want 2"
  [ -s "$dir/out" ] && fail "$name --frobnicate: wrote to stdout"
  [ "$(wc -l <"$dir/err")" -eq 1 ] || fail "$name --frobnicate: not one line on stderr"
done

[ $failures -eq 0 ] && echo "binaries: --help and --version of $# binaries hold"
exit $((failures > 0))
