"""Random records through vapomir-batch and through the package: every number and text equal.

For a historical method the batch tool writes a float with 9 significant digits,
which reads back to the same 32-bit value; the package gives that 32-bit value
widened to float64. Both must hold the same float32, bit for bit. For a standard
method the batch tool writes the shortest text that reads back to the same
double, and the package gives that double. Status, message, estimates, day
number and caption must be the same texts.
"""

import csv
import io
import os
import subprocess

import numpy as np
import pytest

import vapomir

BATCH = os.environ.get("VAPOMIR_BATCH")
ROWS = 2000
FLOAT_COLUMNS = ("rh", "rs", "ra", "max_sun", "eto")
# The batch tool's names of the humidity and radiation used, apart from its input's rh.
BATCH_COLUMNS = {"rh": "rh_used", "rs": "rs_used"}
HISTORICAL_METHODS = 5

# Reading ranges of the window, and how far beyond them some values go so that they are refused.
READING_RANGES = {
    "tmax": (-20, 50), "tmin": (-20, 50), "tdry": (-20, 50), "twet": (-20, 50),
    "rh": (0, 100), "sunshine": (0, 24), "radiation": (0, 30), "wind": (0, 1000),
}
# The readings only the standard methods read, with their physical ranges.
STANDARD_RANGES = {
    "tdew": (-60, 60), "rhmax": (0, 100), "rhmin": (0, 100), "ea": (0, 10), "tmean_prev": (-60, 60),
    "tmean_next": (-60, 60),
}
# How often a reading's cell is empty: often enough for the standard methods to go
# through every humidity and radiation they can take, and to estimate.
MISSING_SHARE = {"tdry": 0.3, "twet": 0.1, "rh": 0.3, "sunshine": 0.2, "radiation": 0.4, "wind": 0.05,
                 "tdew": 0.6, "rhmax": 0.5, "rhmin": 0.5, "ea": 0.5, "tmean_prev": 0.4, "tmean_next": 0.6}

# Runs of the batch tool with its options, and the same options for the package.
RUNS = {
    "defaults": ([], {}),
    "wind m/s at 10 m": (["--wind-unit", "m/s", "--wind-height", "10"], dict(wind_unit="m/s", wind_height=10)),
    "estimates": (["--estimate-missing"], dict(estimate_missing=True)),
    "every option": (["--estimate-missing", "--wind-unit", "km/h", "--wind-height", "3.5", "--angstrom-a", "0.2",
                      "--angstrom-b", "0.55", "--krs", "0.19", "--tdew-offset", "2.5",
                      "--psychrometer-coefficient", "0.0008"],
                     dict(estimate_missing=True, wind_unit="km/h", wind_height=3.5, angstrom_a=0.2, angstrom_b=0.55,
                          krs=0.19, tdew_offset=2.5, psychrometer_coefficient=0.0008)),
}
# The wind's spread in each unit: calm to gale, a few beyond every range.
WIND_SPREAD = {"km/d": 900, "m/s": 12, "km/h": 40}


def reading_values(rng, n, wind_unit):
    """Mostly sound readings: tmin below tmax and the wet bulb below the dry bulb, bar a few."""
    tmax = rng.uniform(-15, 48, n)
    tmin = tmax - rng.uniform(-1, 15, n)
    tdry = rng.uniform(-15, 48, n)
    rhmax = rng.uniform(40, 100, n)
    tmean = (tmax + tmin) / 2
    values = {
        "tmax": tmax, "tmin": tmin, "tdry": tdry, "twet": tdry - rng.uniform(-1, 12, n),
        "rh": rng.uniform(0, 100, n), "sunshine": rng.uniform(0, 14, n), "radiation": rng.uniform(0, 30, n),
        "wind": rng.uniform(0, WIND_SPREAD[wind_unit], n),
        "tdew": tmin - rng.uniform(-1, 8, n), "rhmax": rhmax, "rhmin": rhmax - rng.uniform(-3, 60, n),
        "ea": rng.uniform(0, 4, n), "tmean_prev": tmean + rng.uniform(-6, 6, n),
        "tmean_next": tmean + rng.uniform(-6, 6, n),
    }
    ranges = {**READING_RANGES, **STANDARD_RANGES, "wind": (0, 1.1 * WIND_SPREAD[wind_unit])}
    for name, (low, high) in ranges.items():
        beyond = rng.random(n) < 0.02
        values[name] = np.where(beyond, rng.uniform(low - 0.2 * (high - low), high + 0.2 * (high - low), n),
                                values[name])
    return values


