#!/usr/bin/python3
"""Golden results of the Python package, compared bit for bit with expected/python.txt.

    python_golden.py [--update]

Each case calls vapomir.eto (or vapomir.calc) on arrays read from the generated inputs
in inputs/ and writes every value it gives: numbers as float.hex (so the comparison is
of the float64 bits, with every NaN written "nan"), texts as JSON, the shape and dtype,
a pandas result's index, the warnings the call raised and the error it ended with. The
package is imported from PYTHONPATH (the build tree's python/ directory).
"""

import csv
import datetime
import json
import os
import sys
import warnings

import numpy as np

import vapomir

HERE = os.path.dirname(os.path.abspath(__file__))
INPUTS = os.path.join(HERE, "inputs")
EXPECTED = os.path.join(HERE, "expected", "python.txt")

METHODS = vapomir.methods
STANDARD = ("fao56", "asce-short", "asce-tall")


# Reading the inputs as a user of the package would: cells that are not numbers become NaN.

def table(name, delimiter=","):
    """The rows of an input file as dicts; rows with the wrong number of fields are left out."""
    with open(os.path.join(INPUTS, name), encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f, delimiter=delimiter))
    header = [cell.lower() for cell in rows[0]]
    return [dict(zip(header, row)) for row in rows[1:] if len(row) == len(header)]


def number(text, decimal_comma=False):
    if decimal_comma:
        text = text.replace(",", ".")
    try:
        return float(text)
    except ValueError:
        return float("nan")


def numbers(rows, column, decimal_comma=False):
    return np.array([number(row.get(column, ""), decimal_comma) for row in rows], dtype=np.float64)


def dates(rows, layout="%Y-%m-%d", column="date", unit="D"):
    """datetime64 of each row's date (the leading date of a stamp), NaT where it is no date."""
    out = []
    for row in rows:
        text = row[column]
        try:
            stamp = datetime.datetime.strptime(text if unit != "D" else text[:10], layout)
            out.append(np.datetime64(stamp, unit))
        except ValueError:
            out.append(np.datetime64("NaT", unit))
    return np.array(out, dtype=f"datetime64[{unit}]")


def latitude_of(text, default):
    """A station column's latitude: signed degrees or degrees with N or S; NaN when unreadable."""
    text = text.strip()
    if not text:
        return default
    sign = 1.0
    if text[-1] in "NS":
        sign = -1.0 if text[-1] == "S" else 1.0
        text = text[:-1]
    return sign * number(text)


def readings(rows, names, decimal_comma=False):
    return {name: numbers(rows, name, decimal_comma) for name in names}


DAILY_READINGS = ("tmax", "tmin", "rh", "sunshine", "wind")
STANDARD_READINGS = ("tmax", "tmin", "tdry", "twet", "rh", "sunshine", "radiation", "wind", "tdew", "rhmax",
                     "rhmin", "ea")
HOURLY_READINGS = ("tmean", "rh", "tdew", "ea", "radiation", "wind")


# The record of each case: its values written one field a line.

def hex_values(array):
    return " ".join(float.hex(float(v)) if v == v else "nan" for v in np.asarray(array, dtype=np.float64).ravel())


def field_lines(name, value):
    """Lines for one result: shape and dtype, then its values."""
    if hasattr(value, "index") and hasattr(value, "to_numpy"):  # a pandas Series
        index = [str(i) for i in value.index]
        return [f"{name}.index: {json.dumps(index)}"] + field_lines(name, value.to_numpy())
    if hasattr(value, "dims") and hasattr(value, "values"):  # an xarray DataArray
        lines = [f"{name}.dims: {json.dumps([str(d) for d in value.dims])}"]
        units = value.attrs.get("units")
        if units is not None:
            lines.append(f"{name}.units: {json.dumps(str(units))}")
        return lines + field_lines(name, value.values)
    array = np.asarray(value)
    head = f"{name} {list(array.shape)} {array.dtype.kind}{array.dtype.itemsize}"
    if array.dtype.kind == "f":
        return [f"{head}: {hex_values(array)}"]
    if array.dtype.kind in "iub":
        return [f"{head}: {' '.join(str(int(v)) for v in array.ravel())}"]
    return [f"{head}: {json.dumps([str(v) for v in array.ravel()], ensure_ascii=False)}"]


