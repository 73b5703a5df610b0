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
usr/share/mime/packages/quillmoor.xml
usr/share/thumbnailers/quillmoor.thumbnailer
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
  check_art_kinds "$root/usr/share" "$root/usr/bin"
}

# An ANSI file, an XBin and a .bin with SAUCE, to ask the desktop about.
art_files() {
  mkdir -p "$work/art"
  printf '\033[1;36mquillmoor\033[0m\r\n' >"$work/art/piece.ans"
  printf 'XBIN\032\001\000\001\000\020\000AA' >"$work/art/piece.xb"
  { printf 'A\037%.0s' $(seq 80); printf '\032SAUCE00%121s' ''; } >"$work/art/piece.bin"
}

# check_art_kinds SHARE BIN: the MIME database SHARE/mime/packages makes (with the system's)
# names the art files' kinds as the desktop entry and the thumbnailer list them, and the
# thumbnailer's command, run as a file manager runs it, writes a thumbnail no larger than asked.
check_art_kinds() {
  local share=$1 bin=$2
  art_files
  rm -rf "$work/xdg" && mkdir -p "$work/xdg/mime/packages"
  cp /usr/share/mime/packages/*.xml "$share/mime/packages/quillmoor.xml" "$work/xdg/mime/packages/"
  # (It says that the folder is not one the desktop searches, which here it need not be.)
  update-mime-database "$work/xdg/mime" >"$work/mime.log" 2>&1 ||
    fail "update-mime-database on quillmoor.xml: $(cat "$work/mime.log")"
  local listed
  listed=$(sed -n 's/^MimeType=//p' "$share/applications/quillmoor.desktop")
  for f in piece.ans:text/x-ansi piece.xb:image/x-xbin piece.bin:image/x-binary-text; do
    local kind
    kind=$(XDG_DATA_DIRS="$work/xdg" XDG_DATA_HOME="$work/none" xdg-mime query filetype "$work/art/${f%%:*}")
    [ "$kind" = "${f#*:}" ] || fail "xdg-mime says ${f%%:*} is '$kind', not ${f#*:}"
    case ";$listed" in *";${f#*:};"*) ;; *) fail "the desktop entry does not open ${f#*:}" ;; esac
  done
  local exec
  exec=$(sed -n 's/^Exec=//p' "$share/thumbnailers/quillmoor.thumbnailer")
  exec=${exec//%s/128}
  exec=${exec//%i/$work/art/piece.ans}
  exec=${exec//%o/$work/thumb.png}
  rm -f "$work/thumb.png"
  PATH="$bin:$PATH" sh -c "$exec" || fail "the thumbnailer's command: $exec"
  file -b "$work/thumb.png" | grep -Eq '^PNG image data, 128 x [0-9]+,' ||
    fail "the thumbnailer wrote $(file -b "$work/thumb.png")"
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
  # The package's trigger has put the art files' kinds into the system's MIME database.
  [ "$(XDG_DATA_HOME="$work/none" xdg-mime query filetype "$work/art/piece.ans")" = text/x-ansi ] ||
    fail "installed: xdg-mime does not know .ans"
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
