#!/usr/bin/env bash
# Configures the build of a preset (dev, normal or sanitize). A build folder made
# by an older version with another generator, or the build for use made with
# gcc, is made afresh.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=$1
shift
folder=build
[ "$preset" = sanitize ] && folder=build-san
[ "$preset" = dev ] && folder=build-dev
if [ -f "$folder/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$folder/CMakeCache.txt"; then
  rm -rf "$folder"
fi
if [ "$preset" = normal ] && [ -f "$folder/CMakeCache.txt" ] \
  && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' "$folder/CMakeCache.txt"; then
  rm -rf "$folder"
fi
cmake --preset "$preset" "$@"
