#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once as built for
# use, with the tests on a real Samba share (then builds and checks the Debian
# package), once more with clang's AddressSanitizer and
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

scripts/install-deps.sh
scripts/configure.sh normal
cmake --build --preset normal --parallel "$(nproc)"

# The tests on the share spend their time waiting for the network share and
# for each other, one after another: they run beside everything that follows,
# which is built at a lower priority so that they keep their pace.
share_log=build/tests/share/udzial.log
ctest --preset normal --label-regex share >"$share_log" 2>&1 &
share=$!
trap 'kill "$share" 2>/dev/null || true' EXIT

# The other tests mostly wait too: on locks going stale, on the helpers.
ctest --preset normal --label-exclude share --parallel "$(( 2 * $(nproc) ))"
nice -n 10 scripts/package.sh

nice -n 10 scripts/configure.sh sanitize
nice -n 10 cmake --build --preset sanitize --parallel "$(nproc)"
ctest --preset sanitize --parallel "$(( 2 * $(nproc) ))"

status=0
wait "$share" || status=$?
trap - EXIT
cat "$share_log"
say_if_share_missing
exit "$status"
