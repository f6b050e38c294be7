#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those still missing,
# so a second run costs nothing. Root or sudo.
set -euo pipefail

# libqrencode draws the payment QR code of a bill, zbar-tools reads it back in
# the tests. libqt6svg6 draws the buttons' pictures and the icons, kept as SVG. lintian
# and desktop-file-utils check the package. samba, smbnetfs and
# fuse3 give the tests a real network share to run the shared data folder on.
# xvfb, dbus-daemon, at-spi2-core, python3-pyatspi with gir1.2-atspi-2.0 and
# xdotool let the tests read the windows as a screen reader does and type
# into them, without a screen. libxml2-utils checks the income record sent to
# the tax office against the Ministry's schema.
# The fonts are pinned so that windows and printed pages look the same on
# every machine.
packages=(
  time cmake ninja-build g++ clang libclang-rt-14-dev lld pkg-config dpkg-dev
  qt6-base-dev qt6-translations-l10n libqt6svg6 libarchive-dev zlib1g-dev
  libgtest-dev
  poppler-utils libqrencode-dev zbar-tools libxml2-utils
  lintian desktop-file-utils
  samba smbnetfs fuse3
  xvfb dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0 xdotool
  fonts-liberation2=2.1.5-1
  fonts-wine=8.0~repack-4
)

missing=()
for package in "${packages[@]}"; do
  name=${package%%=*}
  if ! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
