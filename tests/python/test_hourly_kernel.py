"""The extension's hourly kernel: the published hours, and the night cloudiness carried
along each series' time axis, independent of the other series and of how the time axis
is cut into parts when the carry is handed over."""
import math

import numpy as np
import pytest

from vapomir import _vapomir

METHODS = {key: i for i, key in enumerate(_vapomir.method_keys)}
NAN = float("nan")


def minutes(text):
    """Minutes since 1970-01-01 00:00 of 'YYYY-MM-DDTHH:MM'."""
    return np.datetime64(text, "m").astype(np.int64)


def hourly(method, stamps, readings, place, carry=None, full=True, series=1, **options):
    latitude, longitude, utc_offset, altitude = (np.asarray([v], dtype=float) for v in place)
    carry = np.full(series, NAN) if carry is None else carry
    arrays = [np.asarray(r, dtype=float) for r in readings]
    return _vapomir.calc_hourly(series, METHODS[method], np.asarray(stamps, dtype=np.int64), 60, "end", 0.8,
                                latitude, longitude, utc_offset, altitude, arrays, carry, full, 1, **options)


def test_fao56_example_19_and_the_fallon_hour():
    ndiaye = (16 + 13 / 60, -(16 + 15 / 60), -1, 8)
    stamps = [minutes("2025-10-01T03:00"), minutes("2025-10-01T15:00")]
    res = hourly("fao56", stamps, [[28, 38], [90, 52], [NAN, NAN], [NAN, NAN], [0, 2.450], [1.9, 3.3]], ndiaye,
                 wind_unit="m/s")
    assert list(res["completed"]) == [1, 1]
    assert round(res["ra"][1], 3) == 3.543 and round(res["rso"][1], 3) == 2.658
    assert round(res["eto"][1], 2) == 0.63 and round(res["eto"][0], 1) == 0.0
    assert res["estimated"][0] == "night fcd from Rs/Rso 0.8"

    fallon = (39.4575, -118.77388, 0, 1208.5)
    reading = [[(91.80 - 32) * 5 / 9], [NAN], [(49.36 - 32) * 5 / 9], [NAN], [61.16 * 0.041868], [3.33 * 0.44704]]
    for method, published in [("asce-short", 0.6064), ("asce-tall", 0.7196)]:
        res = hourly(method, [minutes("2015-07-01T19:00")], reading, fallon, wind_unit="m/s", wind_height=3)
        assert round(res["eto"][0], 4) == published, method


def day_of_readings(days, seed):
    rng = np.random.default_rng(seed)
    n = 24 * days
    hour = np.arange(n) % 24
    sun = np.clip(np.sin((hour - 6) / 12 * math.pi), 0, None)
    return [12 + 8 * sun + rng.normal(0, 1, n), rng.uniform(30, 90, n), np.full(n, NAN), np.full(n, NAN),
            2.5 * sun * rng.uniform(0.2, 1, n), rng.uniform(0.5, 6, n)]


def test_series_are_independent_and_parts_hand_the_carry_over():
    stamps = minutes("2023-05-01T01:00") + 60 * np.arange(72)
    place = (47.4, 8.5, 1, 400)
    cells = [day_of_readings(3, seed) for seed in range(3)]
    alone = [hourly("asce-tall", stamps, cell, place, full=False, wind_unit="m/s")["eto"] for cell in cells]
    grid = [np.concatenate([cell[r] for cell in cells]) for r in range(6)]
    together = hourly("asce-tall", stamps, grid, place, series=3, full=False, wind_unit="m/s")["eto"]
    assert together.tobytes() == np.concatenate(alone).tobytes()

    carry = np.full(1, NAN)
    parts = [hourly("asce-tall", stamps[k:k + 24], [r[k:k + 24] for r in cells[0]], place, carry=carry,
                    full=False, wind_unit="m/s")["eto"] for k in (0, 24, 48)]
    assert np.concatenate(parts).tobytes() == alone[0].tobytes()
    assert not math.isnan(carry[0])


def test_refusals():
    place = (40, -100, -6, 300)
    with pytest.raises(ValueError, match="hargreaves calculates days and months only; the hourly methods are "
                                         "fao56, asce-short, asce-tall"):
        hourly("hargreaves", [0], [[20]] * 6, place)
    with pytest.raises(ValueError, match="longitude must be between -180 and 180 degrees"):
        hourly("fao56", [0], [[20]] * 6, (40, 200, 0, 0))
    res = hourly("fao56", [minutes("2023-05-01T12:00")], [[20], [NAN], [NAN], [NAN], [1], [NAN]], place)
    assert res["completed"][0] == 0 and math.isnan(res["eto"][0])
    assert res["message"][0] == "No value for humidity (tdew, rh or ea), wind"


