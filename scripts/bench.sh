#!/usr/bin/env bash
# Builds and runs every benchmark; each prints its figure next to its goal.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/configure.sh normal -DRACHUNEK_BENCH=ON
cmake --build --preset normal --parallel "$(nproc)"
status=0
for bench in build/bench/bench_*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  "$bench" || status=1
done
exit $status
