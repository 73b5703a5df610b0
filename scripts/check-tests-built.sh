#!/usr/bin/env bash
# Fails when a test file is not part of the build: every tests/**/*_test.cpp must be compiled
# (it is in the build's compile_commands.json) and every tests/**/*_test.py and *_test.sh must be
# run by a ctest test (it is named in a CTestTestfile.cmake). A test left out of its CMakeLists
# would otherwise pass by never running.
#
# usage: scripts/check-tests-built.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
[ -f "$build/compile_commands.json" ] || {
  echo "check-tests-built: no $build/compile_commands.json (CMAKE_EXPORT_COMPILE_COMMANDS)" >&2
  exit 2
}

compiled=$(grep -o '"file": *"[^"]*"' "$build/compile_commands.json" | sed 's/^"file": *"//; s/"$//')
run=$(find "$build" -name CTestTestfile.cmake -exec cat {} +)

missing=0
while IFS= read -r file; do
  case $file in
    *.cpp) grep -qxF "$src/$file" <<<"$compiled" && continue ;;
    *) grep -qF "$src/$file" <<<"$run" && continue ;;
  esac
  echo "$file: not part of the build (add it to its folder's CMakeLists.txt)"
  missing=$((missing + 1))
done < <(cd "$src" && find tests -type f \( -name '*_test.cpp' -o -name '*_test.py' -o -name '*_test.sh' \) | sort)

if [ $missing -gt 0 ]; then
  echo "check-tests-built: $missing test file(s) never built or run"
  exit 1
fi
echo "check-tests-built: every test file is built or run"
