#!/usr/bin/env bash
# Sets up, builds and runs every test in parallel: offscreen, or on the display QT_QPA_PLATFORM
# names (QT_QPA_PLATFORM=xcb xvfb-run -a scripts/test.sh runs them on a virtual X display).
# Offscreen, the tests that type into windows (label "display") then run once more on virtual
# displays with a window manager (scripts/test-x11.sh), as on a clerk's screen; BILLING_TESTS_NO_X11=1
# leaves that out. Then every test executable runs whole, in one process and in shuffled order
# (scripts/test-whole.sh), so a test that passes only alone fails; BILLING_TESTS_NO_WHOLE=1 leaves that
# out. Extra arguments go to ctest, and then only the offscreen run is made.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
cd "$root/build"
status=0
ctest --parallel "$(nproc)" --output-on-failure "$@" || status=$?
if [ "$QT_QPA_PLATFORM" = offscreen ] && [ $# -eq 0 ] && [ -z "${BILLING_TESTS_NO_X11:-}" ]; then
  echo "== the window tests on virtual displays with a window manager"
  "$root/scripts/test-x11.sh" -L display || status=1
fi
if [ "$QT_QPA_PLATFORM" = offscreen ] && [ $# -eq 0 ] && [ -z "${BILLING_TESTS_NO_WHOLE:-}" ]; then
  echo "== every test executable whole, in shuffled order"
  "$root/scripts/test-whole.sh" || status=1
fi
exit "$status"