def test_arrays_with_time_first():
    """A grid (time, rows, columns) gives each cell what the cell gives alone."""
    from vapomir import _hourly

    date = np.datetime64("2023-05-01T01:00") + np.arange(72) * np.timedelta64(60, "m")
    rng = np.random.default_rng(5)
    latitude = np.array([10.0, 45.0])[:, None]
    longitude = np.array([-120.0, 0.0, 150.0])
    tmean = rng.uniform(5, 30, (72, 2, 3))
    rh = rng.uniform(20, 90, (72, 2, 3))
    sun = np.clip(np.sin((np.arange(72) % 24 - 6) / 12 * np.pi), 0, None)[:, None, None]
    radiation = 2.5 * sun * rng.uniform(0.2, 1, (72, 2, 3))
    grid = _hourly.calc("asce-short", date=date, latitude=latitude, longitude=longitude, altitude=300,
                        utc_offset=0, tmean=tmean, rh=rh, radiation=radiation, wind=2.0, wind_unit="m/s")
    assert grid["eto"].shape == (72, 2, 3) and grid["sun_angle"].shape == (72, 2, 3)
    for row in range(2):
        for column in range(3):
            alone = _hourly.eto("asce-short", date=date, latitude=latitude[row, 0], longitude=longitude[column],
                                altitude=300, tmean=tmean[:, row, column], rh=rh[:, row, column],
                                radiation=radiation[:, row, column], wind=2.0, wind_unit="m/s")
            assert alone.tobytes() == np.ascontiguousarray(grid["eto"][:, row, column]).tobytes()
    assert set(grid["estimated"].ravel()) <= {"", "night fcd carried", "night fcd from Rs/Rso 0.8"}


def test_stamps_must_be_whole_minutes():
    from vapomir import _hourly

    with pytest.raises(ValueError, match="whole minutes"):
        _hourly.eto("fao56", date=np.array(["2023-05-01T01:00:30"], dtype="datetime64[s]"), latitude=40,
                    longitude=0, altitude=0, tmean=20, rh=50, radiation=1, wind=2)


def test_xarray_grid_lazy_on_dask_with_the_time_axis_whole():
    """On xarray, chunked along cells and time, every cell gets what NumPy gives it."""
    xr = pytest.importorskip("xarray")
    pytest.importorskip("dask")
    from vapomir import _hourly

    hours = 48
    date = xr.DataArray(np.datetime64("2023-07-01T01:00") + np.arange(hours) * np.timedelta64(60, "m"),
                        dims="time")
    rng = np.random.default_rng(8)
    lat = xr.DataArray([35.0, 50.0, 65.0], dims="lat")
    lon = xr.DataArray([-5.0, 20.0], dims="lon")
    shape = (hours, 3, 2)
    sun = np.clip(np.sin((np.arange(hours) % 24 - 6) / 12 * np.pi), 0, None)[:, None, None]
    tmean = xr.DataArray(rng.uniform(5, 30, shape), dims=("time", "lat", "lon"))
    rh = xr.DataArray(rng.uniform(20, 90, shape), dims=("time", "lat", "lon"))
    radiation = xr.DataArray(2.5 * sun * rng.uniform(0.2, 1, shape), dims=("time", "lat", "lon"))
    expected = _hourly.eto("fao56", date=date.values, latitude=lat.values[:, None], longitude=lon.values,
                           altitude=100, tmean=tmean.values, rh=rh.values, radiation=radiation.values, wind=2.0,
                           wind_unit="m/s")
    chunks = dict(time=12, lat=2, lon=1)
    lazy = _hourly.on_xarray("fao56", date=date, latitude=lat, longitude=lon, altitude=100,
                             tmean=tmean.chunk(chunks), rh=rh.chunk(chunks), radiation=radiation.chunk(chunks),
                             wind=2.0, wind_unit="m/s")
    assert lazy.dims == ("time", "lat", "lon")
    assert lazy.compute().values.tobytes() == expected.tobytes()
    full = _hourly.on_xarray("fao56", date=date, latitude=lat, longitude=lon, altitude=100, tmean=tmean, rh=rh,
                             radiation=radiation, wind=2.0, wind_unit="m/s", full=True)
    assert full["eto"].values.tobytes() == expected.tobytes()
    assert set(full["estimated"].values.ravel()) <= {"", "night fcd carried", "night fcd from Rs/Rso 0.8"}


