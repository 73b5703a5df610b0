#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing quillmoor need, skipping the
# ones already there. Uses sudo when not run as root.
set -euo pipefail

packages=(
  # build
  g++ cmake make pkgconf zlib1g-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev clang-format
  # the art pipeline: the VGA console font, and the reference renderer the converter is checked by
  console-data ansilove libspng-dev
  # the window front end and its tests under a virtual X server
  libsdl2-dev libx11-dev xvfb xauth xdotool x11-utils imagemagick python3
  # the terminal front end: terminfo (libtinfo); its tests, and the terminfo entries they use
  # (xterm-16color and others beyond ncurses-base's)
  libncurses-dev tmux ncurses-term
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo -E apt-get install -y -qq --no-install-recommends "${missing[@]}"
