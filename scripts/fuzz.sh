#!/usr/bin/env bash
# Builds the statement adapter's fuzz target with clang (libFuzzer, AddressSanitizer, UBSan on the
# engine library too) in build-fuzz/, seeds it with every statement text the program and its
# procedure files send, and runs it on one core.
#   scripts/fuzz.sh [seconds]      (default 600)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"

if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev >/dev/null
fi

build="$root/build-fuzz"
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBILLING_FUZZ=ON >/dev/null
fi
cmake --build "$build" --parallel 3 --target fuzz_tsql_translate

corpus="$build/corpus"
mkdir -p "$corpus"
python3 "$root/scripts/fuzz_seeds.py" "$root" "$corpus"
cp "$root"/fuzz/seeds/* "$corpus"/

cd "$build"
exec ./fuzz/fuzz_tsql_translate "$corpus" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
