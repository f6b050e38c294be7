#!/usr/bin/env bash
# Builds the Debian package from the build in build/ and checks that it holds
# the four programs, the desktop entries and icons of the windows.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset normal
cmake --build --preset normal --parallel "$(nproc)" --target rachunek ustawnik kartoteka rachunki
(cd build && cpack -G DEB >/dev/null)

deb=$(ls build/rachunek_*.deb)
contents=$(dpkg -c "$deb")
for file in ./usr/bin/rachunek ./usr/bin/ustawnik ./usr/bin/kartoteka ./usr/bin/rachunki \
    ./usr/share/applications/rachunek.desktop ./usr/share/applications/ustawnik.desktop \
    ./usr/share/applications/kartoteka.desktop \
    ./usr/share/icons/hicolor/64x64/apps/rachunek.png ./usr/share/icons/hicolor/64x64/apps/ustawnik.png \
    ./usr/share/icons/hicolor/scalable/apps/kartoteka.svg; do
  if ! grep -q " $file\$" <<<"$contents"; then
    echo "package.sh: $file is missing from $deb" >&2
    exit 1
  fi
done
echo "$deb:"
dpkg -I "$deb" | grep -E '^ (Package|Version|Depends):'
grep -E '/usr/(bin|share/applications)/.' <<<"$contents"
