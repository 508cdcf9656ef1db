#!/usr/bin/env bash
# Runs the built tests on virtual X displays with a window manager, as on a clerk's screen: each of
# JOBS shards (3 unless set) gets its own Xvfb display at 1366x768 with openbox managing its
# windows, and runs every JOBS-th test one after another, so no two tests fight over the active
# window. Extra arguments go to ctest (-R scenarios, say). Needs xvfb, xauth and openbox (and
# xdotool for the keys typed through the X server; without it that test is skipped).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ "${1:-}" = "--shard" ]; then
  # Inside one display: the window manager first, then this shard's tests.
  shard="$2" jobs="$3"
  shift 3
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  trap 'kill "$wm" 2>/dev/null || true' EXIT
  sleep 1
  cd "$root/build"
  # The displays share the build's statement record: its clearing and check (the offscreen run's) are left out.
  QT_QPA_PLATFORM=xcb ctest -I "$shard,,$jobs" --fixture-exclude-any statement_record --output-on-failure "$@"
  exit
fi

for tool in xvfb-run openbox; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install xvfb xauth openbox)" >&2; exit 1; }
done
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
jobs="${JOBS:-3}"
# The test lists of executables newer than their lists are written again as ctest reads them: once
# here, before the displays' ctest runs would each write (and read) them at the same time.
(cd "$root/build" && QT_QPA_PLATFORM=offscreen ctest -N >/dev/null)
logs="$(mktemp -d)"
pids=()
for shard in $(seq 1 "$jobs"); do
  xvfb-run -a -s "-screen 0 1366x768x24" "$0" --shard "$shard" "$jobs" "$@" >"$logs/$shard.log" 2>&1 &
  pids+=($!)
  sleep 2  # each xvfb-run finds its free display before the next looks
done
status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    status=1
    echo "== display $((i + 1)): failures" >&2
    grep -E "Failed|\*\*\*|Timeout|Not Run" "$logs/$((i + 1)).log" >&2 || true
    grep -E -A6 ": Failure$" "$logs/$((i + 1)).log" | head -60 >&2 || true
  fi
  grep -E "tests passed|Total Test time" "$logs/$((i + 1)).log" || true
done
echo "logs in $logs"
exit "$status"