def run_case(name, call):
    """The lines of one case: the call's results, its warnings and any error it ended with."""
    lines = [f"[{name}]"]
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        try:
            result = call()
        except Exception as error:  # an error's text is kept as a result
            result = None
            lines.append(f"error: {type(error).__name__}: {error}")
    if hasattr(result, "columns"):  # a pandas DataFrame: its index once, then each column
        lines.append(f"index: {json.dumps([str(i) for i in result.index])}")
        for key in result.columns:
            lines += field_lines(str(key), result[key].to_numpy())
    elif hasattr(result, "data_vars"):  # an xarray Dataset
        for key in result.data_vars:
            lines += field_lines(str(key), result[key])
    elif isinstance(result, dict):
        for key, value in result.items():
            lines += field_lines(key, value)
    elif result is not None:
        lines += field_lines("eto", result)
    for w in caught:
        lines.append(f"warning: {w.category.__name__}: {w.message}")
    return lines


# The cases.

def daily_cases():
    rows = table("daily_mixed.csv")
    latitudes = {"VLC-01": 44.9, "PAL-02": 38.2, "NRD-03": 56.5, "LEAP": 44.9, "BAD": 44.9}
    base = dict(latitude=np.array([latitudes[row["station"]] for row in rows]), altitude=160.0,
                date=dates(rows), **readings(rows, DAILY_READINGS))
    for method in METHODS:
        yield f"daily {method}", lambda method=method: vapomir.eto(method, **base)
    small = {key: value[:40] if np.ndim(value) else value for key, value in base.items()}
    yield "daily calc penman-monteith", lambda: vapomir.calc("penman-monteith", **small)
    yield "daily calc fao56 estimates", lambda: vapomir.calc("fao56", estimate_missing=True, **small)

    rows = table("daily_ms.csv")
    ms = dict(latitude=52.1, altitude=2, date=dates(rows), wind_unit="m/s", wind_height=10,
              **readings(rows, DAILY_READINGS + ("tdew",)))
    for method in METHODS:
        yield f"wind m/s 10 m {method}", lambda method=method: vapomir.eto(method, **ms)
    yield "wind km/h threads", lambda: vapomir.eto("penman", **dict(ms, wind_unit="km/h", wind_height=0.5), threads=2)

    rows = table("daily_semicolon.csv", delimiter=";")
    semicolon = dict(latitude=40.4, altitude=650, date=dates(rows, "%d/%m/%Y"),
                     **readings(rows, ("tmax", "tmin", "rh", "sunshine", "wind", "radiation", "tdew"), True))
    semicolon = {key: np.where(value <= -99, np.nan, value) if key not in ("date", "latitude", "altitude") else value
                 for key, value in semicolon.items()}
    for method in METHODS:
        yield f"semicolon {method}", lambda method=method: vapomir.eto(method, **semicolon)


def standard_cases():
    rows = table("daily_standard.csv")
    base = dict(latitude=np.array([latitude_of(row["latitude"], 44.9) for row in rows]),
                altitude=np.array([number(row["altitude"]) if row["altitude"] else 0.0 for row in rows]),
                date=dates(rows), **readings(rows, STANDARD_READINGS))
    for method in METHODS:
        yield f"standard {method}", lambda method=method: vapomir.eto(method, **base)
    for method in ("penman-monteith", "fao-penman") + STANDARD:
        yield f"standard instruments {method}", lambda method=method: vapomir.eto(
            method, psychrometer=True, solarimeter=True, psychrometer_coefficient=0.0008, angstrom_a=0.2,
            angstrom_b=0.55, **base)
    for method in STANDARD:
        yield f"standard estimates {method}", lambda method=method: vapomir.eto(
            method, estimate_missing=True, tdew_offset=2.5, krs=0.19, **base)
    first = {key: value[:90] if np.ndim(value) else value for key, value in base.items()}
    yield "standard calc asce-tall", lambda: vapomir.calc("asce-tall", estimate_missing=True, **first)


