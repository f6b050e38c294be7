#!/usr/bin/env bash
# Installs what is missing, builds, prepares the demo data folder (once) and
# starts the bill module on it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/configure.sh normal
cmake --build --preset normal --parallel "$(nproc)" --target rachunek ustawnik demo_dane
build/tools/demo_dane demo
exec build/rachunek/okno/rachunek demo