def reading_texts(rng, values, missing_share):
    """Texts of readings as a data file holds them, and the numbers Python reads from them."""
    kind = rng.integers(0, 40, values.size)
    missing = rng.random(values.size) < missing_share
    texts, numbers = [], []
    for v, k, gap in zip(values, kind, missing):
        if k == 0 or gap:
            texts.append(rng.choice(["", "NA", "-"]))
            numbers.append(np.nan)
            continue
        if k <= 12:
            v = round(v, 1)
        elif k <= 25:
            v = round(v, 2)  # halves of tenths: ties to even
        text = repr(float(v))
        texts.append(text)
        numbers.append(float(text))
    return texts, np.array(numbers)


def random_file(rng, date_kind, wind_unit="km/d"):
    n = ROWS
    columns, numbers = {}, {}
    for name, values in reading_values(rng, n, wind_unit).items():
        columns[name], numbers[name] = reading_texts(rng, values, MISSING_SHARE.get(name, 0))
    # Latitudes up to 90 for the standard methods (polar day and night too), a few beyond.
    latitude = np.where(rng.random(n) < 0.15, rng.uniform(58, 90, n), rng.uniform(0, 58, n))
    latitude = np.where(rng.random(n) < 0.03, rng.uniform(-5, 95, n), latitude)
    latitude = np.where(rng.random(n) < 0.5, np.round(latitude, 2), latitude)
    columns["latitude"] = [repr(float(v)) for v in latitude]
    numbers["latitude"] = latitude
    altitude = np.where(rng.random(n) < 0.02, rng.uniform(-700, 9500, n), np.round(rng.uniform(0, 3000, n)))
    columns["altitude"] = [repr(float(v)) for v in altitude]
    numbers["altitude"] = altitude
    south = rng.random(n) < 0.3
    columns["hemisphere"] = ["S" if s else "N" for s in south]
    numbers["hemisphere"] = np.where(south, "S", "N")
    for flag in ("psychrometer", "solarimeter"):
        on = rng.random(n) < 0.3
        columns[flag] = ["1" if f else "0" for f in on]
        numbers[flag] = on
    if date_kind == "day":
        day = rng.integers(1, 367, n)
        columns["day"] = [str(d) for d in day]
        numbers["day"] = day
    elif date_kind == "month":
        month = rng.integers(1, 13, n)
        columns["month"] = [str(m) for m in month]
        numbers["month"] = month
    else:
        dates = np.datetime64("1996-01-01") + rng.integers(0, 365 * 12, n).astype("timedelta64[D]")
        columns["date"] = [str(d) for d in dates]
        numbers["date"] = dates
    header = list(columns)
    lines = [",".join(header)]
    lines += [",".join(columns[name][i] for name in header) for i in range(n)]
    return "\n".join(lines) + "\n", numbers


def run_batch(text, mode, options):
    # "-" marks a missing reading in these files, as it does for the package's NaN.
    done = subprocess.run([BATCH, "--method", "all", "--mode", mode, "--missing", ",NA,-", *options],
                          input=text.encode(),
                          capture_output=True, check=False)
    assert done.returncode in (0, 1), done.stderr.decode()
    return list(csv.DictReader(io.StringIO(done.stdout.decode())))


def as_float32(cells):
    return np.array([np.float32(c) if c != "" else np.float32(np.nan) for c in cells], dtype=np.float32)


def as_float64(cells):
    return np.array([float(c) if c != "" else np.nan for c in cells], dtype=np.float64)


