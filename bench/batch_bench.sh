#!/usr/bin/env bash
# Times vapomir-batch over a generated file of daily Penman Monteith rows and
# prints rows per second, reading, calculating and writing CSV on one core.
# Rows per CPU second are printed beside the wall-clock figure, since other work
# on the machine slows the wall clock but not the CPU time the tool uses.
# Usage: batch_bench.sh GENERATOR TOOL [ROWS [TOOL OPTIONS...]]
# (such as --method fao56 to time a standard method on the same rows).
set -euo pipefail
gen=$1 tool=$2 rows=${3:-1000000}
shift $(( $# < 3 ? $# : 3 ))
extra=("$@")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$gen" "$rows" > "$dir/in.csv"
run() { "$tool" --latitude 40 --altitude 200 ${extra[@]+"${extra[@]}"} "$dir/in.csv" > "$dir/out.csv"; }
run # warms the page cache
best_wall= best_cpu=
for _ in 1 2 3; do
    TIMEFORMAT='%R %U %S'
    times=$( { time run; } 2>&1 )
    read -r wall user sys <<< "$times"
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')
    best_wall=$(awk -v a="$wall" -v b="${best_wall:-$wall}" 'BEGIN { print (a < b ? a : b) }')
    best_cpu=$(awk -v a="$cpu" -v b="${best_cpu:-$cpu}" 'BEGIN { print (a < b ? a : b) }')
done
completed=$(grep -c ',completed,' "$dir/out.csv" || true)
awk -v n="$rows" -v w="$best_wall" -v c="$best_cpu" -v done="$completed" 'BEGIN {
    printf "%d rows, %d completed; best of 3: %.3f s wall, %.3f s CPU\n", n, done, w, c
    printf "%.0f rows/s (wall clock), %.0f rows per CPU second\n", n / w, n / c
}'
