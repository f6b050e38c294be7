#!/usr/bin/env bash
# Builds the Debian package from the build in build/ and checks that it holds
# the four programs, the desktop entries and icons of the windows.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/configure.sh normal
cmake --build --preset normal --parallel "$(nproc)" --target rachunek ustawnik kartoteka rachunki rachunki-druk pliki_pakietu
(cd build && cpack -G DEB >/dev/null)

deb=$(ls build/rachunek_*.deb)
contents=$(dpkg -c "$deb")
for file in ./usr/bin/rachunek ./usr/bin/ustawnik ./usr/bin/kartoteka ./usr/bin/rachunki ./usr/libexec/rachunek/rachunki-druk \
    ./usr/share/applications/rachunek.desktop ./usr/share/applications/ustawnik.desktop \
    ./usr/share/applications/kartoteka.desktop ./usr/share/applications/rejestr-rachunkow.desktop \
    ./usr/share/icons/hicolor/scalable/apps/rachunek.svg ./usr/share/icons/hicolor/64x64/apps/rachunek.png \
    ./usr/share/icons/hicolor/scalable/apps/ustawnik.svg ./usr/share/icons/hicolor/64x64/apps/ustawnik.png \
    ./usr/share/icons/hicolor/scalable/apps/kartoteka.svg ./usr/share/icons/hicolor/64x64/apps/kartoteka.png \
    ./usr/share/man/man1/rachunki.1.gz ./usr/share/doc/rachunek/copyright ./usr/share/doc/rachunek/changelog.gz \
    ./usr/share/bash-completion/completions/rachunki; do
  if ! grep -q " $file\$" <<<"$contents"; then
    echo "package.sh: $file is missing from $deb" >&2
    exit 1
  fi
done
# Byte-identical icons would show the programs alike in the menu.
if [ "$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/icons/hicolor/64x64/apps/rachunek.png | md5sum)" = \
     "$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/icons/hicolor/64x64/apps/ustawnik.png | md5sum)" ]; then
  echo "package.sh: the programs' icons are the same" >&2
  exit 1
fi
for entry in packaging/*.desktop; do
  said=$(desktop-file-validate "$entry")
  if [ -n "$said" ]; then
    echo "$said" >&2
    exit 1
  fi
done
# Any error or warning of Debian's package checker fails the package.
lintian --fail-on error,warning "$deb"
echo "$deb:"
dpkg -I "$deb" | grep -E '^ (Package|Version|Depends|Recommends):'
if [ "$(dpkg-deb -f "$deb" Recommends)" != "xdg-utils" ]; then
  echo "package.sh: the package recommends xdg-utils, which sending by e-mail needs" >&2
  exit 1
fi
grep -E '/usr/(bin|share/applications)/.' <<<"$contents"
