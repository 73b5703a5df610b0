#!/usr/bin/env bash
# Installs the Debian 12 packages of the named groups, skipping the ones already there; with no
# group named, all of them. As root it runs apt-get itself, otherwise through sudo; a user with
# neither gets one line naming what to install.
#
#   scripts/install-deps.sh run test     # what `make test` asks for
#
# To add a package, put it in the group of the make target that needs it. A new group is one more
# array below, named in `groups` and passed by its make target.
set -euo pipefail

groups=(run test package web bench)

# Building and running the viewer (`make run`, `make install`): the compiler and build tools, the
# libraries the binaries link, the console font built into them, scdoc for the man pages.
group_run=(
  g++ cmake make pkgconf scdoc
  zlib1g-dev libspng-dev console-data libsdl2-dev libx11-dev libxcb1-dev libxcb-shm0-dev
  libncurses-dev libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libarchive-dev
)
# The tests and benchmarks (`make test`, `make sanitize`): GoogleTest, Benchmark, clang-format,
# ansilove as the converter's reference (and the whole-image benchmark's anchor, whose peak memory
# GNU time reports), and what drives the window under a virtual X server and the terminal in tmux.
group_test=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev clang-format
  ansilove time
  xvfb xauth xdotool x11-utils imagemagick python3
  tmux
  # terminfo entries beyond ncurses-base's that the terminal tests look up: xterm-16color and more
  ncurses-term
)
# Making and checking the Debian package (`make deb`, scripts/check-install.sh): dpkg-shlibdeps and
# file for the computed dependencies, the checkers of man pages, desktop entry and metainfo, the
# hicolor icon theme the icon is installed into, and the shared MIME database with xdg-mime and
# the query it makes outside a desktop (mimetype) for the art files' kinds.
group_package=(dpkg-dev file fakeroot lintian man-db desktop-file-utils appstream hicolor-icon-theme
  shared-mime-info xdg-utils libfile-mimeinfo-perl)
# The browser build (`make web`) and its tests in headless Chromium. The page's zip reader comes
# from npm (npm_web below): Debian's npm is added where no Node.js of another origin brought its
# own.
group_web=(emscripten node-acorn chromium chromium-driver python3-selenium)
npm_web=(fflate@0.8.2)
# Where npm packages go: build/npm in this tree, which the web build reads them from.
npm_dir=${QUILLMOOR_NPM_DIR:-$(cd "$(dirname "$0")/.." && pwd)/build/npm}
# The window benchmark's anchor (bench/window_timing.py): a DOS emulator running two small .COM
# programs built with nasm. Nothing else needs them.
group_bench=(dosbox nasm)

wanted=("$@")
[ ${#wanted[@]} -eq 0 ] && wanted=("${groups[@]}")

# The npm packages a group needs that are not in npm_dir at their version.
npm_missing=()
for group in "${wanted[@]}"; do
  [ "$group" = web ] || continue
  for p in "${npm_web[@]}"; do
    json=$npm_dir/node_modules/${p%@*}/package.json
    grep -qs "\"version\": \"${p##*@}\"" "$json" || npm_missing+=("$p")
  done
done

packages=()
for group in "${wanted[@]}"; do
  # Compared word for word: a name with a space in it ('run test') is no group, not two.
  known=false
  for g in "${groups[@]}"; do [ "$g" = "$group" ] && known=true; done
  if ! $known; then
    echo "install-deps.sh: no group '$group' (groups: ${groups[*]})" >&2
    exit 2
  fi
  list="group_${group}[@]"
  packages+=("${!list}")
done
[ ${#npm_missing[@]} -gt 0 ] && ! command -v npm >/dev/null && packages+=(npm)

# npm's packages, after apt's: as the user, into this tree.
install_npm() {
  [ ${#npm_missing[@]} -eq 0 ] && return 0
  echo "Installing from npm: ${npm_missing[*]}"
  npm install --prefix "$npm_dir" --no-save --no-package-lock --no-audit --no-fund --silent \
    "${npm_missing[@]}"
}

missing=()
for p in "${packages[@]}"; do
  case " ${missing[*]} " in *" $p "*) continue ;; esac
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  install_npm
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing Debian packages; as root, run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
# sudo resets the environment, so the setting travels on the command line through env.
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
"${apt[@]}" update -qq
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
install_npm
