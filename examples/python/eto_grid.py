#!/usr/bin/python3
"""ETo for a NetCDF grid of daily readings on a Dask cluster, written as NetCDF.

    eto_grid.py [--scheduler tcp://HOST:8786] [--input GRID.nc] [--output ETO.nc]

Without --input it first writes a small generated grid (grid.nc) to work on.
Without --scheduler it starts a local cluster of --workers worker processes.
The workers open the input themselves, chunk by chunk: on a real cluster it
must be on a file system that every worker sees, under the same path.
"""

import argparse
import time

import xarray as xr
from dask.distributed import Client, LocalCluster

import vapomir
import vapomir.xarray as vx


def arguments():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scheduler", help="address of a running Dask scheduler (default: a local cluster)")
    parser.add_argument("--workers", type=int, default=2, help="worker processes of the local cluster (default 2)")
    parser.add_argument("--input", help="NetCDF grid with tmax, tmin, rh, sunshine, wind (time, lat, lon), "
                                        "elevation (lat, lon) and a signed lat coordinate")
    parser.add_argument("--output", default="eto.nc", help="NetCDF file for the result (default eto.nc)")
    parser.add_argument("--method", default="penman-monteith", choices=vapomir.methods)
    parser.add_argument("--size", type=int, nargs=3, default=(40, 40, 365), metavar=("LAT", "LON", "DAYS"),
                        help="size of the generated grid (default 40 40 365)")
    parser.add_argument("--chunk", type=int, default=20, help="grid cells per chunk along lat and lon (default 20)")
    return parser.parse_args()


def main():
    args = arguments()
    path = args.input
    if path is None:
        path = "grid.nc"
        lat, lon, days = args.size
        vx.synthetic_grid(lat=lat, lon=lon, days=days).to_netcdf(path)
        print(f"wrote a generated grid of {lat} x {lon} cells x {days} days to {path}")

    cluster = None if args.scheduler else LocalCluster(n_workers=args.workers, threads_per_worker=1,
                                                       dashboard_address=None)
    with Client(args.scheduler or cluster) as client:
        print(f"cluster: {len(client.scheduler_info()['workers'])} workers at {client.scheduler.address}")
        grid = xr.open_dataset(path, chunks={"time": -1, "lat": args.chunk, "lon": args.chunk})
        eto = vx.eto(args.method, dataset=grid, latitude="lat", hemisphere=None, altitude="elevation",
                     date="time", tmax="tmax", tmin="tmin", rh="rh", sunshine="sunshine", wind="wind")
        started = time.perf_counter()
        eto = eto.compute()
        seconds = time.perf_counter() - started
    if cluster is not None:
        cluster.close()
    eto.to_dataset().to_netcdf(args.output)
    cells = eto.size
    print(f"{cells} cell-days in {seconds:.2f} s ({cells / seconds:,.0f} cell-days/s), "
          f"{int(eto.notnull().sum())} completed; wrote {args.output}")


if __name__ == "__main__":
    main()
