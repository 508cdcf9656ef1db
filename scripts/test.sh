#!/usr/bin/env bash
# Sets up, builds and runs every test (offscreen, in parallel).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
cd "$root/build"
ctest --parallel "$(nproc)" --output-on-failure "$@"
