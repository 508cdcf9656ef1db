#!/usr/bin/env bash
# Runs every test executable whole, in one process each and in shuffled order, several executables at
# once: a test that passes only alone (state left behind by another) fails here. A failed run names its
# random seed; `build/tests/<name> --gtest_shuffle --gtest_random_seed=N` repeats that order.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
logs="$(mktemp -d)"
export logs
run_one() {
  local exe="$1" name seed
  name="$(basename "$exe")"
  seed=$((RANDOM % 99999 + 1))
  if "$exe" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$logs/$name.log" 2>&1; then
    echo "passed: $name"
  else
    echo "FAILED: $name (--gtest_random_seed=$seed; log $logs/$name.log)"
    grep -E '^\[  FAILED  \]|Failure$|^.*: error' "$logs/$name.log" | head -40
    return 1
  fi
}
export -f run_one
find "$root/build/tests" -maxdepth 1 -type f -name 'test_*' -perm -u+x | sort \
  | xargs -d '\n' -P "$(nproc)" -I{} bash -c 'run_one "$1"' _ {}
