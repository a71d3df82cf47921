#!/usr/bin/env bash
# Start-up of the program against a bare Qt window, first under a real X server
# (Xvfb, when xvfb-run is installed), then on the offscreen platform, which skips
# the X connection, fonts from the server and the window system round trips.
# Usage: startup_bench.sh DRIVER PROGRAM BARE_WINDOW [RUNS]
set -euo pipefail
driver=$1 program=$2 bare=$3 runs=${4:-20}
if command -v xvfb-run > /dev/null; then
    echo "-- under Xvfb"
    env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24" "$driver" "$runs" "$program" "$bare"
else
    echo "-- xvfb-run not installed: no X server figures"
fi
echo "-- offscreen platform"
QT_QPA_PLATFORM=offscreen "$driver" "$runs" "$program" "$bare"
