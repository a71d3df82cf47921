#!/usr/bin/env bash
# vapomir-batch per row: a station's hours (--timestep hourly) against daily records,
# both with the fao56 method, run in turn so that the machine's load falls on both
# alike. Prints each pair's rows per CPU second and the hourly/daily ratio, then the
# range of the ratios.
# Usage: batch_hourly_bench.sh GENERATOR TOOL [ROWS [PAIRS]]
set -euo pipefail
gen=$1 tool=$2 rows=${3:-1000000} pairs=${4:-5}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$gen" "$rows" > "$dir/daily.csv"
"$gen" "$rows" hourly > "$dir/hourly.csv"
daily() { "$tool" --method fao56 --latitude 40 --altitude 200 "$dir/daily.csv" > "$dir/daily.out" 2> /dev/null; }
hourly() {
    "$tool" --timestep hourly --method fao56 --latitude 40 --longitude -3.7 --altitude 200 --utc-offset 0 \
        --wind-unit m/s "$dir/hourly.csv" > "$dir/hourly.out" 2> /dev/null
}
cpu_seconds() { # of the command given, user + system
    local TIMEFORMAT='%U %S' times
    times=$( { time "$@"; } 2>&1 )
    awk '{ print $1 + $2 }' <<< "$times"
}
daily && hourly # warms the page cache
echo "$(grep -c ',completed,' "$dir/daily.out") of $rows daily and $(grep -c ',completed,' "$dir/hourly.out") of $rows hourly rows completed"
ratios=()
for ((i = 1; i <= pairs; ++i)); do
    d=$(cpu_seconds daily) h=$(cpu_seconds hourly)
    ratio=$(awk -v d="$d" -v h="$h" 'BEGIN { printf "%.2f", d / h }')
    ratios+=("$ratio")
    awk -v n="$rows" -v d="$d" -v h="$h" -v r="$ratio" -v i="$i" 'BEGIN {
        printf "pair %d: daily %.0f rows per CPU second, hourly %.0f; hourly/daily %sx\n", i, n / d, n / h, r }'
done
printf '%s\n' "${ratios[@]}" | sort -n | awk 'NR == 1 { low = $1 } { high = $1 } END {
    printf "hourly rows per CPU second against daily: %sx to %sx over the pairs\n", low, high }'
