#!/usr/bin/env bash
# Installs what is missing, builds, prepares the demo data folder (once) and
# starts the bill module on it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/configure.sh dev
cmake --build --preset dev --parallel "$(nproc)" --target rachunek ustawnik demo_dane
build-dev/tools/demo_dane demo
exec build-dev/rachunek/okno/rachunek demo
