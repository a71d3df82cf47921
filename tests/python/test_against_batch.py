"""Random records through vapomir-batch and through the package: every number and text equal.

The batch tool writes a float with 9 significant digits, which reads back to the
same 32-bit value; the package gives that 32-bit value widened to float64. Both
must hold the same float32, bit for bit, and the same status, message, day
number and caption.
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

# Reading ranges of the window, and how far beyond them some values go so that they are refused.
READING_RANGES = {
    "tmax": (-20, 50), "tmin": (-20, 50), "tdry": (-20, 50), "twet": (-20, 50),
    "rh": (0, 100), "sunshine": (0, 24), "radiation": (0, 30), "wind": (0, 1000),
}


def reading_values(rng, n):
    """Mostly sound readings: tmin below tmax and the wet bulb below the dry bulb, bar a few."""
    tmax = rng.uniform(-15, 48, n)
    tdry = rng.uniform(-15, 48, n)
    values = {
        "tmax": tmax, "tmin": tmax - rng.uniform(-1, 15, n), "tdry": tdry, "twet": tdry - rng.uniform(-1, 12, n),
        "rh": rng.uniform(0, 100, n), "sunshine": rng.uniform(0, 14, n), "radiation": rng.uniform(0, 30, n),
        "wind": rng.uniform(0, 900, n),
    }
    for name, (low, high) in READING_RANGES.items():
        beyond = rng.random(n) < 0.02
        values[name] = np.where(beyond, rng.uniform(low - 0.2 * (high - low), high + 0.2 * (high - low), n),
                                values[name])
    return values


def reading_texts(rng, values):
    """Texts of readings as a data file holds them, and the numbers Python reads from them."""
    kind = rng.integers(0, 40, values.size)
    texts, numbers = [], []
    for v, k in zip(values, kind):
        if k == 0:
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


def random_file(rng, date_kind):
    n = ROWS
    columns, numbers = {}, {}
    for name, values in reading_values(rng, n).items():
        columns[name], numbers[name] = reading_texts(rng, values)
    latitude = np.where(rng.random(n) < 0.03, rng.uniform(-5, 65, n), rng.uniform(0, 58, n))
    latitude = np.where(rng.random(n) < 0.5, np.round(latitude, 2), latitude)
    columns["latitude"] = [repr(float(v)) for v in latitude]
    numbers["latitude"] = latitude
    altitude = np.where(rng.random(n) < 0.02, rng.uniform(-100, 5200, n), np.round(rng.uniform(0, 3000, n)))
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


def run_batch(text, mode):
    done = subprocess.run([BATCH, "--method", "all", "--mode", mode], input=text.encode(),
                          capture_output=True, check=False)
    assert done.returncode in (0, 1), done.stderr.decode()
    return list(csv.DictReader(io.StringIO(done.stdout.decode())))


def as_float32(cells):
    return np.array([np.float32(c) if c != "" else np.float32(np.nan) for c in cells], dtype=np.float32)


def same_float32(expected, actual):
    """Equal bit patterns, NaN meeting NaN."""
    actual32 = actual.astype(np.float32)
    return np.array_equal(expected.view(np.uint32), actual32.view(np.uint32)) or (
        np.array_equal(np.isnan(expected), np.isnan(actual32))
        and np.array_equal(expected[~np.isnan(expected)].view(np.uint32),
                           actual32[~np.isnan(actual32)].view(np.uint32)))


@pytest.mark.skipif(not BATCH, reason="VAPOMIR_BATCH names the batch tool (set by ctest)")
@pytest.mark.parametrize("date_kind,mode", [("day", "daily"), ("month", "monthly"), ("date", "daily"),
                                            ("date", "monthly")])
def test_every_value_equals_the_batch_tool(date_kind, mode):
    rng = np.random.default_rng(12 + len(date_kind) + len(mode))
    text, numbers = random_file(rng, date_kind)
    rows = run_batch(text, mode)
    # --method all writes one row per method for each record, in the order of vapomir.methods.
    per_record = len(rows) // ROWS
    assert len(rows) == ROWS * per_record and per_record >= len(vapomir.methods)
    date_args = {date_kind: numbers[date_kind]}
    if date_kind == "date":
        date_args["mode"] = mode
    statuses = set()
    for m, method in enumerate(vapomir.methods):
        batch = rows[m::per_record]
        got = vapomir.calc(method, latitude=numbers["latitude"], altitude=numbers["altitude"],
                           hemisphere=numbers["hemisphere"], psychrometer=numbers["psychrometer"],
                           solarimeter=numbers["solarimeter"], threads=2, **date_args,
                           **{name: numbers[name] for name in READING_RANGES})
        for column in ("status", "message", "eto_text"):
            expected = [row[column] for row in batch]
            assert list(got[column]) == expected, f"{method}: {column} differs"
        day_no = [int(row["day_no"]) if row["day_no"] else 0 for row in batch]
        assert got["day_no"].tolist() == day_no, f"{method}: day_no differs"
        for column in FLOAT_COLUMNS:
            expected = as_float32([row[column] for row in batch])
            assert same_float32(expected, got[column]), f"{method}: {column} differs"
        assert np.array_equal(vapomir.eto(method, latitude=numbers["latitude"], altitude=numbers["altitude"],
                                          hemisphere=numbers["hemisphere"], psychrometer=numbers["psychrometer"],
                                          solarimeter=numbers["solarimeter"], **date_args,
                                          **{name: numbers[name] for name in READING_RANGES}),
                              got["eto"], equal_nan=True)
        statuses |= set(got["status"])
    # The random records reach every outcome but the rare calculation error.
    assert {"completed", "warning", "refused"} <= statuses
