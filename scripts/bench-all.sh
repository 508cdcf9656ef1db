#!/usr/bin/env bash
# Runs every benchmark ROUNDS times in turn (all benchmarks once, then all again, ...), each under
# `nice` with interleaved repetitions, on one generated hospital, and prints the summary:
#   scripts/bench-all.sh HOSPITAL_FOLDER [ROUNDS] [OUT_FOLDER]
# HOSPITAL_FOLDER is made once by `build-bench/bin/billing-db generate FOLDER --patients 1000000`;
# it is copied for the run, so the benchmarks' own writes never reach it. The JSON of every run goes
# to OUT_FOLDER (default /tmp/bench-all-<time>); bench/summarize.py reads it again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source_folder="${1:?hospital folder}"
rounds="${2:-3}"
out="${3:-/tmp/bench-all-$(date -u +%Y%m%dT%H%M%S)}"
bench="$root/build-bench/bench"
mkdir -p "$out"
work="$out/hospital"
rm -rf "$work"
cp -r "$source_folder" "$work"
# The copy may be written: bench_finder also opens the stay with the most lines by keys.
export BENCH_FINDER_OPEN_STAY=most
export BENCH_FINDER_DB="$work" BENCH_CHARGEPOSTING_DB="$work" BENCH_STAYREPORTS_DB="$work" \
       BENCH_POLLS_DB="$work" BENCH_STATEMENTS_DB="$work" BENCH_PERIODREPORTS_DB="$work" BENCH_ALLOCATION_DB="$work" \
       BENCH_SHARES_DB="$work" BENCH_MENUREPORTS_DB="$work" BENCH_SAVECOST_DB="$work"
common=(--benchmark_enable_random_interleaving=true --benchmark_out_format=json)
run() {  # name round extra-arguments...
  local name="$1" round="$2"
  shift 2
  echo "$(date -u +%H:%M:%S) $name round $round, load $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$out/log"
  nice "$bench/$name" "${common[@]}" --benchmark_out="$out/$name.$round.json" "$@" >"$out/$name.$round.txt" 2>&1 \
    || echo "$name round $round FAILED: $(tail -n 2 "$out/$name.$round.txt" | tr "\n" " ")" | tee -a "$out/log"
}
for round in $(seq 1 "$rounds"); do
  run bench_adapter "$round" --benchmark_repetitions=5
  run bench_recordset "$round" --benchmark_repetitions=5
  run bench_finder "$round" --benchmark_repetitions=3
  run bench_allocation "$round" --benchmark_repetitions=3
  run bench_chargeposting "$round" --benchmark_repetitions=3
  run bench_savecost "$round"
  run bench_stayreports "$round" --benchmark_repetitions=3 --benchmark_min_time=0.2
  run bench_periodreports "$round" --benchmark_repetitions=3
  run bench_polls "$round" --benchmark_repetitions=3
  run bench_statements "$round" --benchmark_repetitions=3
  run bench_shares "$round"
  run bench_reports "$round" --benchmark_repetitions=3
  run bench_menureports "$round" --benchmark_filter='^(Month|Viewer)/'
  run bench_flexgrid "$round" --benchmark_repetitions=3
  # The generator's own figures: time, processor time and peak memory of a 1,000,000-patient folder.
  echo "$(date -u +%H:%M:%S) bench_datagen round $round, load $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$out/log"
  TMPDIR="$out" nice /usr/bin/time -f "peak %M KB, user %U s, system %S s" "$bench/bench_datagen" --benchmark_filter=/1000000 \
    --benchmark_out_format=json --benchmark_out="$out/bench_datagen.$round.json" >"$out/bench_datagen.$round.txt" 2>&1 \
    || echo "bench_datagen round $round FAILED" | tee -a "$out/log"
done
echo "$(date -u +%H:%M:%S) done, load $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$out/log"
rm -rf "$work"
python3 "$root/bench/summarize.py" "$out"
