#!/usr/bin/env bash
# Installs what is missing, builds and runs every test once: the programs as
# built for use with the tests that meet them from outside (workstations
# working together on the local disk and on a real Samba share, the screen
# reader, the layers), then builds and checks the Debian package and runs the
# unpacked package as an ordinary user; and a second build with clang's
# AddressSanitizer and UndefinedBehaviorSanitizer, which runs the unit tests
# and each fuzz target for a few seconds and compiles the benchmarks.
#
# Every part says how long it took, in wall and processor time. Parts that
# run beside the others do so in process groups of their own; however the run
# ends, they are stopped with everything they started, the share is taken
# down, and on a failure the log of every such part that ran is printed.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
logs=$(mktemp -d)
started=$(date +%s.%N)
background=() # "name pid" of the parts running beside the others
ran=() # the names of every part run beside the others
summary=()

# The time a part took, as /usr/bin/time wrote it ("wall user system").
timed() {
  local name=$1 file=$2 wall user system
  # A command that failed has a line saying so before its times.
  read -r wall user system < <(tail -n 1 "$file" 2>/dev/null) || return 0
  summary+=("$(awk -v n="$name" -v w="$wall" -v u="$user" -v s="$system" \
    'BEGIN { printf "%-20s %7.1f s wall %7.1f s CPU", n, w, u + s }')")
}

# part NAME COMMAND...: a part in the foreground, timed.
part() {
  local name=$1
  shift
  echo "== $name" >&2
  /usr/bin/time -f '%e %U %S' -o "$logs/$name.time" "$@"
  timed "$name" "$logs/$name.time"
}

# beside NAME COMMAND...: a part in the background, in a process group of
# its own (job control on for the moment it starts), its output in its log.
# It stays in this session: a session of its own would be scheduled as a
# group of its own, and a lower priority would no longer yield to the parts
# in the foreground.
beside() {
  local name=$1
  shift
  echo "== $name (beside the others, log: $logs/$name.log)" >&2
  set -m
  /usr/bin/time -f '%e %U %S' -o "$logs/$name.time" "$@" >"$logs/$name.log" 2>&1 &
  background+=("$name $!")
  set +m
  ran+=("$name")
}

# waits for the part NAME run beside; its status. A part waited for is no
# longer running: its process group is never signalled after.
wait_for() {
  local entry status=0 rest=()
  for entry in "${background[@]}"; do
    if [ "${entry% *}" = "$1" ]; then
      wait "${entry#* }" || status=$?
      timed "$1" "$logs/$1.time"
    else
      rest+=("$entry")
    fi
  done
  background=("${rest[@]}")
  return "$status"
}

# The shared-folder tests skip only where no network share can be set up
# here; such a run has not shown the data folder safe where offices keep it.
say_if_share_missing() {
  local reason=build/tests/share/udzial/niedostepny
  if [ -f "$reason" ]; then
    echo "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!" >&2
    echo "!!! The tests on a real Samba share were SKIPPED: $(cat "$reason")" >&2
    echo "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!" >&2
  fi
}

finish() {
  local status=$? entry pid
  trap - EXIT INT TERM
  for entry in "${background[@]}"; do
    pid=${entry#* }
    if kill -0 "$pid" 2>/dev/null; then
      echo "== stopping ${entry% *} and everything it started" >&2
      kill -TERM -- "-$pid" 2>/dev/null || true
    fi
  done
  sleep 1
  for entry in "${background[@]}"; do
    kill -KILL -- "-${entry#* }" 2>/dev/null || true
  done
  [ -d build/tests/share ] && bash tests/share/udzial.sh stop "$PWD/build/tests/share/udzial"
  if [ "$status" -ne 0 ]; then
    for entry in "${ran[@]}"; do
      echo "======== log of $entry ========" >&2
      cat "$logs/$entry.log" >&2
    done
    echo "======== the run FAILED (status $status); the parts' logs are above and in $logs" >&2
  else
    rm -rf "$logs"
  fi
  summary+=("$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%-20s %7.1f s wall", "whole run", b - a }')")
  printf '%s\n' "== times" "${summary[@]}" >&2
  say_if_share_missing
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

# /usr/bin/time itself may be among what is missing.
scripts/install-deps.sh
beside configure-sanitize scripts/configure.sh sanitize
part configure-normal scripts/configure.sh normal
wait_for configure-sanitize

# The sanitizer build takes what the build for use and its tests leave of
# the processors: it is made beside them at a lower priority.
beside build-sanitize nice -n 10 cmake --build --preset sanitize --parallel "$jobs"
part build-normal cmake --build --preset normal --parallel "$jobs"

# Each run starts with no workstation state (journals, kept versions) left
# by an earlier one.
rm -rf build/tests/stan build-san/tests/stan

# The tests on the share spend their time waiting for the network share and
# for each other, one after another: they run beside everything that follows.
beside tests-share ctest --preset normal --label-regex share

# The other tests of the build for use mostly wait too: on locks going
# stale, on the helpers, on the windows.
part tests-normal ctest --preset normal --label-exclude share --parallel "$(( 2 * jobs ))"
part package nice -n 10 scripts/package.sh
# What a new office installs: the package unpacked, run as an ordinary user.
part installed-package tests/pakiet/sprawdz_zainstalowany.sh build/rachunek_*_amd64.deb

wait_for build-sanitize
part tests-sanitize ctest --preset sanitize --parallel "$(( 3 * jobs ))"

wait_for tests-share
cat "$logs/tests-share.log"