def dayno_cases():
    rows = table("daily_dayno.csv")
    base = dict(latitude=33.9, hemisphere="S", altitude=50, day=numbers(rows, "day"),
                **readings(rows, ("tmax", "tmin", "tdry", "twet", "rh", "sunshine", "radiation", "wind")))
    for method in METHODS:
        yield f"day numbers south {method}", lambda method=method: vapomir.eto(method, **base)
    yield "day numbers instruments", lambda: vapomir.eto("fao-penman", psychrometer=True, solarimeter=True, **base)


def units_cases():
    rows = table("daily_units.csv")
    base = dict(latitude=36.6, altitude=0, date=dates(rows, "%Y-%j"), wind_height=10, solarimeter=True,
                units={"tmax": "degF", "tmin": "degF", "ea": "hPa", "radiation": "W/m2", "wind": "mph"},
                **readings(rows, ("tmax", "tmin", "ea", "radiation", "wind", "sunshine", "rh")))
    for method in METHODS:
        yield f"units {method}", lambda method=method: vapomir.eto(method, **base)


def monthly_cases():
    rows = table("monthly.csv")
    latitudes = {"VLC-01": 44.9, "SOU-09": -25.0, "EQU-00": 1.5}
    base = dict(latitude=np.array([latitudes[row["station"]] for row in rows]), altitude=160, mode="monthly",
                month=numbers(rows, "month"),
                **readings(rows, DAILY_READINGS + ("tmean_prev", "tmean_next", "tdew", "radiation")))
    for method in METHODS:
        yield f"monthly {method}", lambda method=method: vapomir.eto(method, **base)
    yield "monthly calc fao56", lambda: vapomir.calc("fao56", **base)
    rows = table("monthly_dates.csv")
    yield "monthly from dates penman", lambda: vapomir.eto(
        "penman", latitude=44.9, altitude=0, mode="monthly", date=dates(rows), **readings(rows, DAILY_READINGS))


def hourly_cases():
    rows = table("hourly.csv")
    stations = {}
    for row in rows:
        stations.setdefault(row["station"], []).append(row)
    position = dict(latitude=47.46, longitude=8.55, altitude=422, utc_offset=1, wind_unit="m/s")
    for station, station_rows in stations.items():
        stamps = dates(station_rows, "%Y-%m-%d %H:%M", unit="m")
        kept = [row for row, stamp in zip(station_rows, stamps) if not np.isnat(stamp)]  # a stamp is needed
        given = dict(date=dates(kept, "%Y-%m-%d %H:%M", unit="m"), **readings(kept, HOURLY_READINGS))
        for method in STANDARD:
            yield f"hourly {station} {method}", lambda method=method, given=given: vapomir.eto(
                method, timestep="hourly", **position, **given)
    # The three stations as the cells of a grid on the first station's clock.
    count = min(len(r) for r in stations.values())
    first = next(iter(stations.values()))[:count]
    grid = {name: np.stack([numbers(r[:count], name) for r in stations.values()], axis=1) for name in HOURLY_READINGS}
    stamps = np.datetime64(first[0]["date"].replace(" ", "T"), "m") + np.arange(count) * np.timedelta64(60, "m")
    cells = dict(latitude=np.array([47.46, 46.8, 46.0]), longitude=np.array([8.55, 6.9, 8.96]),
                 altitude=np.array([422.0, 490.0, 273.0]))
    for method in STANDARD:
        yield f"hourly grid {method}", lambda method=method: vapomir.eto(
            method, timestep="hourly", date=stamps, utc_offset=1, wind_unit="m/s", **cells, **grid)
    yield "hourly calc asce-short", lambda: vapomir.calc(
        "asce-short", timestep="hourly", date=stamps[:48], utc_offset=1, wind_unit="m/s", latitude=47.46,
        longitude=8.55, altitude=422, **{name: value[:48, 0] for name, value in grid.items()})

    rows = table("hourly_30min.csv")
    half = dict(date=dates(rows, "%d.%m.%Y %H:%M", unit="m"), **readings(rows, HOURLY_READINGS))
    for method in STANDARD:
        yield f"half hours {method}", lambda method=method: vapomir.eto(
            method, timestep="hourly", latitude=-12.05, longitude=-77.03, altitude=154, utc_offset=-5,
            period_minutes=30, wind_unit="m/s", **half)

    rows = table("hourly_units.csv")
    start = dict(date=dates(rows, "%Y-%m-%dT%H:%M:%S", unit="m"), **readings(rows, HOURLY_READINGS))
    for method in STANDARD:
        yield f"hours by start {method}", lambda method=method: vapomir.eto(
            method, timestep="hourly", latitude=41, longitude=2, altitude=0, utc_offset=2, hour_label="start",
            night_rs_rso=0.6, units={"tmean": "degF", "tdew": "degF", "radiation": "W/m2", "wind": "mph"}, **start)


