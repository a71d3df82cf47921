#!/usr/bin/env bash
# The batch tool gives the same bytes on a processor without AVX as on this one: every
# method, daily and monthly, over a generated file of a few thousand records, run here
# and under an emulated Nehalem (SSE4.2, no AVX) processor.
#   run_on_older_processor.sh TOOL QEMU_X86_64
set -uo pipefail
tool=$1 qemu=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Records of random stations and days (a fixed Park-Miller sequence, exact in awk's
# doubles), some cells left empty so that every choice of humidity and radiation is taken.
awk -v rows=3000 'BEGIN {
    seed = 20231;
    print "date,latitude,altitude,tmax,tmin,rh,tdew,rhmax,rhmin,sunshine,radiation,wind";
    for (i = 0; i < rows; i++) {
        day = 1 + int(u() * 28); month = 1 + int(u() * 12); year = 1990 + int(u() * 30);
        tmin = -10 + u() * 30; tmax = tmin + 1 + u() * 18;
        tdew = tmin - u() * 6; rhmin = 15 + u() * 50; rhmax = rhmin + u() * (100 - rhmin);
        printf "%04d-%02d-%02d,%.2f,%d,%.1f,%.1f,%s,%s,%s,%s,%s,%s,%s\n", year, month, day,
            u() * 57.9, int(u() * 3000), tmax, tmin,
            maybe(sprintf("%.0f", (rhmin + rhmax) / 2)), maybe(sprintf("%.1f", tdew)),
            maybe(sprintf("%.0f", rhmax)), maybe(sprintf("%.0f", rhmin)),
            maybe(sprintf("%.1f", u() * 9)), maybe(sprintf("%.2f", 2 + u() * 25)),
            maybe(sprintf("%.0f", 20 + u() * 500));
    }
}
function u() { seed = (seed * 16807) % 2147483647; return seed / 2147483647 }
function maybe(text) { return u() < 0.15 ? "" : text }' > "$work/records.csv"

failed=0
run() {
    local name=$1; shift
    "$tool" "$@" "$work/records.csv" > "$work/$name.native" 2>&1
    "$qemu" -cpu Nehalem "$tool" "$@" "$work/records.csv" > "$work/$name.emulated" 2>&1
    if ! cmp -s "$work/$name.native" "$work/$name.emulated"; then
        echo "differs under emulation: $*"
        diff "$work/$name.native" "$work/$name.emulated" | head -n 20
        failed=1
    fi
    # Each method that calculates this mode must complete many rows, or the comparison
    # would prove little.
    local few
    few=$(awk -F, -v mode="$name" 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
        $col["status"] == "completed" { done[$col["method"]]++ }
        { seen[$col["method"]] = 1 }
        END { for (m in seen) if (done[m] < 100 && !(mode == "monthly" && m ~ /^asce/)) print m }' \
        "$work/$name.native")
    if [ -n "$few" ]; then
        echo "too few rows completed by: $few ($*)"
        failed=1
    fi
}
run daily --method all --details
run radiation --method all --solarimeter --wind-height 10
run monthly --method all --mode monthly
exit $failed
