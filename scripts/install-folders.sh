#!/usr/bin/env bash
# The folders a `make install` makes, so that `make uninstall` can remove them again once they
# are empty, and no folder that was there before.
#
#   scripts/install-folders.sh before ROOT       the folders there now: ROOT and all it holds, or
#                                                the nearest folder above it, and the ones above
#   scripts/install-folders.sh made BEFORE       the folders of the files named on standard input
#                                                (one a line) that BEFORE does not list, deepest
#                                                first
set -euo pipefail

ancestors() {  # the folder and every folder above it
  local d=$1
  while :; do
    echo "$d"
    [ "$d" = / ] || [ "$d" = . ] && break
    d=$(dirname -- "$d")
  done
}

case ${1:-} in
  before)
    root=${2%/}
    up=${root:-/}
    while [ ! -d "$up" ]; do up=$(dirname -- "$up"); done
    {
      ancestors "$up"
      if [ -d "$root" ]; then find "$root" -type d; fi
    } | sort -u
    ;;
  made)
    while IFS= read -r file; do ancestors "$(dirname -- "$file")"; done | sort -u |
      { grep -vxF -f "$2" || true; } | sort -r
    ;;
  *)
    echo "usage: $0 before ROOT | made BEFORE < FILES" >&2
    exit 2
    ;;
esac
