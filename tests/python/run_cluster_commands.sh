#!/usr/bin/env bash
# The cluster guide of docs/python.md as a user follows it, on this one machine:
#   run_cluster_commands.sh SOURCE_DIR
# `dask scheduler`, then `dask worker ADDRESS --nthreads 1`, then
# examples/python/eto_grid.py --scheduler ADDRESS, each started from the same folder
# (the workers open the grid by its path). The script must see the one worker and
# write its result. The scheduler listens on a free port of 127.0.0.1 only, without
# a dashboard, so that runs side by side do not meet.
set -uo pipefail
source=$1
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null; done
    wait
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; for log in "$work"/*.log; do echo "== $log"; tail -n 20 "$log"; done; exit 1; }
cd "$work" || exit 1

port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
address=tcp://127.0.0.1:$port
dask scheduler --host 127.0.0.1 --port "$port" --no-dashboard > scheduler.log 2>&1 &
pids+=($!)
dask worker "$address" --nthreads 1 --no-dashboard > worker.log 2>&1 &
pids+=($!)

# The example waits for no worker, so wait here until the scheduler has one.
for _ in $(seq 60); do
    grep -q 'Register worker' scheduler.log && break
    sleep 1
done
grep -q 'Register worker' scheduler.log || fail "no worker registered with the scheduler at $address"

out=$(/usr/bin/python3 "$source/examples/python/eto_grid.py" --scheduler "$address" --size 6 5 30 --chunk 3 \
      --output eto.nc 2>&1) || fail "eto_grid.py exited with $?: $out"
echo "$out"
grep -q "^cluster: 1 workers at $address\$" <<< "$out" || fail "eto_grid.py did not run on the scheduler's one worker"
# 6 x 5 cells x 30 days; the generated grid leaves some cells refused.
grep -Eq '^900 cell-days in .*, [0-9]+ completed; wrote eto.nc$' <<< "$out" || fail "eto_grid.py did not report 900 cell-days"
[ -s eto.nc ] || fail "no eto.nc written"
