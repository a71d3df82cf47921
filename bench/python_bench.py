#!/usr/bin/python3
"""Speed of the Python package (a benchmark, not a test): rows per second on arrays in memory.

    PYTHONPATH=build/python python3 bench/python_bench.py [--rows N] [--grid LAT LON DAYS]

1. vapomir.eto per method on one thread and on two, against a plain vectorised
   NumPy FAO-56 Penman-Monteith written here (the form a Python user would write),
   on the same records (the NumPy form and vapomir's fao56 agree to rounding), each
   method's runs taken in turn with NumPy's so that their ratio is fair: first on
   records of random places and days, then on the arrays of a grid as a user passes
   them (a latitude per row of cells, an altitude per cell, a date per time step).
2. Hourly periods: the extension's hourly kernel (ASCE-EWRI standardized short
   reference, the night cloudiness carried along each cell's hours) on one thread
   and on two, against a plain vectorised NumPy form of the same hourly equation
   written here (which, vectorised, cannot carry the night cloudiness: it takes
   Rs/Rso 0.8 at night; the two agree to rounding on the hours with the sun high).
3. The generated grid on a local Dask cluster of two worker processes against
   one in-process thread, the result gathered to the client and kept on the workers
   (as a large grid's is written to storage there): the figure for planning is
   cell-days per second per core.
"""

import argparse
import os
import time

import numpy as np

import vapomir


def best_of(repeats, work):
    """Shortest wall-clock time of `repeats` runs, in seconds."""
    return side_by_side(repeats, work)[0][0]


def side_by_side(repeats, *works):
    """(shortest wall clock, shortest CPU time of this process's threads) of each work, in seconds,
    its runs taken in turn with the others'.

    The machine's speed drifts by a quarter or more within minutes, NumPy's (which streams
    whole arrays through memory) most: only runs taken in turn give a fair ratio."""
    best = [[float("inf"), float("inf")] for _ in works]
    for _ in range(repeats):
        for times, work in zip(best, works):
            started, started_cpu = time.perf_counter(), time.process_time()
            work()
            times[0] = min(times[0], time.perf_counter() - started)
            times[1] = min(times[1], time.process_time() - started_cpu)
    return [tuple(times) for times in best]


def records(n, seed=1):
    rng = np.random.default_rng(seed)
    tmax = rng.uniform(15, 40, n)
    # Readings in tenths, so that the historical methods read them as given too.
    return dict(latitude=rng.uniform(0, 55, n), altitude=rng.uniform(0, 2000, n), day=rng.integers(1, 366, n),
                tmax=np.round(tmax, 1), tmin=np.round(tmax - rng.uniform(5, 15, n), 1),
                rh=np.round(rng.uniform(20, 95, n), 1), sunshine=np.round(rng.uniform(0, 9, n), 1),
                wind=np.round(rng.uniform(20, 500, n), 1))


def grid_arrays(lat, lon, days, seed=7):
    """The generated grid's arrays as vapomir.eto takes them, broadcasting over (time, lat, lon)."""
    import vapomir.xarray as vx

    grid = vx.synthetic_grid(lat=lat, lon=lon, days=days, seed=seed, south=0.0, north=55.0)
    return dict(latitude=grid.lat.values[None, :, None], altitude=grid.elevation.values[None],
                date=grid.time.values[:, None, None],
                **{name: grid[name].values for name in ("tmax", "tmin", "rh", "sunshine", "wind")})


def numpy_fao56_on(data):
    """numpy_fao56 on grid_arrays' arrays, flattened, the day of the year from the date."""
    columns = np.broadcast_arrays(*data.values())
    flat = {name: np.ascontiguousarray(column).ravel() for name, column in zip(data, columns)}
    dates = flat.pop("date")
    flat["day"] = (dates.astype("datetime64[D]") - dates.astype("datetime64[Y]")).astype(int) + 1
    return lambda: numpy_fao56(**flat)


