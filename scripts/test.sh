#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once as built for
# use, with the tests on a real Samba share (then builds and checks the Debian
# package, and runs the unpacked package as an ordinary user), once more with clang's AddressSanitizer and
# UndefinedBehaviorSanitizer, which also runs each fuzz target for a few
# seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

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

jobs=$(nproc)
background=()
trap 'kill "${background[@]}" 2>/dev/null || true' EXIT

scripts/install-deps.sh
configure_log=$(mktemp)
scripts/configure.sh sanitize >"$configure_log" 2>&1 &
configure_sanitize=$!
scripts/configure.sh normal
status=0
wait "$configure_sanitize" || status=$?
cat "$configure_log"
rm -f "$configure_log"
[ "$status" -eq 0 ] || exit "$status"

# The sanitizer build takes what the build for use and its tests leave of
# the processors: it is made beside them at a lower priority.
sanitize_log=build-san/build.log
nice -n 10 cmake --build --preset sanitize --parallel "$jobs" >"$sanitize_log" 2>&1 &
sanitize_build=$!
background+=("$sanitize_build")

cmake --build --preset normal --parallel "$jobs"

# Each run starts with no workstation state (journals, kept versions) left
# by an earlier one.
rm -rf build/tests/stan build-san/tests/stan

# The tests on the share spend their time waiting for the network share and
# for each other, one after another: they run beside everything that follows.
share_log=build/tests/share/udzial.log
ctest --preset normal --label-regex share >"$share_log" 2>&1 &
share=$!
background+=("$share")

# The other tests mostly wait too: on locks going stale, on the helpers.
ctest --preset normal --label-exclude share --parallel "$(( 2 * jobs ))"
nice -n 10 scripts/package.sh
# What a new office installs: the package unpacked, run as an ordinary user.
tests/pakiet/sprawdz_zainstalowany.sh build/rachunek_*_amd64.deb

if ! wait "$sanitize_build"; then
  cat "$sanitize_log"
  exit 1
fi
ctest --preset sanitize --parallel "$(( 3 * jobs ))"

wait "$share" || status=$?
trap - EXIT
cat "$share_log"
say_if_share_missing
exit "$status"
