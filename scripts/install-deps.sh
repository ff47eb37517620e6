#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Only what is missing is installed, so a second run costs nothing.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config
  # the Debian package (cpack -G DEB works out its dependencies with these)
  dpkg-dev file
  # window system, drawing and text
  libxcb1-dev libxcb-shape0-dev libxcb-randr0-dev libxcb-shm0-dev
  libxcb-ewmh-dev libxcb-icccm4-dev libxcb-xfixes0-dev
  libxcb-screensaver0-dev libxcb-dpms0-dev
  libpango1.0-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
  # Wayland: the client library, its protocol compiler and xdg-shell, keys
  libwayland-dev wayland-protocols libxkbcommon-dev
  # cairo: the yardstick that tests and benchmarks hold our drawing against
  libcairo2-dev
)
# The Windows cross build: the compiler, GoogleTest's sources for its tests,
# wixl for its installer, and Wine with the fonts Windows programs expect to
# run them.
windows=(g++-mingw-w64-x86-64-posix googletest wixl wine64 wine fonts-wine)
if [[ "${1:-}" == "--windows" ]]; then
  packages=(cmake ninja-build "${windows[@]}")
fi
if [[ "${1:-}" == "--test" ]]; then
  packages+=("${windows[@]}")
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-dev
    xvfb openbox picom xdotool x11-utils x11-apps x11-xserver-utils imagemagick
    libxcb-damage0-dev xserver-xorg-core xserver-xorg-video-dummy
    locales stress-ng hsetroot inotify-tools util-linux
    # an X settings manager that publishes the desktop's wish for still animations
    xsettingsd
    desktop-file-utils groff-base
    # the Wayland real-window tests: a headless compositor and its screenshots,
    # and jq to read what sway says of its outputs; KWin, headless in a D-Bus
    # session of its own, for a compositor that tells fractional scales
    sway grim wayland-utils xwayland wtype jq kwin-wayland dbus-daemon
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Number formatting is tested under a locale whose decimal separator is a comma.
if [[ "${1:-}" == "--test" ]] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