def numpy_fao56(latitude, altitude, day, tmax, tmin, rh, sunshine, wind, **_):
    """FAO-56 Penman-Monteith (eqs. 6-39), daily, vectorised NumPy in float64: the yardstick."""
    phi = np.radians(latitude)
    pressure = 101.3 * ((293.0 - 0.0065 * altitude) / 293.0) ** 5.26
    gamma = 0.000665 * pressure
    tmean = (tmax + tmin) / 2
    e_max = 0.6108 * np.exp(17.27 * tmax / (tmax + 237.3))
    e_min = 0.6108 * np.exp(17.27 * tmin / (tmin + 237.3))
    es = (e_max + e_min) / 2
    ea = rh / 100 * es
    delta = 4098 * (0.6108 * np.exp(17.27 * tmean / (tmean + 237.3))) / (tmean + 237.3) ** 2
    angle = 2 * np.pi * day / 365
    dr = 1 + 0.033 * np.cos(angle)
    dec = 0.409 * np.sin(angle - 1.39)
    ws = np.arccos(-np.tan(phi) * np.tan(dec))
    ra = 24 * 60 / np.pi * 0.0820 * dr * (ws * np.sin(phi) * np.sin(dec) + np.cos(phi) * np.cos(dec) * np.sin(ws))
    n_max = 24 / np.pi * ws
    rs = (0.25 + 0.5 * sunshine / n_max) * ra
    rso = (0.75 + 2e-5 * altitude) * ra
    rnl = 4.903e-9 * ((tmax + 273.16) ** 4 + (tmin + 273.16) ** 4) / 2 * (0.34 - 0.14 * np.sqrt(ea)) * (
        1.35 * np.minimum(rs / rso, 1.0) - 0.35)
    rn = 0.77 * rs - rnl
    u2 = wind / 86.4  # km/d to m/s
    return (0.408 * delta * rn + gamma * 900 / (tmean + 273) * u2 * (es - ea)) / (delta + gamma * (1 + 0.34 * u2))


def arrays_benchmark(n, grid):
    data = records(n)
    print(f"== arrays in memory, {n:,} records of random places and days")
    methods_table(data, n, lambda: numpy_fao56(**data))
    lat, lon, days = grid
    data = grid_arrays(lat, lon, days)
    print(f"\n== arrays of the generated grid, {lat} x {lon} cells x {days} days = {lat * lon * days:,} rows, "
          f"a latitude per row of cells, an altitude per cell, a date per time step")
    methods_table(data, lat * lon * days, numpy_fao56_on(data))


def methods_table(data, n, yardstick):
    ours, theirs = vapomir.eto("fao56", **data).ravel(), yardstick()
    print(f"vapomir fao56 against the NumPy form: all completed {bool(np.isfinite(ours).all())}, "
          f"largest relative difference {np.max(np.abs(ours - theirs) / np.abs(theirs)):.1e}")
    print(f"(best of 3; M rows per second of wall clock, and per CPU second in brackets; each method's runs "
          f"taken in turn with NumPy's)")
    print(f"{'method':<16} {'NumPy FAO-56 PM':>19} {'1 thread':>19} {'2 threads':>19} {'2 vs 1':>7} "
          f"{'1 thread vs NumPy':>18} {'2 vs NumPy':>10}")
    rate = lambda seconds: f"{n / seconds / 1e6:>6.2f}"
    for method in vapomir.methods:
        (numpy_wall, numpy_cpu), (one_wall, one_cpu), (two_wall, two_cpu) = side_by_side(
            3, yardstick, lambda: vapomir.eto(method, threads=1, **data),
            lambda: vapomir.eto(method, threads=2, **data))
        print(f"{method:<16} {rate(numpy_wall)} ({rate(numpy_cpu)} CPU) {rate(one_wall)} ({rate(one_cpu)} CPU) "
              f"{rate(two_wall)} ({rate(two_cpu)} CPU) {one_wall / two_wall:>6.2f}x "
              f"{numpy_wall / one_wall:>7.2f}x ({numpy_cpu / one_cpu:.2f}x CPU) {numpy_wall / two_wall:>9.2f}x")


def hourly_grid(cells, hours, seed=3):
    """Hourly readings of `cells` places over `hours` hours from 2023-06-01 00:00 UTC."""
    rng = np.random.default_rng(seed)
    stamps = np.datetime64("2023-06-01T01:00", "m").astype(np.int64) + 60 * np.arange(hours)
    latitude = rng.uniform(-50, 60, cells)
    longitude = rng.uniform(-180, 180, cells)
    altitude = rng.uniform(0, 2000, cells)
    n = cells * hours
    local_hour = (np.arange(n) % hours + longitude.repeat(hours) / 15) % 24
    sun = np.clip(np.sin((local_hour - 6) / 12 * np.pi), 0, None)
    readings = dict(tmean=12 + 10 * sun + rng.normal(0, 1, n), rh=rng.uniform(30, 95, n),
                    radiation=3.0 * sun * rng.uniform(0.3, 1, n), wind=rng.uniform(0.5, 6, n))
    return stamps, latitude, longitude, altitude, readings


