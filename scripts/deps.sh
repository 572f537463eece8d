#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need; does nothing
# when they are all there.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-svg-dev libqt6svg6
  libjpeg62-turbo-dev libemf2svg-dev libespeak-ng-dev espeak-ng-data libcanberra-dev sound-theme-freedesktop
  libwmf-dev fonts-urw-base35  # libwmf opens its font map when it starts, or refuses to start
  fonts-dejavu-core fonts-liberation2 shared-mime-info
  desktop-file-utils  # the test of the installed desktop entry
  libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev  # collation keys of the task list's sort (and the string tree benchmark's)
  libcups2-dev  # paper bins and spooling of the report engine's printers
  zlib1g-dev  # the report tests deflate the PNG pictures they craft
  # The desktop tests: the real program on an X display with a window manager and a tray
  # host, driven by xdotool; poppler reads back what it printed.
  xvfb openbox trayer xdotool wmctrl x11-utils qt6-qpa-plugins poppler-utils
)
if [ "${1:-}" = "--ci" ]; then
  packages+=(clang libclang-rt-14-dev)
fi
# The real print path of the tests: a print server with a queue that writes PDF files,
# and poppler's tools to read them back.
if [ "${1:-}" = "--print" ]; then
  packages+=(cups printer-driver-cups-pdf)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# VELMORA_DEPS_ALWAYS=1 runs the package manager over the whole list even when nothing is
# missing (the test of the lock wait needs it to reach the lock).
if [ ${#missing[@]} -gt 0 ] || [ -n "${VELMORA_DEPS_ALWAYS:-}" ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # Another package install holding dpkg's lock is waited for, not taken as a failure.
  lock_wait=(-o DPkg::Lock::Timeout=1800)
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo apt-get "${lock_wait[@]}" update -qq
  else
    missing=("${packages[@]}")
  fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
