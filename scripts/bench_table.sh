#!/usr/bin/env bash
# The table of the scans and the save as the register grows, for a closing
# note or a comparison: every figure as median [least–most] of paired runs,
# the scans on a quiet machine and again with every processor kept busy, the
# save at a million bills against one. Sizes may be given (1000000 by
# default). Markdown on standard output, the benchmarks' own lines on
# standard error.
set -euo pipefail
cd "$(dirname "$0")/.."

sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000000)
{
  bash scripts/bench.sh narzedzie "${sizes[@]}" lista eksport podliczenie || true
  bash scripts/bench.sh narzedzie "${sizes[@]}" lista eksport podliczenie --zajety || true
  bash scripts/bench.sh zapis_staly "${sizes[@]}" || true
} | tee /dev/stderr | python3 scripts/bench_table.py