def kernel_hourly(stamps, latitude, longitude, altitude, readings, threads, full=False):
    nan = np.full(1, np.nan)
    arrays = [readings["tmean"], readings["rh"], nan, nan, readings["radiation"], readings["wind"]]
    carry = np.full(latitude.size, np.nan)
    return vapomir._vapomir.calc_hourly(latitude.size, vapomir._vapomir.method_keys.index("asce-short"), stamps,
                                        60, "end", 0.8, latitude, longitude, np.zeros(1), altitude, arrays, carry,
                                        full, threads, wind_unit="m/s")


def numpy_asce_hourly(stamps, latitude, longitude, altitude, readings):
    """ASCE-EWRI standardized hourly short reference (eq. 1, Table 1, eqs. 44-62), vectorised
    NumPy in float64, stamps the end of each hour in UTC; Rs/Rso 0.8 with the sun below 0.3 rad."""
    t, rh, rs, u2 = readings["tmean"], readings["rh"], readings["radiation"], readings["wind"]
    hours = stamps.size
    phi = np.radians(latitude).repeat(hours)
    lon = longitude.repeat(hours)
    z = altitude.repeat(hours)
    middle = np.tile(stamps, latitude.size) - 30
    day = (middle // 1440 - np.datetime64("2023-01-01", "D").astype(np.int64)) + 1
    clock = (middle % 1440) / 60
    pressure = 101.3 * ((293.0 - 0.0065 * z) / 293.0) ** 5.26
    gamma = 0.000665 * pressure
    es = 0.6108 * np.exp(17.27 * t / (t + 237.3))
    ea = rh / 100 * es
    delta = 2503 * np.exp(17.27 * t / (t + 237.3)) / (t + 237.3) ** 2
    dr = 1 + 0.033 * np.cos(2 * np.pi * day / 365)
    dec = 0.409 * np.sin(2 * np.pi * day / 365 - 1.39)
    b = 2 * np.pi * (day - 81) / 364
    sc = 0.1645 * np.sin(2 * b) - 0.1255 * np.cos(b) - 0.025 * np.sin(b)
    omega = np.pi / 12 * (clock + lon / 15 + sc - 12)
    omega = (omega + np.pi) % (2 * np.pi) - np.pi
    ws = np.arccos(np.clip(-np.tan(phi) * np.tan(dec), -1, 1))
    w1 = np.clip(omega - np.pi / 24, -ws, ws)
    w2 = np.clip(omega + np.pi / 24, -ws, ws)
    ra = 12 / np.pi * 4.92 * dr * ((w2 - w1) * np.sin(phi) * np.sin(dec) +
                                  np.cos(phi) * np.cos(dec) * (np.sin(w2) - np.sin(w1)))
    rso = (0.75 + 2e-5 * z) * ra
    beta = np.arcsin(np.sin(phi) * np.sin(dec) + np.cos(phi) * np.cos(dec) * np.cos(omega))
    ratio = np.where(beta >= 0.3, rs / np.where(rso > 0, rso, 1), 0.8)
    fcd = 1.35 * np.clip(ratio, 0.3, 1.0) - 0.35
    rnl = 2.042e-10 * fcd * (0.34 - 0.14 * np.sqrt(ea)) * (t + 273.16) ** 4
    rn = 0.77 * rs - rnl
    day_time = rn > 0
    g = np.where(day_time, 0.1, 0.5) * rn
    cd = np.where(day_time, 0.24, 0.96)
    return (0.408 * delta * (rn - g) + gamma * 37 / (t + 273) * u2 * (es - ea)) / (delta + gamma * (1 + cd * u2))


def paired_ratios(pairs, yardstick, work):
    """yardstick's time over work's, wall clock and CPU, of each of `pairs` runs of the two taken
    one after the other (the order swapped every pair, so that neither always runs second)."""
    ratios = []
    for k in range(pairs):
        order = (yardstick, work) if k % 2 == 0 else (work, yardstick)
        (first_wall, first_cpu), (second_wall, second_cpu) = side_by_side(1, *order)
        if k % 2:
            first_wall, first_cpu, second_wall, second_cpu = second_wall, second_cpu, first_wall, first_cpu
        ratios.append((first_wall / second_wall, first_cpu / second_cpu))
    return ratios


def hourly_benchmark(cells, hours, pairs=5):
    grid = hourly_grid(cells, hours)
    n = cells * hours
    print(f"\n== hourly periods, {cells:,} cells x {hours} hours = {n:,} cell-hours, asce-short")
    full = kernel_hourly(*grid, threads=1, full=True)
    ours, theirs = full["eto"], numpy_asce_hourly(*grid)
    high_sun = full["sun_angle"] >= 0.3
    print(f"kernel against the NumPy form on the {int(high_sun.sum()):,} hours with the sun 0.3 rad high: "
          f"largest difference {np.max(np.abs(ours - theirs)[high_sun]):.1e} mm/h")
    (numpy_wall, numpy_cpu), (one_wall, one_cpu), (two_wall, two_cpu) = side_by_side(
        3, lambda: numpy_asce_hourly(*grid), lambda: kernel_hourly(*grid, threads=1),
        lambda: kernel_hourly(*grid, threads=2))
    rate = lambda seconds: f"{n / seconds / 1e6:.2f}"
    print(f"(best of 3, M cell-hours per second of wall clock, per CPU second in brackets) NumPy "
          f"{rate(numpy_wall)} ({rate(numpy_cpu)}), kernel 1 thread {rate(one_wall)} ({rate(one_cpu)}), "
          f"2 threads {rate(two_wall)} ({rate(two_cpu)}); 1 thread vs NumPy {numpy_wall / one_wall:.2f}x "
          f"({numpy_cpu / one_cpu:.2f}x CPU)")
    ratios = paired_ratios(pairs, lambda: numpy_asce_hourly(*grid), lambda: kernel_hourly(*grid, threads=1))
    walls, cpus = [wall for wall, _ in ratios], [cpu for _, cpu in ratios]
    print(f"kernel on 1 thread vs NumPy, {pairs} paired runs: {min(walls):.2f}x to {max(walls):.2f}x by the wall "
          f"clock ({', '.join(f'{r:.2f}' for r in walls)}), {min(cpus):.2f}x to {max(cpus):.2f}x by CPU time")


def grid_benchmark(lat, lon, days):
    import distributed
    import vapomir.xarray as vx

    names = dict(latitude="lat", hemisphere=None, altitude="elevation", date="time", tmax="tmax", tmin="tmin",
                 rh="rh", sunshine="sunshine", wind="wind")
    grid = vx.synthetic_grid(lat=lat, lon=lon, days=days, seed=7)
    cells = lat * lon * days
    print(f"\n== Dask: generated grid {lat} x {lon} cells x {days} days = {cells:,} cell-days, penman-monteith")
    in_process = best_of(3, lambda: vx.eto("penman-monteith", dataset=grid, threads=1, **names))
    print(f"in-process, one thread:        {in_process:6.3f} s  {cells / in_process / 1e6:6.2f} M cell-days/s")
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                                  silence_logs=40) as cluster, distributed.Client(cluster) as client:
        # The grid is placed on the workers first, as it would be read there from storage.
        chunked = grid.chunk({"lat": max(lat // 3, 1), "lon": max(lon // 2, 1)}).persist()
        distributed.wait(chunked)

        def kept_on_workers():
            # As a large grid's result is written to storage by the workers themselves. It
            # is let go afterwards, or the next run would find it there and compute nothing.
            result = vx.eto("penman-monteith", dataset=chunked, **names).persist()
            distributed.wait(result)
            client.cancel(distributed.futures_of(result))

        # Not in turn: a result kept on the workers would be taken by the next gathering.
        on_cluster = best_of(3, lambda: vx.eto("penman-monteith", dataset=chunked, **names).compute())
        kept = best_of(3, kept_on_workers)
    for label, seconds in (("gathered to the client", on_cluster), ("kept on the workers", kept)):
        print(f"cluster of two worker processes, {label + ':':<23} {seconds:6.3f} s  "
              f"{cells / seconds / 1e6:6.2f} M cell-days/s ({cells / seconds / 2 / 1e6:.2f} M per core; "
              f"{in_process / seconds:.2f}x one thread)")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rows", type=int, default=2_000_000)
    parser.add_argument("--grid", type=int, nargs=3, default=(60, 60, 365), metavar=("LAT", "LON", "DAYS"))
    parser.add_argument("--hourly", type=int, nargs=2, default=(2000, 24 * 30), metavar=("CELLS", "HOURS"))
    parser.add_argument("--hourly-only", action="store_true", help="only the hourly periods' benchmark")
    parser.add_argument("--pairs", type=int, default=5, help="paired runs of the hourly kernel and NumPy")
    args = parser.parse_args()
    print(f"vapomir {vapomir.__version__}, {os.cpu_count()} cores, NumPy {np.__version__}, "
          f"vector routines {vapomir._vapomir.vector_routines}")
    if not args.hourly_only:
        arrays_benchmark(args.rows, args.grid)
    hourly_benchmark(*args.hourly, args.pairs)
    if not args.hourly_only:
        grid_benchmark(*args.grid)


if __name__ == "__main__":
    main()
