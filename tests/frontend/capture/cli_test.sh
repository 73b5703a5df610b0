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

# An existing output on a file system that fills part-way keeps its old content whole, and a
# failed PNG leaves no file where there was none: nothing but the old file is there afterwards.
if unshare -rm true 2>/dev/null; then
  mkdir -p "$dir/mnt2"
  unshare -rm sh -c 'mount -t tmpfs -o size=4k tmpfs "$1" || exit 99; printf keep >"$1/keep.bin"
    "$2" --keys "$3" --screen 1:"$1/keep.bin" --png 1:"$1/p.png" >/dev/null; echo "status $?"
    ls -A "$1"; cat "$1/keep.bin"' sh "$dir/mnt2" "$tool" "$esc" >"$dir/out" 2>"$dir/err"
  printf 'status 2\nkeep.bin\nkeep' | cmp -s - "$dir/out" ||
    fail "full file system: want the old file alone and whole, got: $(cat "$dir/out")"
  [ "$(wc -l <"$dir/err")" -eq 2 ] || fail "full file system: want a line for each output: $(cat "$dir/err")"
fi

# An output that is one of the files read (the same file under any name: itself, a hard link, a
# symbolic link) is refused before anything runs: one line naming both, exit 2, nothing written.
printf 'hello\r\n' >"$dir/art.ans"
printf 'wait 5, tap esc\n' >"$dir/keys.txt"
ln "$dir/art.ans" "$dir/hard.png"
ln -s art.ans "$dir/soft.bin"
for args in "--png|5:$dir/art.ans" "--screen|5:$dir/hard.png" "--trace|$dir/soft.bin" \
            "--video|$dir/hard.png.gif" "--trace|$dir/keys.txt"; do
  IFS='|' read -r opt value <<<"$args"
  [ "$value" = "$dir/hard.png.gif" ] && ln "$dir/art.ans" "$dir/hard.png.gif"
  before=$(ls -A "$dir"; sha256sum "$dir/art.ans" "$dir/keys.txt")
  "$tool" --open "$dir/art.ans" --keys-file "$dir/keys.txt" "$opt" "$value" >"$dir/out" 2>"$dir/err"
  status=$?
  [ $status -eq 2 ] || fail "$opt $value over an input: exit status $status, want 2"
  [ "$(wc -l <"$dir/err")" -eq 1 ] && grep -qF "is the input file" "$dir/err" ||
    fail "$opt $value over an input: $(cat "$dir/err")"
  [ -s "$dir/out" ] && fail "$opt $value over an input: the program ran"
  [ "$(ls -A "$dir"; sha256sum "$dir/art.ans" "$dir/keys.txt")" = "$before" ] ||
    fail "$opt $value over an input: a file was touched"
  rm -f "$dir/hard.png.gif"
done

# Names of the longest a folder holds (255 bytes) are written: the temporary name is short.
long=$(printf 'n%.0s' $(seq 251))
"$tool" --keys "$esc" --trace "$dir/$long.txt" --screen 1:"$dir/$long.bin" \
  --png 1:"$dir/$long.png" --video "$dir/$long.gif" --to 3 >/dev/null 2>"$dir/err"
[ $? -eq 0 ] || fail "255-byte names: $(cat "$dir/err")"
for ext in txt bin png gif; do
  [ -s "$dir/$long.$ext" ] || fail "255-byte name: no .$ext"
done
rm -f "$dir/$long".*

# A run has frames 0 to the one before the frame limit at most: --from and --to beyond that, or
# beyond what the clock counts, are refused at once, as such a limit itself is.
for args in "--to|18446744073709551615|bad number" "--to|45648958361071|frame limit 100000" \
            "--from|100000|frame limit 100000" "--from|45648958361072|bad number"; do
  IFS='|' read -r opt value want <<<"$args"
  timeout 20 "$tool" --keys "$esc" --video "$dir/v.gif" "$opt" "$value" >/dev/null 2>"$dir/err"
  status=$?
  [ $status -eq 2 ] || fail "$opt $value: exit status $status, want 2"
  [ "$(wc -l <"$dir/err")" -eq 1 ] && grep -qF -- "$want" "$dir/err" || fail "$opt $value: $(cat "$dir/err")"
  [ -e "$dir/v.gif" ] && fail "$opt $value: a video was written"
