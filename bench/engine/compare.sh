#!/bin/bash
# Times our engine's workload natively (bench preset) and as the Windows program under
# Wine (release preset): the same source, both optimised, run alternately BENCH_RUNS times
# (default 3); prints the median seconds of each phase and the ratio Wine/native.
# Usage: bash bench/engine/compare.sh [records (default 1000000)] [cache pages (0: default)]
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
records=${1:-1000000}
cache=${2:-0}
runs=${BENCH_RUNS:-3}
jobs=${TESSORY_JOBS:-3}
cd "$root"
log=$(mktemp)
build() {
  { cmake --preset "$1" && cmake --build "build/$1" --target engine_bench_alone -j "$jobs"; } \
    >"$log" 2>&1 || { echo "compare: the $1 build failed:"; tail -n 40 "$log"; exit 1; }
}
build bench
build release
rm -f "$log"
native=$root/build/bench/bin/engine_bench_alone
windows=$root/build/release/bin/engine_bench_alone.exe
export TESSORY_BUILD_DIR=$root/build/release
work=$(mktemp -d "${TMPDIR:-/tmp}/engine-compare.XXXXXX")
cd "$work"
# The first start makes the Wine prefix and the wineserver; neither is timed.
"$root/cmake/wine-run.sh" "$windows" 1000 >/dev/null || { echo "compare: Wine could not run $windows"; exit 1; }
for i in $(seq "$runs"); do
  "$native" "$records" "$cache" >"native.$i" || { echo "compare: the native run failed"; exit 1; }
  "$root/cmake/wine-run.sh" "$windows" "$records" "$cache" | tr -d '\r' >"wine.$i" ||
    { echo "compare: the Wine run failed"; cat "wine.$i"; exit 1; }
done
echo "$records records, median of $runs runs each (seconds)"
printf '%-24s %10s %10s %12s\n' phase native Wine Wine/native
median() {  # median of the phase named $1 over the files $2...
  local phase=$1; shift
  awk -F'\t' -v p="$phase" '$1 == p { print $2 }' "$@" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
cut -f1 native.1 | while read -r phase; do
  n=$(median "$phase" native.*)
  w=$(median "$phase" wine.*)
  awk -v p="$phase" -v n="$n" -v w="$w" \
    'BEGIN { printf "%-24s %10.3f %10.3f %12.2f\n", p, n, w, (n > 0) ? w / n : 0 }'
done
cd "$root" && rm -rf "$work"
