#!/usr/bin/env bash
# Sets up (when needed) and builds everything with all cores.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
cmake --build "$root/build" --parallel "$(nproc)"