done
timeout 60 "$tool" --max-frames 40 --video "$dir/v.gif" --from 39 --to 39 >/dev/null 2>"$dir/err"
[ $? -eq 3 ] && [ -s "$dir/v.gif" ] || fail "--to at the last frame before the limit: $(cat "$dir/err")"
rm -f "$dir/v.gif"

# A video's name is a file's name, never a URL: "pipe:1/v.gif" is the file v.gif in the folder
# "pipe:1", and standard output carries the sign-off alone. Its extension is read in any case.
mkdir "$dir/pipe:1"
(cd "$dir" && "$tool" --keys "$esc" --video "pipe:1/v.gif" --to 3 >"$dir/out")
printf 'quillmoor 1997\n\n' | cmp -s - "$dir/out" || fail "pipe:1/v.gif: stdout is not the sign-off alone"
[ -s "$dir/pipe:1/v.gif" ] || fail "pipe:1/v.gif was not written"
"$tool" --keys "$esc" --video "$dir/V.MP4" --to 3 >/dev/null 2>"$dir/err"
[ -s "$dir/V.MP4" ] || fail "an upper-case extension: $(cat "$dir/err")"
rm -f "$dir/V.MP4"

# A video stopped by a signal or killed leaves no file, and the run ends with the signal's own
# status (130 for Ctrl+C, 143, 129, 137). (A job started with & ignores SIGINT unless told not to.)
mkdir "$dir/sig"
for sig in INT TERM HUP KILL; do
  env --default-signal=INT "$tool" --max-frames 5000 --video "$dir/sig/c.mp4" >/dev/null 2>&1 &
  pid=$!
  # Until the video is being written (its file open in the process).
  for _ in $(seq 200); do
    ls -l "/proc/$pid/fd" 2>/dev/null | grep -qF "$dir/sig/" && break
    sleep 0.05
  done
  sleep 0.2
  kill -s "$sig" "$pid"
  wait "$pid"
  status=$?
  want=$((128 + $(kill -l "$sig")))
  [ $status -eq $want ] || fail "video ended by SIG$sig: exit status $status, want $want"
  [ -z "$(ls -A "$dir/sig")" ] || fail "video ended by SIG$sig left $(ls -A "$dir/sig")"
  rm -f "$dir/sig/"*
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

# FFmpeg is loaded for a video only: a run without one maps none of it. A tool whose video module
# is not where it was installed says so for --video, in one line with status 2, and writes no
# file; everything else it does as before.
LD_TRACE_LOADED_OBJECTS=1 "$tool" | grep -q "libavcodec" && fail "the tool links FFmpeg itself"
mkdir "$dir/bin"
cp "$tool" "$dir/bin/"
alone="$dir/bin/$(basename "$tool")"
"$alone" --keys "wait 5, press esc, wait 3, release esc" --video "$dir/alone.gif" >/dev/null 2>"$dir/err"
status=$?
[ $status -eq 2 ] || fail "--video without the module: exit status $status, want 2"
[ "$(wc -l <"$dir/err")" -eq 1 ] || fail "--video without the module: error is not one line"
grep -q "video module" "$dir/err" || fail "--video without the module: $(cat "$dir/err")"
[ -e "$dir/alone.gif" ] && fail "--video without the module wrote a file"
"$alone" --keys "wait 5, press esc, wait 3, release esc" --png 3:"$dir/alone.png" >/dev/null ||
  fail "without the module, a run with --png: status $?"
[ -s "$dir/alone.png" ] || fail "without the module, no picture"

[ $failures -eq 0 ] && echo "capture cli: all checks passed"
exit $((failures > 0))