def test_every_number_is_the_batch_tools(tmp_path):
    """The same hours through the batch tool and through the package: the same bits."""
    import csv
    import os
    import subprocess

    from vapomir import _hourly

    batch = os.environ.get("VAPOMIR_BATCH")
    if not batch:
        pytest.skip("VAPOMIR_BATCH not set")
    hours = 48
    date = np.datetime64("2023-03-20T01:00") + np.arange(hours) * np.timedelta64(60, "m")
    rng = np.random.default_rng(11)
    sun = np.clip(np.sin((np.arange(hours) % 24 - 6) / 12 * np.pi), 0, None)
    tmean = np.round(rng.uniform(2, 25, hours), 1)
    rh = np.round(rng.uniform(20, 95, hours), 1)
    radiation = np.round(2.4 * sun * rng.uniform(0.2, 1, hours), 3)
    wind = np.round(rng.uniform(0, 20, hours), 1)
    path = tmp_path / "hours.csv"
    with open(path, "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["date", "tmean", "rh", "radiation", "wind"])
        for row in zip(date.astype(str), tmean, rh, radiation, wind):
            w.writerow([row[0].replace("T", " ")] + [repr(float(v)) for v in row[1:]])
    run = subprocess.run([batch, "--timestep", "hourly", "--method", "all", "--latitude", "-33.9", "--longitude",
                          "18.4", "--utc-offset", "2", "--altitude", "40", "--wind-unit", "km/h", "--details",
                          str(path)], capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    rows = list(csv.DictReader(run.stdout.splitlines()))
    for method in ("fao56", "asce-short", "asce-tall"):
        ours = _hourly.calc(method, date=date, latitude=-33.9, longitude=18.4, utc_offset=2, altitude=40,
                            tmean=tmean, rh=rh, radiation=radiation, wind=wind, wind_unit="km/h")
        theirs = [row for row in rows if row["method"] == method]
        for name in ("eto", "ra", "fcd", "net_radiation", "soil_heat_flux", "sun_angle"):
            batch_values = np.array([float(row[name]) if row[name] else np.nan for row in theirs])
            assert batch_values.tobytes() == ours[name].tobytes(), (method, name)
        assert [row["estimated"] for row in theirs] == list(ours["estimated"])


def test_the_package_functions_take_hourly_periods_and_refuse_daily_arguments():
    import vapomir
    from vapomir import _hourly

    stamps = np.array(["2015-07-01T18:00", "2015-07-01T19:00"], dtype="datetime64[m]")
    arguments = dict(date=stamps, latitude=39.4575, longitude=-118.77388, altitude=1208.5,
                     tmean=np.array([33.0, (91.80 - 32) * 5 / 9]), tdew=np.array([9.5, (49.36 - 32) * 5 / 9]),
                     radiation=np.array([2.6, 61.16 * 0.041868]), wind=np.array([1.4, 3.33 * 0.44704]),
                     wind_unit="m/s", wind_height=3)
    got = vapomir.eto("asce-short", timestep="hourly", **arguments)
    assert np.array_equal(got, _hourly.eto("asce-short", **arguments))
    assert round(got[1], 4) == 0.6064
    full = vapomir.calc("asce-tall", timestep="hourly", **arguments)
    assert round(full["eto"][1], 4) == 0.7196
    for wrong, text in [(dict(hemisphere="N"), "hemisphere is not taken"), (dict(day=182), "day is not taken"),
                        (dict(units={"rh": "%"}), "'rh' takes no unit")]:
        with pytest.raises(ValueError, match=text):
            vapomir.eto("fao56", timestep="hourly", **arguments, **wrong)
    with pytest.raises(ValueError, match="timestep must be one of daily, hourly, got 'minutely'"):
        vapomir.eto("fao56", timestep="minutely", **arguments)


def run_batch(tmp_path, csv_text, args):
    """The batch tool's rows for a file, or a skip without the tool."""
    import csv
    import os
    import subprocess

    batch = os.environ.get("VAPOMIR_BATCH")
    if not batch:
        pytest.skip("VAPOMIR_BATCH not set")
    path = tmp_path / "hours.csv"
    path.write_text(csv_text)
    run = subprocess.run([batch, "--timestep", "hourly", *args, str(path)], capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    return list(csv.DictReader(run.stdout.splitlines()))


FALLON = dict(latitude=39.4575, longitude=-118.77388, altitude=1208.5, wind_height=3)
FALLON_ARGS = ["--latitude", "39.4575", "--longitude", "-118.77388", "--altitude", "1208.5", "--wind-height", "3"]


def test_the_fallon_hour_in_its_published_units_as_the_batch_tool_reads_it(tmp_path):
    """degF, Ly/h and mph converted by the core's unit table: the published figures, and
    the batch tool's bits for the same cells and units."""
    import vapomir

    date = np.array(["2015-07-01T18:00", "2015-07-01T19:00"], dtype="datetime64[m]")
    readings = dict(tmean=np.array([93.1, 91.80]), tdew=np.array([48.2, 49.36]), radiation=np.array([70.3, 61.16]),
                    wind=np.array([2.9, 3.33]))
    units = {"tmean": "degF", "tdew": "degF", "radiation": "ly/h", "wind": "mph"}
    ours = {method: vapomir.calc(method, timestep="hourly", date=date, units=units, **FALLON, **readings)
            for method in ("asce-short", "asce-tall")}
    assert round(ours["asce-short"]["eto"][1], 4) == 0.6064
    assert round(ours["asce-tall"]["eto"][1], 4) == 0.7196
    lines = ["date,tmean,tdew,radiation,wind"] + [
        ",".join([str(d).replace("T", " ")] + [repr(float(readings[n][i])) for n in ("tmean", "tdew", "radiation",
                                                                                   "wind")])
        for i, d in enumerate(date)]
    rows = run_batch(tmp_path, "\n".join(lines) + "\n", ["--method", "all", "--details", "--units",
                                                       ",".join(f"{k}={v}" for k, v in units.items()), *FALLON_ARGS])
    for method, res in ours.items():
        theirs = [row for row in rows if row["method"] == method]
        for name in ("eto", "rs", "ea", "u2", "net_radiation"):
            batch_values = np.array([float(row[name]) for row in theirs])
            assert batch_values.tobytes() == res[name].tobytes(), (method, name)


@pytest.mark.parametrize("units, options, message", [
    ({"radiation": "ly/d"}, {}, "unknown unit 'ly/d' for radiation; radiation may be in: MJ/m2/h, W/m2, ly/h, "
                                "kWh/m2/h"),
    ({"tmean": "mph"}, {}, "unknown unit 'mph' for tmean; tmean may be in: degC, degF, K"),
    ({"tmax": "degF"}, {}, "'tmax' takes no unit; units may be given for: tmean, tdew, ea, radiation, wind, altitude"),
    ({"wind": "mph"}, {"wind_unit": "m/s"}, "units gives wind in 'mph' but wind_unit says 'm/s'"),
])
def test_hourly_units_refused_by_name(units, options, message):
    import vapomir

    with pytest.raises(ValueError, match=message.replace("(", r"\(").replace(")", r"\)")):
        vapomir.eto("asce-short", timestep="hourly", date=np.array(["2015-07-01T19:00"], dtype="datetime64[m]"),
                    units=units, tmean=33, rh=30, radiation=2, wind=2, **FALLON, **options)


def test_units_convert_as_the_core_table_does():
    """W/m2 (the period's mean), K, hPa, km/h and ft give what the same values in the core's units give."""
    import vapomir

    date = np.datetime64("2015-07-01T01:00") + np.arange(48) * np.timedelta64(60, "m")
    rng = np.random.default_rng(3)
    tmean, ea = rng.uniform(10, 35, 48), rng.uniform(0.5, 2, 48)
    sun = np.clip(np.sin((np.arange(48) % 24 - 13) / 12 * np.pi), 0, None)
    radiation, wind = 3 * sun * rng.uniform(0.3, 1, 48), rng.uniform(0.5, 6, 48)
    plain = vapomir.eto("fao56", timestep="hourly", date=date, latitude=39.4575, longitude=-118.77388,
                        altitude=1208.5, tmean=tmean, ea=ea, radiation=radiation, wind=wind, wind_unit="m/s")
    table = {name: _vapomir.find_unit(measure, unit) for name, measure, unit in [
        ("tmean", "temperature", "K"), ("ea", "vapour pressure", "hPa"), ("radiation", "hourly radiation", "W/m2"),
        ("altitude", "altitude", "ft")]}
    given = {name: (value - table[name][2]) / table[name][1] for name, value in
             dict(tmean=tmean, ea=ea, radiation=radiation, altitude=1208.5).items()}
    converted = vapomir.eto("fao56", timestep="hourly", date=date, latitude=39.4575, longitude=-118.77388,
                            wind=wind * 3.6, units={"tmean": "K", "ea": "hPa", "radiation": "W/m2",
                                                    "altitude": "ft", "wind": "km/h"}, **given)
    np.testing.assert_allclose(converted, plain, rtol=1e-12, atol=1e-15)
    assert np.count_nonzero(plain > 0.1) > 10


def test_xarray_hourly_dataset_chunked_along_time_as_numpy_and_the_batch_tool(tmp_path):
    """vapomir.xarray with timestep='hourly' on a Dataset chunked across days and cells: the
    NumPy result bit for bit, and one cell's hours the batch tool's."""
    xr = pytest.importorskip("xarray")
    pytest.importorskip("dask")
    import vapomir.xarray as vx
    from vapomir import _hourly

    hours = 60
    time = np.datetime64("2023-06-10T01:00") + np.arange(hours) * np.timedelta64(60, "m")
    rng = np.random.default_rng(21)
    shape = (hours, 2, 3)
    sun = np.clip(np.sin((np.arange(hours) % 24 - 6) / 12 * np.pi), 0, None)[:, None, None]
    dims = ("time", "lat", "lon")
    ds = xr.Dataset({"tas": (dims, np.round(rng.uniform(5, 30, shape), 1)),
                     "hurs": (dims, np.round(rng.uniform(20, 95, shape), 0)),
                     "rsds": (dims, np.round(2.6 * sun * rng.uniform(0.2, 1, shape), 2)),
                     "wind": (dims, np.round(rng.uniform(0.5, 6, shape), 1)),
                     "elevation": (("lat", "lon"), np.array([[120.0, 480.0, 900.0], [15.0, 300.0, 1500.0]]))},
                    coords={"time": time, "lat": [44.5, 61.0], "lon": [-3.0, 11.5, 24.0]})
    arguments = dict(latitude="lat", longitude="lon", altitude="elevation", date="time", tmean="tas", rh="hurs",
                     radiation="rsds", wind="wind", utc_offset=1, wind_unit="m/s")
    expected = _hourly.eto("asce-short", date=time, latitude=ds.lat.values[:, None], longitude=ds.lon.values,
                           altitude=ds.elevation.values, utc_offset=1, tmean=ds.tas.values, rh=ds.hurs.values,
                           radiation=ds.rsds.values, wind=ds.wind.values, wind_unit="m/s")
    for chunks in (dict(time=7, lat=1, lon=2), dict(time=24), dict(time=-1, lat=1)):
        lazy = vx.eto("asce-short", timestep="hourly", dataset=ds.chunk(chunks), **arguments)
        assert lazy.chunks is not None, chunks
        got = lazy.compute()
        assert got.dims == dims and got.attrs["units"] == "mm"
        assert np.ascontiguousarray(got.values).tobytes() == expected.tobytes(), chunks
    full = vx.calc("asce-short", timestep="hourly", dataset=ds.chunk(dict(time=5)), **arguments).compute()
    assert full["eto"].values.tobytes() == expected.tobytes()
    assert {"eto", "completed", "message", "estimated", "fcd", "sun_angle"} <= set(full.data_vars)

    cell = dict(lat=1, lon=2)
    lines = ["date,tmean,rh,radiation,wind"] + [
        ",".join([str(t).replace("T", " ")] + [repr(float(ds[n].isel(cell).values[i]))
                                               for n in ("tas", "hurs", "rsds", "wind")])
        for i, t in enumerate(time)]
    rows = run_batch(tmp_path, "\n".join(lines) + "\n", [
        "--method", "asce-short", "--latitude", "61", "--longitude", "24", "--altitude", "1500", "--utc-offset", "1",
        "--wind-unit", "m/s"])
    batch_values = np.array([float(row["eto"]) if row["eto"] else np.nan for row in rows])
    assert batch_values.tobytes() == np.ascontiguousarray(expected[:, 1, 2]).tobytes()

    with pytest.raises(TypeError, match="date must be the time coordinate"):
        vx.eto("asce-short", timestep="hourly", dataset=ds, **{**arguments, "date": time})
    with pytest.raises(ValueError, match="hemisphere is not taken with timestep='hourly'"):
        vx.eto("asce-short", timestep="hourly", dataset=ds, hemisphere="N", **arguments)


def test_xarray_hourly_reads_the_units_a_dataset_states():
    """A CF dataset in K, W m-2 and m s-1 gives what the same hours in vapomir's units give; a
    stated unit that vapomir does not know, or that units= contradicts, is refused by name."""
    xr = pytest.importorskip("xarray")
    import vapomir.xarray as vx

    hours = 30
    time = np.datetime64("2015-07-01T01:00") + np.arange(hours) * np.timedelta64(60, "m")
    rng = np.random.default_rng(4)
    sun = np.clip(np.sin((np.arange(hours) % 24 - 13) / 12 * np.pi), 0, None)
    tmean, tdew = rng.uniform(20, 35, hours), rng.uniform(0, 12, hours)
    radiation, wind = 3 * sun * rng.uniform(0.4, 1, hours), rng.uniform(0.5, 5, hours)
    place = dict(latitude=39.4575, longitude=-118.77388, altitude=1208.5, date="time", tmean="tas", tdew="tdps",
                 radiation="rsds", wind="sfcWind")

    def dataset(tas, tdps, rsds, sfc_wind, tas_units):
        return xr.Dataset({"tas": ("time", tas, {"units": tas_units}), "tdps": ("time", tdps, {"units": "degC"}),
                           "rsds": ("time", rsds, {"units": "W m-2"}), "sfcWind": ("time", sfc_wind,
                                                                                  {"units": "m s-1"})},
                          coords={"time": time})

    stated = vx.eto("asce-short", timestep="hourly", dataset=dataset(tmean + 273.15, tdew, radiation / 0.0036,
                                                                      wind, "K"), **place)
    plain = vx.eto("asce-short", timestep="hourly", latitude=39.4575, longitude=-118.77388, altitude=1208.5,
                   date=xr.DataArray(time, dims="time"), tmean=xr.DataArray(tmean, dims="time"),
                   tdew=xr.DataArray(tdew, dims="time"), radiation=xr.DataArray(radiation, dims="time"),
                   wind=xr.DataArray(wind, dims="time"), wind_unit="m/s")
    np.testing.assert_allclose(stated.values, plain.values, rtol=1e-12, atol=1e-15)
    assert np.isfinite(plain.values).all()
    for tas_units, units, message in [("degR", None, "tmean is in 'degR', a unit vapomir does not know"),
                                      ("K", {"tmean": "degF"}, "tmean: units says 'degF' but the DataArray states 'K'")]:
        with pytest.raises(ValueError, match=message):
            vx.eto("asce-short", timestep="hourly", units=units,
                   dataset=dataset(tmean + 273.15, tdew, radiation / 0.0036, wind, tas_units), **place)


def test_vapomir_eto_on_dataarrays_is_vapomir_xarrays():
    """The package's eto with timestep='hourly' and DataArrays goes the way of vapomir.xarray: the
    same bits, the stated units read."""
    xr = pytest.importorskip("xarray")
    import vapomir
    import vapomir.xarray as vx

    time = xr.DataArray(np.datetime64("2015-07-01T01:00") + np.arange(24) * np.timedelta64(60, "m"), dims="time")
    sun = np.clip(np.sin((np.arange(24) - 13) / 12 * np.pi), 0, None)
    readings = dict(tmean=xr.DataArray(np.linspace(290, 305, 24), dims="time", attrs={"units": "K"}),
                    rh=xr.DataArray(np.linspace(80, 25, 24), dims="time"),
                    radiation=xr.DataArray(800 * sun, dims="time", attrs={"units": "W m-2"}), wind=2.5)
    place = dict(latitude=39.4575, longitude=-118.77388, altitude=1208.5, date=time, wind_unit="m/s")
    ours = vapomir.eto("fao56", timestep="hourly", **place, **readings)
    theirs = vx.eto("fao56", timestep="hourly", **place, **readings)
    assert ours.values.tobytes() == theirs.values.tobytes()
    assert np.isfinite(ours.values).all() and ours.attrs["units"] == "mm"
