#!/usr/bin/env bash
# scripts/check-tests-built.sh on a made-up tree: a test file of each kind that the build leaves
# out is named and fails the check; once each is built or run, it passes.
set -u
check=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

src=$dir/src build=$dir/build
mkdir -p "$src/tests/a/b" "$build/tests/a"
for f in a/one_test.cpp a/b/two_test.cpp a/three_test.py a/four_test.sh a/helper.cpp; do
  : >"$src/tests/$f"
done
printf '[{"directory": "%s", "file": "%s"}]\n' "$build" "$src/tests/a/one_test.cpp" \
  >"$build/compile_commands.json"
printf 'add_test(four "bash" "%s")\n' "$src/tests/a/four_test.sh" >"$build/tests/a/CTestTestfile.cmake"

"$check" "$src" "$build" >"$dir/out"
status=$?
[ $status -eq 1 ] || fail "exit status $status with test files left out, want 1"
for left in tests/a/b/two_test.cpp tests/a/three_test.py; do
  grep -q "^$left: not part of the build" "$dir/out" || fail "not named: $left"
done
[ "$(grep -c 'not part of the build' "$dir/out")" -eq 2 ] || fail "named more: $(cat "$dir/out")"

printf '[{"file": "%s"}, {"file": "%s"}]\n' "$src/tests/a/one_test.cpp" \
  "$src/tests/a/b/two_test.cpp" >"$build/compile_commands.json"
printf 'add_test(three "python3" "%s")\n' "$src/tests/a/three_test.py" >>"$build/tests/a/CTestTestfile.cmake"
"$check" "$src" "$build" >"$dir/out" || fail "everything built, and still: $(cat "$dir/out")"

[ $failures -eq 0 ] && echo "tests-built check: all checks passed"
exit $((failures > 0))
