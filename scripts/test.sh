#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once as built for
# use (then builds and checks the Debian package), once more with clang's
# AddressSanitizer and UndefinedBehaviorSanitizer, which also runs each fuzz
# target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

# The shared-folder tests skip only where no network share can be set up
# here; such a run has not shown the data folder safe where offices keep it.
say_if_share_missing() {
  local reason=$1/tests/share/udzial/niedostepny
  if [ -f "$reason" ]; then
    echo "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!" >&2
    echo "!!! The tests on a real Samba share were SKIPPED in $1: $(cat "$reason")" >&2
    echo "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!" >&2
  fi
}

scripts/install-deps.sh
cmake --preset normal
cmake --build --preset normal --parallel "$(nproc)"
ctest --preset normal --parallel "$(nproc)"
say_if_share_missing build
scripts/package.sh

cmake --preset sanitize
cmake --build --preset sanitize --parallel "$(nproc)"
ctest --preset sanitize --parallel "$(nproc)"
say_if_share_missing build-san
