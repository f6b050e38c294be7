#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once as built for
# use (then builds and checks the Debian package), once more with clang's
# AddressSanitizer and UndefinedBehaviorSanitizer, which also runs each fuzz
# target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
scripts/package.sh

cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DRACHUNEK_SANITIZE=ON
cmake --build build-san --parallel "$(nproc)"
ctest --test-dir build-san --output-on-failure --parallel "$(nproc)"
