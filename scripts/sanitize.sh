#!/usr/bin/env bash
# Builds the program and the billing-day scenarios with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-sanitize/ (apart from build/), then runs the scenarios (or the tests named) under them, offscreen unless
# QT_QPA_PLATFORM names another display. The first report of a fault ends the run with its stack.
#   scripts/sanitize.sh [ctest arguments]     (default: -L scenarios, the label the scenarios carry)
# A selection that holds no test fails the run. JOBS caps the build's and the run's parallel jobs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"

build="$root/build-sanitize"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBILLING_SANITIZE=ON >/dev/null
fi
# The scenarios alone need only their executable; another selection may name any test.
if [ $# -eq 0 ]; then
  cmake --build "$build" --parallel "${JOBS:-$(nproc)}" --target test_scenarios billing-db
else
  cmake --build "$build" --parallel "${JOBS:-$(nproc)}"
fi

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
# Leaks are not faults of a run that ends (Qt and fontconfig keep their caches to the end).
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build"
if [ $# -eq 0 ]; then
  set -- -L scenarios
fi
# The check of the recorded statement texts belongs to the ordinary run (scripts/test.sh), which
# builds what it needs; here it is left out.
ctest --parallel "${JOBS:-$(nproc)}" --no-tests=error --fixture-exclude-any statement_record --output-on-failure --timeout 1800 "$@"