def same_float32(expected, actual):
    """Equal bit patterns, NaN meeting NaN."""
    actual32 = actual.astype(np.float32)
    return np.array_equal(expected.view(np.uint32), actual32.view(np.uint32)) or (
        np.array_equal(np.isnan(expected), np.isnan(actual32))
        and np.array_equal(expected[~np.isnan(expected)].view(np.uint32),
                           actual32[~np.isnan(actual32)].view(np.uint32)))


def same_float64(expected, actual):
    """Equal bit patterns, NaN meeting NaN."""
    return np.array_equal(np.isnan(expected), np.isnan(actual)) and np.array_equal(
        expected[~np.isnan(expected)].view(np.uint64), actual[~np.isnan(actual)].view(np.uint64))


@pytest.mark.skipif(not BATCH, reason="VAPOMIR_BATCH names the batch tool (set by ctest)")
@pytest.mark.parametrize("date_kind,mode,run", [("day", "daily", "defaults"), ("month", "monthly", "defaults"),
                                                ("date", "daily", "defaults"), ("date", "monthly", "defaults"),
                                                ("day", "daily", "wind m/s at 10 m"),
                                                ("date", "daily", "estimates"), ("month", "monthly", "estimates"),
                                                ("day", "daily", "every option")])
def test_every_value_equals_the_batch_tool(date_kind, mode, run):
    batch_options, options = RUNS[run]
    rng = np.random.default_rng(12 + len(date_kind) + len(mode) + 100 * list(RUNS).index(run))
    text, numbers = random_file(rng, date_kind, options.get("wind_unit", "km/d"))
    rows = run_batch(text, mode, batch_options)
    # --method all writes one row per method for each record, in the order of vapomir.methods.
    per_record = len(vapomir.methods)
    assert len(rows) == ROWS * per_record
    date_args = {date_kind: numbers[date_kind]}
    if date_kind == "date":
        date_args["mode"] = mode
    arguments = dict(latitude=numbers["latitude"], altitude=numbers["altitude"], hemisphere=numbers["hemisphere"],
                     psychrometer=numbers["psychrometer"], solarimeter=numbers["solarimeter"], **date_args,
                     **{name: numbers[name] for name in (*READING_RANGES, *STANDARD_RANGES)}, **options)
    statuses, standard_statuses, estimated = set(), set(), set()
    for m, method in enumerate(vapomir.methods):
        batch = rows[m::per_record]
        assert {row["method"] for row in batch} == {method}
        got = vapomir.calc(method, threads=2, **arguments)
        for column in ("status", "message", "eto_text"):
            expected = [row[column] for row in batch]
            assert list(got[column]) == expected, f"{method}: {column} differs"
        # The batch tool writes the estimates only when asked to estimate; the package always.
        expected = [row["estimated"] for row in batch] if "estimated" in batch[0] else [""] * ROWS
        assert list(got["estimated"]) == expected, f"{method}: estimated differs"
        day_no = [int(row["day_no"]) if row["day_no"] else 0 for row in batch]
        assert got["day_no"].tolist() == day_no, f"{method}: day_no differs"
        for column in FLOAT_COLUMNS:
            cells = [row[BATCH_COLUMNS.get(column, column)] for row in batch]
            if m < HISTORICAL_METHODS:
                assert same_float32(as_float32(cells), got[column]), f"{method}: {column} differs"
            else:
                assert same_float64(as_float64(cells), got[column]), f"{method}: {column} differs"
        assert np.array_equal(vapomir.eto(method, **arguments), got["eto"], equal_nan=True)
        if m < HISTORICAL_METHODS:
            statuses |= set(got["status"])
        else:
            standard_statuses |= set(got["status"])
            estimated |= set(got["estimated"])
    # The random records reach every outcome but the rare calculation error.
    assert {"completed", "warning", "refused"} <= statuses
    assert standard_statuses == {"completed", "refused"}
    if options.get("estimate_missing"):
        assert len(estimated) > 3, estimated
