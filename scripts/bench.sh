#!/usr/bin/env bash
# Builds the benchmarks and runs them; each prints its figures next to their
# goals and ends non-zero when a median misses one. A name runs that one
# benchmark, the rest of the line being its arguments (sizes, measurements):
#   scripts/bench.sh                               every benchmark
#   scripts/bench.sh narzedzie 1000000 lista       one command at one size
# RACHUNEK_BENCH_BUILD names the build folder (build); RACHUNEK_BENCH_DIR the
# folder the registers are written in, which must be on a disk, not in memory
# (a folder in the build folder); RACHUNEK_BENCH_PAIRS the pairs of runs per
# measurement (7, or more).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${RACHUNEK_BENCH_BUILD:-build}
scripts/install-deps.sh
if [ "$build" = build ]; then
  scripts/configure.sh normal -DRACHUNEK_BENCH=ON
else
  cmake --preset normal -B "$build" -DRACHUNEK_BENCH=ON
fi
nice cmake --build "$build" --parallel "$(nproc)" --target benchmarks
export RACHUNEK_BENCH_DIR=${RACHUNEK_BENCH_DIR:-$PWD/$build/bench-data}
mkdir -p "$RACHUNEK_BENCH_DIR"

if [ $# -gt 0 ]; then
  name=$1
  shift
  exec "$build/bench/bench_$name" "$@"
fi
status=0
for bench in "$build"/bench/bench_*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  echo "== ${bench##*/}"
  "$bench" || status=1
done
exit $status
