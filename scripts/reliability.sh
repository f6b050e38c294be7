#!/usr/bin/env bash
# The long versions of the reliability checks: 1,000 crash trials (AWARIE),
# the register with a station frozen at every write step, before its check
# and right after it, FREEZE_TRIALS times each, locally and on the real
# share, 12 random stops of a station's network client while two stations
# issue bills (UDZIAL_PRZESTOJE; each run prints its seed, UDZIAL_ZIARNO
# repeats one), whole reads while the other station deletes, 4 rounds
# of 20 s (1,000 reads or more, UDZIAL_ODCZYTY_RUNDY), the bill window
# explored with random keys, clicks and typing (RACH_KROKI steps, 100,000 by
# default, in 5 runs of their own seeds; RACH_ZIARNO repeats one), and every
# fuzz target for ten minutes (FUZZ_SECONDS). Prints the figures.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/configure.sh normal -DRACHUNEK_UNIT_TESTS=ON
cmake --build --preset normal --parallel "$(nproc)"
scripts/configure.sh sanitize
cmake --build --preset sanitize --parallel "$(nproc)"

# Without the sanitizers, so that the helper is killed in the middle of its
# work rather than while it starts.
AWARIE=${AWARIE:-1000} build/tests/share/tst_stacje --gtest_filter='AwarieTest.*' | grep -E 'kills|PASSED|FAILED'

FREEZE_TRIALS=${FREEZE_TRIALS:-5} UDZIAL_PRZESTOJE=${UDZIAL_PRZESTOJE:-12} UDZIAL_ODCZYTY_RUNDY=${UDZIAL_ODCZYTY_RUNDY:-4} \
  ctest --test-dir build -R 'FrozenHolder|RandomNetworkStalls|DeleteWhileTheOtherStationReads|udzial_' -V 2>&1 |
  grep -E 'matrix|random network|reads on station|tests passed|Failed' || true

for run in 1 2 3 4 5; do
  QT_QPA_PLATFORM=offscreen RACH_KROKI=$(( ${RACH_KROKI:-100000} / 5 )) \
    build/tests/rachunek/tst_rachunek_okna --gtest_filter='Zwiedzanie.*' | grep -E 'exploration|seed|PASSED|FAILED'
done

seconds=${FUZZ_SECONDS:-600}
export ASAN_OPTIONS=detect_leaks=0
for target in build-san/tests/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  found="build-san/tests/fuzz/korpus_${name#fuzz_}"
  mkdir -p "$found"
  echo "== $name, $seconds s"
  "$target" -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=1 \
    "$found" "tests/fuzz/korpus/${name#fuzz_}" 2>&1 | grep -E '^(stat::number_of_executed_units|stat::new_units_added|==[0-9]+==ERROR|SUMMARY)' || true
done
