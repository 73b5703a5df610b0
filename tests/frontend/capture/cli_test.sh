#!/usr/bin/env bash
# quillmoor-capture as a command: its output, exit statuses and files.
set -u
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The sign-off passes through exactly, and the exit status is the program's.
"$tool" --keys "wait 5, press esc, wait 3, release esc" >"$dir/out"
status=$?
[ $status -eq 0 ] || fail "exit status $status, want 0"
printf 'quillmoor 1997\n\n' | cmp -s - "$dir/out" || fail "stdout is not exactly the sign-off"

# Standard output that reports an error: exit status 1.
"$tool" --keys "press esc, wait 1, release esc" >/dev/full
status=$?
[ $status -eq 1 ] || fail "exit status $status with stdout at /dev/full, want 1"

# A program still running at the frame limit: stopped, reason on stderr, exit 3.
"$tool" --max-frames 50 >"$dir/out" 2>"$dir/err"
status=$?
[ $status -eq 3 ] || fail "exit status $status at the frame limit, want 3"
grep -q "frame 50" "$dir/err" || fail "no reason on stderr: $(cat "$dir/err")"
[ -s "$dir/out" ] && fail "a stopped program printed: $(cat "$dir/out")"

# Bad options and bad scripts: one line naming the bad word, exit 2.
for args in "--keys|press escape|escape" "--keys|wait 3, hop 2|hop" "--frobnicate||--frobnicate" \
            "--screen|x:y|x:y" "--max-frames|ten|ten" "--keys||--keys"; do
  IFS='|' read -r opt value word <<<"$args"
  if [ -n "$value" ]; then "$tool" "$opt" "$value" 2>"$dir/err"; else "$tool" "$opt" 2>"$dir/err"; fi
  status=$?
  [ $status -eq 2 ] || fail "$opt '$value': exit status $status, want 2"
  [ "$(wc -l <"$dir/err")" -eq 1 ] || fail "$opt '$value': error is not one line"
  grep -qF -- "$word" "$dir/err" || fail "$opt '$value': error does not name '$word'"
done

# Screen dumps: 4160 bytes, the frame as shown; the trace in its fixed form.
"$tool" --keys "wait 5, press esc, wait 3, release esc" --screen 2:"$dir/s2" --screen 500:"$dir/s500" \
  --trace "$dir/trace" >/dev/null
[ "$(stat -c %s "$dir/s2")" -eq 4160 ] || fail "screen dump is not 4160 bytes"
[ "$(stat -c %s "$dir/s500")" -eq 4160 ] || fail "a frame after the end is not dumped"
head -n 1 "$dir/trace" | grep -qx "0 vector 9 program" || fail "trace starts with: $(head -n 1 "$dir/trace")"
tail -n 1 "$dir/trace" | grep -qx "8 exit 0" || fail "trace ends with: $(tail -n 1 "$dir/trace")"
grep -qvE '^[0-9]+ [a-z0-9-]+( [a-z0-9]+)*$' "$dir/trace" && fail "a trace line out of form"

# Arguments after -- reach the program, which ignores them.
"$tool" --keys "press esc, wait 1, release esc" -- --help foo >"$dir/out" || fail "with program arguments"
printf 'quillmoor 1997\n\n' | cmp -s - "$dir/out" || fail "program arguments changed the output"

# The README's second example does what it says: down to halcyon, open it, dump frame 60 of
# the page, close it, quit; the sign-off and status 0 at frame 74.
"$tool" --keys "wait 10, tap down, wait 10, tap enter, wait 40, tap esc, wait 10, tap esc" \
  --screen 60:"$dir/halcyon.bin" --png 60:"$dir/halcyon.png" --trace "$dir/run.txt" >"$dir/out"
status=$?
[ $status -eq 0 ] || fail "README example: exit status $status, want 0"
printf 'quillmoor 1997\n\n' | cmp -s - "$dir/out" || fail "README example: no sign-off"
LC_ALL=C grep -aqP 'h.a.l.c.y.o.n./.q.m.9.7' "$dir/halcyon.bin" ||
  fail "README example: frame 60 is not the halcyon page"
[ -s "$dir/halcyon.png" ] || fail "README example: no picture"
tail -n 1 "$dir/run.txt" | grep -qx "74 exit 0" || fail "README example ends: $(tail -n 1 "$dir/run.txt")"

[ $failures -eq 0 ] && echo "capture cli: all checks passed"
exit $((failures > 0))