def pandas_cases():
    import pandas as pd

    rows = [row for row in table("daily_mixed.csv") if row["station"] == "VLC-01"]
    index = pd.to_datetime([row["date"][:10] for row in rows], format="%Y-%m-%d", errors="coerce")
    keep = ~index.isna() & ~index.duplicated()
    index = index[keep]
    series = {name: pd.Series(values[keep], index=index, name=name)
              for name, values in readings(rows, DAILY_READINGS).items()}
    # The wind Series lacks every seventh day: a missing reading for those days after alignment.
    series["wind"] = series["wind"].iloc[[i for i in range(len(index)) if i % 7 != 3]]
    for method in ("penman-monteith", "hargreaves", "fao56"):
        yield f"pandas {method}", lambda method=method: vapomir.eto(method, latitude=44.9, altitude=160, **series)
    nullable = dict(series, rh=series["rh"].astype("Float64").mask(series["rh"] > 90, pd.NA))
    yield "pandas nullable asce-short", lambda: vapomir.eto("asce-short", latitude=44.9, altitude=160, **nullable)
    window = {name: value.iloc[:40] for name, value in series.items()}
    yield "pandas calc open-water", lambda: vapomir.calc("open-water", latitude=44.9, altitude=160, **window)


def xarray_cases():
    import xarray as xr

    rows = table("daily_mixed.csv")
    names = ["VLC-01", "PAL-02", "NRD-03"]
    count = 100
    by_station = [[row for row in rows if row["station"] == name][:count] for name in names]
    time = dates(by_station[0])
    values = {name: np.stack([numbers(r, name) for r in by_station], axis=1) for name in DAILY_READINGS}
    coords = dict(time=np.arange(count), station=names)
    arrays = {name: xr.DataArray(value, dims=("time", "station"), coords=coords) for name, value in values.items()}
    arrays["tmax"] = (arrays["tmax"] + 273.15).assign_attrs(units="K")
    arrays["wind"] = (arrays["wind"] / 86.4).assign_attrs(units="m s-1")
    latitude = xr.DataArray([44.9, 38.2, 56.5], dims="station", coords=dict(station=names))
    date = xr.DataArray(time, dims="time", coords=dict(time=np.arange(count)))
    for method in ("penman-monteith", "fao56", "asce-tall"):
        yield f"xarray {method}", lambda method=method: vapomir.eto(
            method, latitude=latitude, altitude=160, date=date, **arrays)
    try:
        import dask  # noqa: F401
    except ImportError:
        return
    chunked = {name: value.chunk({"station": 1, "time": 40}) for name, value in arrays.items()}
    yield "xarray dask fao56", lambda: vapomir.eto(
        "fao56", latitude=latitude, altitude=160, date=date, **chunked).compute()
    window = {name: value.isel(time=slice(0, 12)) for name, value in arrays.items()}
    yield "xarray calc penman", lambda: vapomir.xarray.calc(
        "penman", latitude=latitude, altitude=160, date=date.isel(time=slice(0, 12)), **window)


