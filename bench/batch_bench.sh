#!/usr/bin/env bash
# Times vapomir-batch over a generated file of daily Penman Monteith rows and
# prints rows per second (reading, calculating and writing CSV, one core).
# Usage: batch_bench.sh GENERATOR TOOL [ROWS]
set -euo pipefail
gen=$1 tool=$2 rows=${3:-1000000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$gen" "$rows" > "$dir/in.csv"
# A first run warms the page cache; the second is the one timed.
"$tool" --latitude 40 --altitude 200 "$dir/in.csv" > "$dir/out.csv"
start=$(date +%s.%N)
"$tool" --latitude 40 --altitude 200 "$dir/in.csv" > "$dir/out.csv"
end=$(date +%s.%N)
out_rows=$(($(wc -l < "$dir/out.csv") - 1))
completed=$(grep -c ',completed,' "$dir/out.csv" || true)
awk -v n="$rows" -v s="$start" -v e="$end" -v o="$out_rows" -v c="$completed" 'BEGIN {
    t = e - s
    printf "%d rows (%d written, %d completed) in %.3f s: %.0f rows/s\n", n, o, c, t, n / t
}'
