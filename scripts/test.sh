#!/usr/bin/env bash
# Sets up, builds and runs every test in parallel: offscreen, or on the display QT_QPA_PLATFORM
# names (QT_QPA_PLATFORM=xcb xvfb-run -a scripts/test.sh runs them on a virtual X display).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
cd "$root/build"
ctest --parallel "$(nproc)" --output-on-failure "$@"
