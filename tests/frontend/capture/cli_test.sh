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

# Key scripts whose time runs past what the clock counts (frame 45648958361071, the last whose
# dots fit in 64 bits) are refused, naming the word: waits that would wrap round, a step in a
# frame past the last.
for script in "wait 18446744073709551615, wait 41, press esc|18446744073709551615" \
              "wait 45648958361072, press esc|45648958361072" \
              "wait 45000000000000, wait 648958361072, press esc|648958361072" \
              "wait 45648958361071, tap esc|tap"; do
  IFS='|' read -r keys word <<<"$script"
  "$tool" --keys "$keys" >/dev/null 2>"$dir/err"
  status=$?
  [ $status -eq 2 ] || fail "--keys '$keys': exit status $status, want 2"
  grep -qF -- "'$word'" "$dir/err" || fail "--keys '$keys': error does not name '$word': $(cat "$dir/err")"
done
"$tool" --max-frames 45648958361072 >/dev/null 2>&1
[ $? -eq 2 ] || fail "a frame limit past the clock's last frame is not refused"

# A bad word with a line end in it stays on the one line of the error, quoted.
"$tool" --keys "$(printf 'press es\nc')" 2>"$dir/err"
[ "$(wc -l <"$dir/err")" -eq 1 ] || fail "a word with a newline breaks the error line: $(cat "$dir/err")"
grep -qF "'es\x0ac'" "$dir/err" || fail "the word is not quoted: $(cat "$dir/err")"

# --keys-file: the script from a file, line ends separating steps; errors as for --keys.
printf 'wait 5\r\n\npress esc, wait 3\nrelease esc\n' >"$dir/keys"
"$tool" --keys-file "$dir/keys" --trace "$dir/trace" >/dev/null
status=$?
[ $status -eq 0 ] || fail "--keys-file: exit status $status, want 0"
tail -n 1 "$dir/trace" | grep -qx "8 exit 0" || fail "--keys-file: trace ends with: $(tail -n 1 "$dir/trace")"
printf 'wait 5\nhop 2\n' >"$dir/keys"
"$tool" --keys-file "$dir/keys" 2>"$dir/err"
[ $? -eq 2 ] && grep -qF "'hop'" "$dir/err" || fail "--keys-file bad word: $(cat "$dir/err")"
"$tool" --keys-file "$dir/none" 2>"$dir/err"
[ $? -eq 2 ] && grep -qF "No such file or directory" "$dir/err" || fail "--keys-file missing: $(cat "$dir/err")"
# Longer than one argument may be (128 KiB): 40,000 steps.
for _ in $(seq 20000); do echo "press down"; echo "release down"; done >"$dir/keys"
echo "wait 1, press esc, wait 1, release esc" >>"$dir/keys"
"$tool" --keys-file "$dir/keys" >/dev/null
[ $? -eq 0 ] || fail "--keys-file with 40,000 steps"

# Every output that cannot be written whole says why, and the run exits 2.
esc="press esc, wait 1, release esc"
for out in "--screen|1:/dev/full" "--png|1:/dev/full" "--trace|/dev/full"; do
  IFS='|' read -r opt value <<<"$out"
  "$tool" --keys "$esc" "$opt" "$value" >/dev/null 2>"$dir/err"
  status=$?
  [ $status -eq 2 ] || fail "$opt $value: exit status $status, want 2"
  grep -qF "No space left on device" "$dir/err" || fail "$opt $value: no reason: $(cat "$dir/err")"
  [ "$(wc -l <"$dir/err")" -eq 1 ] || fail "$opt $value: error is not one line: $(cat "$dir/err")"
done
# A file system that fills part-way through a screen dump (4 KiB of its 4160 bytes), in a mount
# namespace of the test's own.
if unshare -rm true 2>/dev/null; then
  mkdir "$dir/mnt"
  unshare -rm sh -c 'mount -t tmpfs -o size=4k tmpfs "$1" && exec "$2" --keys "$3" --screen 1:"$1/s"' \
    sh "$dir/mnt" "$tool" "$esc" >/dev/null 2>"$dir/err"
  status=$?
  [ $status -eq 2 ] || fail "screen dump on a full file system: exit status $status, want 2"
  grep -qF "No space left on device" "$dir/err" || fail "full file system: no reason: $(cat "$dir/err")"
else
  echo "skipped: the full file system (no mount namespace here)"
fi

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

[ $failures -eq 0 ] && echo "capture cli: all checks passed"
exit $((failures > 0))
