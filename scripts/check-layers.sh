#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own. Each folder is one layer
# and reaches only the layers below it:
#   3 front ends   src/frontend/{art,capture,common,terminal,window,web}
#   2 the picture  src/render
#   1 the program  src/{content,input,display,viewer,menu,filelist,shell}
#   0 the PC       src/pc
# The art converter (src/art) and the build tools' libraries (tools/pack, tools/font) serve the picture and the front ends; they
# themselves use only each other and the program's content declarations.
#
# usage: scripts/check-layers.sh [ROOT]   (ROOT: the project folder; default: this script's)
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$root"

# The layer of an include's first path component; empty for anything that is no layer's.
layer_of_folder() {
  case $1 in
    pc) echo 0 ;;
    content | input | display | viewer | menu | filelist | shell) echo 1 ;;
    render) echo 2 ;;
    capture | common | terminal | window | web) echo 3 ;;
    art | pack | font) echo tools ;;
    *) echo "" ;;
  esac
}

# The layer a source file belongs to.
layer_of_file() {
  case $1 in
    src/frontend/*) echo 3 ;;
    src/*) layer_of_folder "$(echo "$1" | cut -d/ -f2)" ;;
    tools/*) echo tools ;;
    *) echo "" ;;
  esac
}

allowed() {  # allowed FILE_LAYER INCLUDE_LAYER
  local from=$1 to=$2
  if [ "$from" = tools ]; then
    [ "$to" = tools ] || [ "$to" = 1 ]
  elif [ "$to" = tools ]; then
    [ "$from" -ge 2 ]
  else
    [ "$to" -le "$from" ]
  fi
}

failures=0
while IFS= read -r file; do
  from=$(layer_of_file "$file")
  [ -n "$from" ] || continue
  while IFS=: read -r line header; do
    folder=${header%%/*}
    [ "$folder" != "$header" ] || continue  # "name.h": a header beside the file
    to=$(layer_of_folder "$folder")
    [ -n "$to" ] || continue
    if ! allowed "$from" "$to"; then
      echo "$file:$line: includes \"$header\", a layer it may not reach"
      failures=$((failures + 1))
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             sed -E 's/^([0-9]+):[^"]*"([^"]*)".*/\1:\2/')
done < <(find src tools -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

if [ $failures -gt 0 ]; then
  echo "check-layers: $failures upward include(s)"
  exit 1
fi
echo "check-layers: every include reaches down"
