"""A generated grid on a local Dask cluster of two worker processes equals the in-process result."""

import sys

import numpy as np
import pytest

pytest.importorskip("xarray")
distributed = pytest.importorskip("distributed")

import vapomir.xarray as vx  # noqa: E402
from grid_names import NAMES  # noqa: E402


def worker_has_the_core():
    return "vapomir._vapomir" in sys.modules


def test_two_worker_processes_give_the_in_process_grid_exactly():
    grid = vx.synthetic_grid(lat=60, lon=60, days=365, seed=7)
    expected = vx.eto("penman-monteith", dataset=grid, **NAMES)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                                  silence_logs=40) as cluster, distributed.Client(cluster) as client:
        chunked = grid.chunk({"lat": 20, "lon": 30})  # six chunks in space, every day in each
        result = vx.eto("penman-monteith", dataset=chunked, **NAMES).compute()
        assert all(client.run(worker_has_the_core).values())
    assert result.dims == expected.dims
    assert np.array_equal(result.values, expected.values, equal_nan=True)
    assert np.isfinite(result.values).mean() > 0.5
