#!/usr/bin/env bash
# quillmoor-capture --open as a command: when nothing given can be shown, a line a file on
# stderr, exit 2, and nothing run or drawn; one good file among bad ones is enough for the list,
# the bad ones listed in it; a good one opens and the run ends with the sign-off.
set -u
tool=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
dir=$(mktemp -d)
chmod 755 "$dir"
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

printf 'hello\r\n' >"$dir/good.ans"
printf 'one\r\ntwo\r\n\033(0\r\n' >"$dir/bad.ans"
mkdir "$dir/folder"
printf 'x' >"$dir/locked.ans"
chmod 000 "$dir/locked.ans"

# Each refused file: its one line, exit 2, nothing on stdout, no trace or picture written.
refused() {
  local want=$1
  shift
  "$@" --trace "$dir/trace" --png 1:"$dir/p.png" >"$dir/out" 2>"$dir/err"
  local status=$?
  [ $status -eq 2 ] || fail "$want: exit status $status, want 2"
  [ "$(cat "$dir/err")" = "$want" ] || fail "stderr is '$(cat "$dir/err")', want '$want'"
  [ -s "$dir/out" ] && fail "$want: the program ran: $(cat "$dir/out")"
  [ -e "$dir/trace" ] || [ -e "$dir/p.png" ] && fail "$want: something was written"
  rm -f "$dir/trace" "$dir/p.png"
}
refused "$dir/bad.ans:3: ESC 0x28 is not a CSI sequence (only ESC[ sequences are understood)" \
  "$tool" --open "$dir/bad.ans"
refused "$dir/bad.ans:3: ESC 0x28 is not a CSI sequence (only ESC[ sequences are understood)
$dir/missing.ans: cannot open: No such file or directory" \
  "$tool" --open "$dir/bad.ans" "$dir/missing.ans"
refused "$dir/folder: no files" "$tool" --open "$dir/folder"
# A name's control bytes never reach the terminal: an escape sequence in it is shown as \xNN.
refused "$dir/\\x1b[31mred.ans: cannot open: No such file or directory" \
  "$tool" --open "$dir/"$'\033'"[31mred.ans"
refused "$dir/missing.ans: cannot open: No such file or directory" "$tool" --open "$dir/missing.ans"
# Root reads every file: the unreadable case runs as nobody.
as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
refused "$dir/locked.ans: cannot open: Permission denied" \
  "${as_user[@]}" "$tool" --open "$dir/locked.ans"
"$tool" --open 2>"$dir/err"
[ $? -eq 2 ] || fail "--open without a file: want exit 2"
# More files than a list holds: a line about the command line, with the program's name.
ln -s good.ans "$dir/g"
mapfile -t many < <(yes g | head -n 100001)
(cd "$dir" && refused "quillmoor-capture: too many files: at most 100,000 open at once" \
  "$tool" --open "${many[@]}")
# A bidirectional control in a name is shown as its code point: the message reads as it is.
refused "$dir/evil\\u202Egnp.ans: cannot open: No such file or directory" \
  "$tool" --open "$dir/evil"$'\342\200\256'"gnp.ans"

# A good file among bad ones: all listed, the bad one marked; the run ends as always.
"$tool" --open "$dir/good.ans" "$dir/bad.ans" --keys "wait 5, tap esc" --screen 4:"$dir/list" \
  >"$dir/out"
[ $? -eq 0 ] || fail "a good and a bad file: exit status, want 0"
# Row R of a screen dump as its characters.
row() { /usr/bin/python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); r = int(sys.argv[2])
print(d[r * 160:(r + 1) * 160:2].replace(b"\0", b" ").decode("latin-1").rstrip())' "$@"; }
[ "$(row "$dir/list" 1)" = "           ! bad.ans" ] || fail "bad.ans is not listed, marked: $(row "$dir/list" 1)"
[ "$(row "$dir/list" 2)" = "             good.ans" ] || fail "good.ans is not listed: $(row "$dir/list" 2)"

# A good file: the list, Enter opens, Esc closes, Esc ends with the sign-off; the file unchanged.
before=$(sha256sum <"$dir/good.ans")
"$tool" --open "$dir/good.ans" --keys "wait 5, tap enter, wait 10, tap esc, wait 10, tap esc" \
  --screen 12:"$dir/page" >"$dir/out"
status=$?
[ $status -eq 0 ] || fail "good file: exit status $status, want 0"
printf 'quillmoor 1997\n\n' | cmp -s - "$dir/out" || fail "good file: stdout is not the sign-off"
[ "$(head -c 10 "$dir/page" | tr -d "\007")" = "hello" ] || fail "the page does not show the file"
[ "$(sha256sum <"$dir/good.ans")" = "$before" ] || fail "the file was changed"

[ $failures -eq 0 ] && echo "all passed"
exit $((failures > 0))