def error_cases():
    """Arguments the package refuses: the errors' texts are kept too."""
    day = dict(latitude=44.9, altitude=160, day=191, tmax=33.4, tmin=18.9, rh=48, sunshine=13.1, wind=210)
    yield "error unknown method", lambda: vapomir.eto("thornthwaite", **day)
    yield "error unknown unit", lambda: vapomir.eto("fao56", units={"wind": "furlong/fortnight"}, **day)
    yield "error broadcast", lambda: vapomir.eto("fao56", **dict(day, tmax=np.zeros(3), day=np.arange(1, 5)))
    yield "error timestep", lambda: vapomir.eto("fao56", timestep="weekly", **day)
    yield "error hourly day", lambda: vapomir.eto("fao56", timestep="hourly", **day)
    yield "error two dates", lambda: vapomir.eto("fao56", date="2023-07-10", **day)
    yield "error text reading", lambda: vapomir.eto("fao56", **dict(day, tmax="hot"))
    yield "error wind unit", lambda: vapomir.eto("fao56", wind_unit="mph", **day)
    yield "error impossible date", lambda: vapomir.eto("fao56", **dict(day, day=None, date="2023-02-30"))
    yield "error hourly historical", lambda: vapomir.eto(
        "penman", timestep="hourly", latitude=47, longitude=8, altitude=0,
        date=np.array(["2024-06-20T12:00"], dtype="datetime64[m]"), tmean=20, rh=50, radiation=2, wind=2)
    yield "scalars and texts", lambda: vapomir.calc(
        "Penman Monteith", latitude=44.9, altitude=160, date=["2023-07-10", "2023-07-11 12:00", "2024-02-29"],
        tmax=[33.4, None, 31.2], tmin=18.9, rh=48, sunshine=13.1, wind=210)


def all_lines():
    lines = ["# golden results of python_golden.py: one case a [heading], one result a line"]
    groups = (daily_cases, standard_cases, dayno_cases, units_cases, monthly_cases, hourly_cases, pandas_cases,
              xarray_cases, error_cases)
    names = set()
    for group in groups:
        for name, call in group():
            assert name not in names, f"case {name} twice"
            names.add(name)
            lines += run_case(name, call)
    return lines


def first_difference(expected, actual):
    """A short account of the first line that differs, by case, field and value."""
    case = "(start)"
    for number, (want, got) in enumerate(zip(expected, actual), start=1):
        if want.startswith("["):
            case = want
        if want == got:
            continue
        out = [f"line {number}, case {case}:"]
        want_head, _, want_values = want.partition(": ")
        got_head, _, got_values = got.partition(": ")
        if want_head == got_head and " " in want_values:
            for i, (a, b) in enumerate(zip(want_values.split(" "), got_values.split(" "))):
                if a != b:
                    out.append(f"  {want_head}: value {i} expected {a}, got {b}")
                    break
            else:
                out.append(f"  {want_head}: {len(want_values.split())} values expected, "
                           f"got {len(got_values.split())}")
        else:
            out.append(f"  expected: {want[:300]}")
            out.append(f"  got:      {got[:300]}")
        return "\n".join(out)
    return f"expected {len(expected)} lines, got {len(actual)}"


def main():
    update = sys.argv[1:] == ["--update"]
    if sys.argv[1:] and not update:
        sys.exit(f"usage: {sys.argv[0]} [--update]")
    lines = all_lines()
    cases = sum(line.startswith("[") for line in lines)
    if update:
        os.makedirs(os.path.dirname(EXPECTED), exist_ok=True)
        with open(EXPECTED, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        print(f"wrote {cases} cases to {EXPECTED}")
        return
    with open(EXPECTED, encoding="utf-8") as f:
        expected = f.read().split("\n")[:-1]
    if expected == lines:
        print(f"all {cases} cases match")
        return
    differing = sum(a != b for a, b in zip(expected, lines)) + abs(len(expected) - len(lines))
    print(f"FAIL: {differing} lines differ from {EXPECTED}")
    print(first_difference(expected, lines))
    sys.exit(1)


if __name__ == "__main__":
    main()
