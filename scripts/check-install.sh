#!/usr/bin/env bash
# The install and the package as a user gets them: `make install` into a staging folder and a
# check of every file in it; `make deb`, its contents and lintian; and, as root, the package
# installed with apt, its capture tool run from /usr/bin, and the package removed again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run package

version=$(sed -n 's/^project(quillmoor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
sizes="16 22 24 32 48 64 128 256"
binaries="quillmoor quillmoor-term quillmoor-capture quillmoor-art"
files="usr/share/applications/quillmoor.desktop
usr/share/metainfo/org.quillmoor.viewer.metainfo.xml
usr/share/doc/quillmoor/copyright
usr/share/doc/quillmoor/changelog.gz
usr/share/doc/quillmoor/screenshot-menu.png
usr/lib/quillmoor/modules/quillmoor-video.so"
for b in $binaries; do files+=$'\n'"usr/bin/$b"$'\n'"usr/share/man/man1/$b.1.gz"; done
for s in $sizes; do files+=$'\n'"usr/share/icons/hicolor/${s}x$s/apps/quillmoor.png"; done
files=$(sort <<<"$files")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "check-install: FAIL: $*" >&2; failures=$((failures + 1)); }

# check_tree ROOT: the files under ROOT/usr are exactly the expected ones, and each is sound.
check_tree() {
  local root=$1
  local found
  found=$(cd "$root" && find usr -type f | sort)
  [ "$found" = "$files" ] || fail "$root: files differ:"$'\n'"$(diff <(echo "$files") <(echo "$found"))"
  for b in $binaries; do
    [ "$("$root/usr/bin/$b" --version)" = "$b $version" ] || fail "$b --version"
    man --warnings -l "$root/usr/share/man/man1/$b.1.gz" >"$work/man.txt" 2>"$work/man.err"
    if [ -s "$work/man.err" ]; then fail "$b.1: $(cat "$work/man.err")"; fi
    grep -q "quillmoor $version" "$work/man.txt" || fail "$b.1 does not name version $version"
  done
  desktop-file-validate "$root/usr/share/applications/quillmoor.desktop" || fail "desktop entry"
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.quillmoor.viewer.metainfo.xml" \
    >"$work/as.txt" || fail "metainfo: $(cat "$work/as.txt")"
  for s in $sizes; do
    file -b "$root/usr/share/icons/hicolor/${s}x$s/apps/quillmoor.png" |
      grep -q "^PNG image data, $s x $s," || fail "icon ${s}x$s is not a $s x $s PNG"
  done
  file -b "$root/usr/share/doc/quillmoor/screenshot-menu.png" |
    grep -q "^PNG image data, 1440 x 1080," || fail "screenshot is not 1440x1080"
  # The capture tool finds its video module where it was installed, beside itself.
  rm -f "$work/check.gif"
  "$root/usr/bin/quillmoor-capture" --keys "wait 5, press esc, wait 3, release esc" \
    --video "$work/check.gif" >/dev/null 2>"$work/video.err" ||
    fail "$root: --video: $(cat "$work/video.err")"
  file -b "$work/check.gif" | grep -q "^GIF image data" || fail "$root: --video wrote no GIF"
}

echo "check-install: make install into a staging folder"
make install DESTDIR="$work/stage" PREFIX=/usr >"$work/install.log" || { cat "$work/install.log"; exit 1; }
check_tree "$work/stage"
make uninstall >/dev/null
[ ! -e "$work/stage" ] || fail "make uninstall left $(find "$work/stage")"

echo "check-install: make deb"
rm -f quillmoor_*.deb
make deb >"$work/deb.log" || { cat "$work/deb.log"; exit 1; }
deb=quillmoor_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb"
dpkg --contents "$deb"
listed=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort)
[ "$listed" = "$files" ] || fail "package contents differ:"$'\n'"$(diff <(echo "$files") <(echo "$listed"))"
dpkg-deb -f "$deb" Depends | grep -q "libsdl2-2.0-0" || fail "Depends is not computed: $(dpkg-deb -f "$deb" Depends)"
lintian --fail-on error "$deb" || fail "lintian reports errors"
mkdir "$work/unpacked" && dpkg-deb -x "$deb" "$work/unpacked"
check_tree "$work/unpacked"

if [ "$(id -u)" -eq 0 ]; then
  echo "check-install: apt-get install ./$deb"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 "./$deb" >/dev/null
  /usr/bin/quillmoor-capture --keys "wait 5, press esc, wait 3, release esc" >"$work/out" ||
    fail "installed quillmoor-capture: status $?"
  printf 'quillmoor 1997\n\n' | cmp -s - "$work/out" ||
    fail "installed quillmoor-capture said: $(cat "$work/out")"
  /usr/bin/quillmoor-capture --keys "wait 5, press esc, wait 3, release esc" \
    --video "$work/installed.gif" >/dev/null || fail "installed quillmoor-capture --video: status $?"
  file -b "$work/installed.gif" | grep -q "^GIF image data" || fail "installed --video wrote no GIF"
  [ "$(man -w quillmoor)" = /usr/share/man/man1/quillmoor.1.gz ] || fail "man -w quillmoor"
  desktop-file-validate /usr/share/applications/quillmoor.desktop || fail "installed desktop entry"
  # The menu finds the icon by name in the hicolor theme: each size in a folder the theme lists.
  for s in $sizes; do
    [ -f "/usr/share/icons/hicolor/${s}x$s/apps/quillmoor.png" ] || fail "icon ${s}x$s not installed"
    grep -q "^Directories=.*\b${s}x$s/apps\b" /usr/share/icons/hicolor/index.theme ||
      fail "hicolor does not list ${s}x$s/apps"
  done
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq -o DPkg::Lock::Timeout=600 quillmoor >/dev/null
  [ ! -e /usr/bin/quillmoor-capture ] || fail "removing the package left /usr/bin/quillmoor-capture"
else
  echo "check-install: not root, so the package is not installed"
fi

[ $failures -eq 0 ] && echo "check-install: all checks passed"
exit $((failures > 0))
