#!/usr/bin/python3
"""Speed of the Python package (a benchmark, not a test): rows per second on arrays in memory.

    PYTHONPATH=build/python python3 bench/python_bench.py [--rows N] [--grid LAT LON DAYS]

1. vapomir.eto per method on one thread and on two, against a plain vectorised
   NumPy FAO-56 Penman-Monteith written here (the form a Python user would write),
   on the same records (the NumPy form and vapomir's fao56 agree to rounding), each
   method's runs taken in turn with NumPy's so that their ratio is fair: first on
   records of random places and days, then on the arrays of a grid as a user passes
   them (a latitude per row of cells, an altitude per cell, a date per time step).
2. The generated grid on a local Dask cluster of two worker processes against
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
    args = parser.parse_args()
    print(f"vapomir {vapomir.__version__}, {os.cpu_count()} cores, NumPy {np.__version__}, "
          f"vector routines {vapomir._vapomir.vector_routines}")
    arrays_benchmark(args.rows, args.grid)
    grid_benchmark(*args.grid)


if __name__ == "__main__":
    main()
