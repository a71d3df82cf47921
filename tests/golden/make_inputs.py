#!/usr/bin/python3
"""Writes the golden set's input files into inputs/ beside this script.

Deterministic (fixed seeds, standard library only): run it again and the files come
out byte for byte the same, so the expected outputs in expected/ stay valid. The
weather is plausible rather than real; what matters is that the files reach every
reading path of the batch tool: gaps, bad cells, odd dates, several stations, other
column orders, delimiters, decimal commas, units and missing columns.
"""

import calendar
import datetime
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "inputs")


def day_length(latitude, day):
    """Hours from sunrise to sunset (FAO-56 eqs. 24, 25 and 34), to keep most sunshine readings possible."""
    decl = 0.409 * math.sin(2 * math.pi * day / 365 - 1.39)
    x = -math.tan(math.radians(latitude)) * math.tan(decl)
    return 24 / math.pi * math.acos(max(-1.0, min(1.0, x)))


def top_radiation(latitude, day):
    """Ra in MJ/m2/d (FAO-56 eq. 21), so that generated radiation stays mostly below it."""
    phi = math.radians(latitude)
    dr = 1 + 0.033 * math.cos(2 * math.pi * day / 365)
    decl = 0.409 * math.sin(2 * math.pi * day / 365 - 1.39)
    ws = math.acos(max(-1.0, min(1.0, -math.tan(phi) * math.tan(decl))))
    return 24 * 60 / math.pi * 0.082 * dr * (
        ws * math.sin(phi) * math.sin(decl) + math.cos(phi) * math.cos(decl) * math.sin(ws))


def saturation(t):
    return 0.6108 * math.exp(17.27 * t / (t + 237.3))


def dew_point(ea):
    a = math.log(ea / 0.6108)
    return 237.3 * a / (17.27 - a)


def weather_day(rng, latitude, day, warm=0.0):
    """One day's readings in the batch tool's default units (wind as a run in km/d)."""
    season = math.cos(2 * math.pi * (day - 200) / 365) * (1 if latitude >= 0 else -1)
    tmax = 18 + warm + 11 * season + rng.gauss(0, 3)
    tmin = tmax - rng.uniform(5, 15)
    n_max = day_length(latitude, day)
    sun_fraction = rng.uniform(0.05, 0.95)
    sunshine = n_max * sun_fraction
    ra = top_radiation(latitude, day)
    radiation = (0.25 + 0.5 * sun_fraction) * ra * rng.uniform(0.9, 1.05)
    tdew = tmin - rng.uniform(-1, 6)
    ea = saturation(tdew)
    rhmax = min(100.0, 100 * ea / saturation(tmin) + rng.uniform(0, 5))
    rhmin = max(5.0, min(rhmax - 1, 100 * ea / saturation(tmax)))
    rh = (rhmax + rhmin) / 2
    wind = max(0.0, rng.gauss(170, 70))
    tdry = (tmax + tmin) / 2
    twet = tdry - rng.uniform(1, 6)
    return dict(tmax=tmax, tmin=tmin, rh=rh, rhmax=rhmax, rhmin=rhmin, sunshine=sunshine,
                radiation=radiation, wind=wind, tdew=tdew, ea=ea, tdry=tdry, twet=twet)


def fmt(value, decimals=1):
    text = f"{value:.{decimals}f}"
    return "0.0" if text in ("-0.0", "-0") else text


class Table:
    """Rows of cells to be written under a header, with the damage recorded per row."""

    def __init__(self, header):
        self.header = header
        self.rows = []

    def add(self, cells):
        self.rows.append([cells.get(name, "") for name in self.header])

    def write(self, name, delimiter=",", line_end="\n", bom=False, extra_lines=()):
        path = os.path.join(OUT, name)
        with open(path, "w", encoding="utf-8", newline="") as f:
            if bom:
                f.write("\ufeff")
            f.write(delimiter.join(self.header) + line_end)
            for row in self.rows:
                f.write(delimiter.join(row) + line_end)
            for line in extra_lines:
                f.write(line + line_end)


# Damage done to a cell; each entry a column and what to write there (None: the generated value).
BAD_TEXTS = ["25x", "abc", "12.5.1", "--3", "1e400", " 14", "+", "NaN", "NA", "", "inf", "0x1A", "3,5"]


def damage(rng, cells, columns, rate):
    """Breaks cells of a row at the given rate: gaps, texts and values out of any range."""
    if rng.random() >= rate:
        return
    column = rng.choice(columns)
    kind = rng.randrange(4)
    if kind == 0:
        cells[column] = rng.choice(["", "NA", "NaN"])
    elif kind == 1:
        cells[column] = rng.choice(BAD_TEXTS)
    elif kind == 2:
        cells[column] = rng.choice(["-99", "999", "61.5", "-45", "130", "-5", "25.5", "1500", "0"])
    else:
        cells[column] = rng.choice(["-0", "1e1", "0.000001", "100", "50.0", "-20.0", "-20.1", "50.1"])


def daily_mixed(rng):
    """Three stations' days, comma-separated, with a remark column (some quoted with commas):
    gaps, bad texts, out-of-range values, impossible, duplicated and skipped dates."""
    stations = [("VLC-01", 44.9, 0.0), ("PAL-02", 38.2, 3.0), ("NRD-03", 56.5, -4.0)]
    columns = ["tmax", "tmin", "rh", "sunshine", "wind"]
    t = Table(["station", "date", "tmax", "tmin", "rh", "sunshine", "wind", "remark"])
    for name, latitude, warm in stations:
        date = datetime.date(2023, 1, 1) + datetime.timedelta(days=rng.randrange(60))
        for _ in range(150):
            day = date.timetuple().tm_yday
            w = weather_day(rng, latitude, day, warm)
            cells = dict(station=name, date=date.isoformat(), tmax=fmt(w["tmax"]), tmin=fmt(w["tmin"]),
                         rh=fmt(w["rh"], 0), sunshine=fmt(w["sunshine"]), wind=fmt(w["wind"], 0))
            damage(rng, cells, columns, 0.12)
            roll = rng.random()
            if roll < 0.01:
                cells["date"] = rng.choice(["2023-02-30", "2023-13-01", "2023-00-10", "2023-04-31",
                                            "2023/05/01", "", "NA", "10.05.2023", "2023-5-1"])
            elif roll < 0.02:
                cells["date"] = date.isoformat() + rng.choice([" 00:00", "T12:00:00", " 23:59", "T25:00"])
            elif roll < 0.03:
                cells["sunshine"] = fmt(day_length(latitude, day) + rng.choice([0.03, 0.2, 2.0]))
            if rng.random() < 0.04:
                cells["remark"] = rng.choice(['"storm, evening"', "anemometer down", '"said ""calm"""', "ok"])
            t.add(cells)
            step = rng.choices([0, 1, 2, 5], weights=[2, 90, 6, 2])[0]  # 0: the same date again
            date += datetime.timedelta(days=step)
    # A leap year's last days and the first of the next.
    for date in ("2024-02-28", "2024-02-29", "2024-12-30", "2024-12-31", "2025-01-01", "2100-02-29", "1900-03-01"):
        w = weather_day(rng, 44.9, 60 if date[5:7] in ("02", "03") else 365)
        t.add(dict(station="LEAP", date=date, tmax=fmt(w["tmax"]), tmin=fmt(w["tmin"]), rh=fmt(w["rh"], 0),
                   sunshine=fmt(w["sunshine"] * 0.5), wind=fmt(w["wind"], 0)))
    # Every bad text once, in each reading column in turn, on an otherwise good summer day.
    for i, text in enumerate(BAD_TEXTS):
        cells = dict(station="BAD", date=f"2023-07-{i + 1:02d}", tmax="31.0", tmin="17.5", rh="50", sunshine="11.0",
                     wind="180")
        cells[columns[i % len(columns)]] = text
        t.add(cells)
    t.write("daily_mixed.csv")
    return len(t.rows)


def daily_standard(rng):
    """Every reading the standard methods take, in a shuffled column order, with station
    columns (latitude, altitude) per row; each row keeps only some humidity and radiation
    readings so that FAO-56's order of preference is walked through."""
    header = ["wind", "tdew", "date", "tmin", "latitude", "tmax", "rhmax", "rhmin", "radiation", "sunshine",
              "ea", "tdry", "twet", "rh", "station", "altitude"]
    t = Table(header)
    stations = [("ZRH", "47.46", "422", 47.46), ("CPT", "-33.97", "46", -33.97), ("ANT", "", "", 60.2),
                ("TRP", "23.4N", "5", 23.4), ("ARC", "71.3", "12", 71.3), ("STH", "33.9S", "1200", -33.9)]
    humidity_sets = [("tdry", "twet"), ("tdew",), ("rhmax", "rhmin"), ("rhmax",), ("rh",), ("ea",), ()]
    for name, lat_text, alt_text, latitude in stations:
        start = datetime.date(2022, 1, 1) + datetime.timedelta(days=rng.randrange(365))
        for i in range(60):
            date = start + datetime.timedelta(days=5 * i)
            day = date.timetuple().tm_yday
            w = weather_day(rng, latitude, day)
            cells = dict(station=name, date=date.isoformat(), latitude=lat_text, altitude=alt_text,
                         tmax=fmt(w["tmax"]), tmin=fmt(w["tmin"]), wind=fmt(w["wind"], 0))
            keep = rng.choice(humidity_sets)
            if rng.random() < 0.3:  # more than one source: the preferred one wins
                keep = keep + rng.choice(humidity_sets)
            for column in keep:
                decimals = 3 if column == "ea" else 1
                cells[column] = fmt(w[column], decimals)
            if rng.random() < 0.6:
                cells["radiation"] = fmt(w["radiation"], 2)
            if rng.random() < 0.7:
                cells["sunshine"] = fmt(w["sunshine"])
            damage(rng, cells, ["tmax", "tmin", "wind", "tdew", "rhmax", "rhmin", "radiation", "ea", "twet"], 0.1)
            if rng.random() < 0.02:
                cells["radiation"] = fmt(top_radiation(max(-89, min(89, latitude)), day) * 1.3 + 1, 2)
            if rng.random() < 0.02:
                cells["rhmin"], cells["rhmax"] = "80", "60"
            if rng.random() < 0.02:
                cells["tdew"] = fmt(w["tmax"] + 2)
            if rng.random() < 0.02:
                cells["latitude"] = rng.choice(["north", "91", "-90", "95S", "12.5E", "45N", "0"])
            if rng.random() < 0.02:
                cells["altitude"] = rng.choice(["-600", "9500", "abc", "-10", "5001", "100ft"])
            t.add(cells)
    t.write("daily_standard.csv")
    return len(t.rows)


def daily_dayno(rng):
    """Day numbers without a year, with per-row hemisphere, method, mode and instrument columns,
    some of them unreadable."""
    header = ["day", "tmax", "tmin", "tdry", "twet", "rh", "sunshine", "radiation", "wind", "hemisphere",
              "method", "psychrometer", "solarimeter", "latitude"]
    t = Table(header)
    methods = ["", "", "", "0", "1", "2", "3", "4", "5", "6", "7", "hargreaves", "penman", "open-water",
               "fao-penman", "fao56", "asce-short", "asce-tall", "8", "bogus", "Penman Monteith", "FAO56", "-1"]
    for i in range(240):
        day = rng.choice([1, 2, 59, 60, 172, 200, 300, 365, 366]) if i % 10 == 0 else rng.randrange(1, 367)
        latitude = rng.choice([10.0, 33.9, 44.9, 57.9, 58.0, 0.0])
        w = weather_day(rng, latitude, day)
        cells = dict(day=str(day), tmax=fmt(w["tmax"]), tmin=fmt(w["tmin"]), tdry=fmt(w["tdry"]),
                     twet=fmt(w["twet"]), rh=fmt(w["rh"], 0), sunshine=fmt(w["sunshine"] * 0.9),
                     radiation=fmt(w["radiation"], 1), wind=fmt(w["wind"], 0), latitude=fmt(latitude),
                     hemisphere=rng.choice(["", "", "N", "S", "s", "n", "X"]), method=rng.choice(methods),
                     psychrometer=rng.choice(["", "", "0", "1", "yes"]),
                     solarimeter=rng.choice(["", "", "0", "1", "2"]))
        if rng.random() < 0.05:
            cells["day"] = rng.choice(["0", "367", "-1", "1.5", "", "x", "100000"])
        if rng.random() < 0.03:
            cells["twet"] = fmt(w["tdry"] + 1)
        damage(rng, cells, ["tmax", "tmin", "rh", "sunshine", "wind", "radiation", "twet"], 0.08)
        t.add(cells)
    t.write("daily_dayno.csv")
    return len(t.rows)


def daily_ms(rng):
    """A station that writes the wind in m/s at 10 m: every wind value below 20, so the tool
    points it out when read as km/d."""
    t = Table(["date", "tmax", "tmin", "tdew", "rh", "sunshine", "wind", "station"])
    date = datetime.date(2023, 3, 1)
    for _ in range(150):
        day = date.timetuple().tm_yday
        w = weather_day(rng, 52.1, day)
        cells = dict(date=date.isoformat(), tmax=fmt(w["tmax"]), tmin=fmt(w["tmin"]), tdew=fmt(w["tdew"]),
                     rh=fmt(w["rh"], 0), sunshine=fmt(w["sunshine"]), wind=fmt(rng.uniform(0.5, 12)),
                     station="NLD-260")
        damage(rng, cells, ["tdew", "rh", "sunshine"], 0.05)
        t.add(cells)
        date += datetime.timedelta(days=1)
    t.write("daily_ms.csv")
    return len(t.rows)


def daily_semicolon(rng):
    """Semicolons, decimal commas, day-first dates and -99/-999 for missing values, CRLF line ends."""
    t = Table(["date", "tmax", "tmin", "rh", "sunshine", "wind", "radiation", "tdew"])
    date = datetime.date(2023, 5, 1)
    for _ in range(150):
        day = date.timetuple().tm_yday
        w = weather_day(rng, 40.4, day, 4)
        cells = dict(date=date.strftime("%d/%m/%Y"), tmax=fmt(w["tmax"]), tmin=fmt(w["tmin"]), rh=fmt(w["rh"], 0),
                     sunshine=fmt(w["sunshine"]), wind=fmt(w["wind"], 0), radiation=fmt(w["radiation"], 2),
                     tdew=fmt(w["tdew"]))
        damage(rng, cells, ["tmax", "tmin", "rh", "sunshine", "wind", "radiation", "tdew"], 0.1)
        if rng.random() < 0.06:
            cells[rng.choice(["rh", "sunshine", "wind", "tdew"])] = rng.choice(["-99", "-999"])
        if rng.random() < 0.02:
            cells["date"] = rng.choice(["31/02/2023", "2023-05-01", "1/5/23", ""])
        for key in cells:
            if key != "date":
                cells[key] = cells[key].replace(".", ",")
        t.add(cells)
        date += datetime.timedelta(days=1)
    t.write("daily_semicolon.csv", delimiter=";", line_end="\r\n")
    return len(t.rows)


def daily_comma_mistake(rng):
    """Comma-separated in the header, yet a decimal comma in a quoted cell further down."""
    t = Table(["date", "tmax", "tmin", "rh", "sunshine", "wind"])
    date = datetime.date(2023, 8, 1)
    for i in range(20):
        w = weather_day(rng, 44.9, date.timetuple().tm_yday)
        cells = dict(date=date.isoformat(), tmax=fmt(w["tmax"]), tmin=fmt(w["tmin"]), rh=fmt(w["rh"], 0),
                     sunshine=fmt(w["sunshine"]), wind=fmt(w["wind"], 0))
        if i == 7:
            cells["tmax"] = '"' + cells["tmax"].replace(".", ",") + '"'
        t.add(cells)
        date += datetime.timedelta(days=1)
    t.write("daily_decimal_mistake.csv")
    return len(t.rows)


def daily_tab(rng):
    """Tab-separated with a byte-order mark, CRLF, upper-case column names, quoted fields and
    malformed lines (an unbalanced quote, too few and too many fields)."""
    t = Table(["Station", "DATE", "TMAX", "TMin", "RH", "Sunshine", "Wind", "Note"])
    date = datetime.date(2024, 6, 1)
    for i in range(60):
        w = weather_day(rng, 35.0, date.timetuple().tm_yday)
        cells = dict(Station="TAB-1", DATE=date.isoformat(), TMAX=fmt(w["tmax"]), TMin=fmt(w["tmin"]),
                     RH=fmt(w["rh"], 0), Sunshine=fmt(w["sunshine"]), Wind=fmt(w["wind"], 0))
        cells["Note"] = rng.choice(["", "", '"quoted\tcell"', '"two\r\nlines"', "plain"])
        if i == 20:
            cells["Note"] = '"never closed'
        if i == 30:
            cells["Wind"] = fmt(w["wind"], 0) + "\textra"
        if i == 40:
            cells["Note"] = ""
            cells["Wind"] = ""
            cells["Sunshine"] = ""
        t.add(cells)
        date += datetime.timedelta(days=1)
    t.rows.insert(45, ["TAB-1", "2024-07-16"])
    t.write("daily_tab.tsv", delimiter="\t", line_end="\r\n", bom=True)
    return len(t.rows)


def daily_units(rng):
    """Temperatures in degF, radiation in W/m2, wind in mph at 10 m, ea in hPa, altitude in feet,
    dates as year and day of the year."""
    t = Table(["date", "tmax", "tmin", "ea", "radiation", "wind", "sunshine", "rh", "altitude"])
    date = datetime.date(2021, 1, 1)
    for _ in range(120):
        day = date.timetuple().tm_yday
        w = weather_day(rng, 36.6, day, 6)
        cells = dict(date=date.strftime("%Y-%j"), tmax=fmt(w["tmax"] * 1.8 + 32), tmin=fmt(w["tmin"] * 1.8 + 32),
                     ea=fmt(w["ea"] * 10, 2), radiation=fmt(w["radiation"] / 0.0864, 1),
                     wind=fmt(w["wind"] / 38.6, 1), sunshine=fmt(w["sunshine"]), rh=fmt(w["rh"], 0),
                     altitude=rng.choice(["", "", "", "1500", "-20", "17000"]))
        damage(rng, cells, ["tmax", "tmin", "ea", "radiation", "wind"], 0.06)
        t.add(cells)
        date += datetime.timedelta(days=3)
    t.write("daily_units.csv")
    return len(t.rows)


def daily_no_wind(rng):
    """No wind column: the methods that need it cannot run, Hargreaves can."""
    t = Table(["date", "tmax", "tmin", "rh", "sunshine"])
    date = datetime.date(2023, 7, 1)
    for _ in range(15):
        w = weather_day(rng, 44.9, date.timetuple().tm_yday)
        t.add(dict(date=date.isoformat(), tmax=fmt(w["tmax"]), tmin=fmt(w["tmin"]), rh=fmt(w["rh"], 0),
                   sunshine=fmt(w["sunshine"])))
        date += datetime.timedelta(days=1)
    t.write("daily_no_wind.csv")
    return len(t.rows)


def daily_no_date(rng):
    """Readings without any day, month or date column; and a file of a header only."""
    t = Table(["tmax", "tmin", "rh", "sunshine", "wind"])
    for _ in range(5):
        w = weather_day(rng, 44.9, 180)
        t.add(dict(tmax=fmt(w["tmax"]), tmin=fmt(w["tmin"]), rh=fmt(w["rh"], 0), sunshine=fmt(w["sunshine"]),
                   wind=fmt(w["wind"], 0)))
    t.write("daily_no_date.csv")
    Table(["date", "tmax", "tmin", "rh", "sunshine", "wind"]).write("header_only.csv")
    with open(os.path.join(OUT, "empty.csv"), "w", encoding="utf-8") as f:
        pass
    return len(t.rows)


def monthly(rng):
    """Monthly means of three stations over two years, with the neighbouring months' mean
    temperatures for the soil heat flux, gaps and months out of range."""
    t = Table(["station", "month", "tmax", "tmin", "rh", "sunshine", "wind", "tmean_prev", "tmean_next",
               "tdew", "radiation"])
    for name, latitude in (("VLC-01", 44.9), ("SOU-09", -25.0), ("EQU-00", 1.5)):
        means = []
        for year in range(2):
            for month in range(1, 13):
                day = [15, 46, 75, 105, 135, 162, 198, 228, 258, 289, 318, 344][month - 1]
                w = weather_day(rng, latitude, day)
                w["sunshine"] *= 0.85
                means.append((month, w))
        for i, (month, w) in enumerate(means):
            previous = (means[i - 1][1]["tmax"] + means[i - 1][1]["tmin"]) / 2 if i > 0 else None
            following = (means[i + 1][1]["tmax"] + means[i + 1][1]["tmin"]) / 2 if i + 1 < len(means) else None
            cells = dict(station=name, month=str(month), tmax=fmt(w["tmax"]), tmin=fmt(w["tmin"]),
                         rh=fmt(w["rh"], 0), sunshine=fmt(w["sunshine"]), wind=fmt(w["wind"], 0),
                         tmean_prev="" if previous is None else fmt(previous),
                         tmean_next="" if following is None or rng.random() < 0.2 else fmt(following),
                         tdew=fmt(w["tdew"]) if rng.random() < 0.5 else "",
                         radiation=fmt(w["radiation"], 2) if rng.random() < 0.4 else "")
            damage(rng, cells, ["tmax", "tmin", "rh", "sunshine", "wind", "tmean_prev"], 0.1)
            if rng.random() < 0.04:
                cells["month"] = rng.choice(["0", "13", "", "jan", "1.0"])
            t.add(cells)
    t.write("monthly.csv")
    return len(t.rows)


def monthly_dates(rng):
    """Monthly mode read from a date column (the month of each date), dates on odd days."""
    t = Table(["date", "tmax", "tmin", "rh", "sunshine", "wind"])
    for i in range(36):
        year = 2020 + i // 12
        month = i % 12 + 1
        day = rng.randrange(1, calendar.monthrange(year, month)[1] + 1)
        date = datetime.date(year, month, day)
        w = weather_day(rng, 44.9, date.timetuple().tm_yday)
        cells = dict(date=date.isoformat(), tmax=fmt(w["tmax"]), tmin=fmt(w["tmin"]), rh=fmt(w["rh"], 0),
                     sunshine=fmt(w["sunshine"] * 0.8), wind=fmt(w["wind"], 0))
        if i in (5, 17):
            cells["date"] = "2021-02-29" if i == 5 else "2022-13-15"
        damage(rng, cells, ["tmax", "rh", "wind"], 0.08)
        t.add(cells)
    t.write("monthly_dates.csv")
    return len(t.rows)


def hour_weather(rng, hour_of_day, day_tmean, cloud, latitude=47.0):
    """A period's readings from a simple daily course: tmean, rh, tdew, ea, radiation (MJ/m2/h), wind (m/s)."""
    sun = math.sin(math.pi * (hour_of_day - 5.5) / 15) if 5.5 < hour_of_day < 20.5 else 0.0
    peak = 3.3 * math.cos(math.radians(latitude - 23))
    radiation = max(0.0, peak * sun * cloud * rng.uniform(0.9, 1.05))
    tmean = day_tmean + 6 * math.sin(math.pi * (hour_of_day - 9) / 12) + rng.gauss(0, 0.4)
    tdew = day_tmean - 6 + rng.gauss(0, 0.5)
    ea = saturation(tdew)
    rh = min(100.0, 100 * ea / saturation(tmean))
    wind = max(0.0, 1.0 + 2.5 * sun + rng.gauss(0, 0.4))
    return dict(tmean=tmean, rh=rh, tdew=tdew, ea=ea, radiation=radiation, wind=wind)


def hourly(rng):
    """Two stations' hours, stamped at the end of each hour, with a missing hour, a repeated
    stamp, gaps, bad cells and a day that stops early."""
    t = Table(["station", "date", "tmean", "rh", "tdew", "ea", "radiation", "wind"])
    for name, tmean, first in (("ZRH", 17.0, datetime.datetime(2024, 6, 20, 1)),
                               ("PAY", 4.0, datetime.datetime(2024, 12, 28, 1)),
                               ("LUG", 11.0, datetime.datetime(2024, 3, 29, 1))):
        stamp = first
        cloud = 1.0
        for i in range(24 * 7 - 1):
            if stamp.hour == 1:
                cloud = rng.choice([1.0, 0.9, 0.5, 0.25])
            hour_of_day = (stamp.hour - 0.5) % 24
            w = hour_weather(rng, hour_of_day, tmean, cloud)
            cells = dict(station=name, date=stamp.strftime("%Y-%m-%d %H:%M"), tmean=fmt(w["tmean"]))
            source = rng.choice(["rh", "tdew", "ea", "rh", "all"])
            if source == "all":
                cells.update(rh=fmt(w["rh"], 0), tdew=fmt(w["tdew"]), ea=fmt(w["ea"], 3))
            else:
                cells[source] = fmt(w[source], 3 if source == "ea" else 1)
            cells["radiation"] = fmt(w["radiation"], 2)
            cells["wind"] = fmt(w["wind"], 1)
            damage(rng, cells, ["tmean", "rh", "tdew", "radiation", "wind"], 0.06)
            if i == 30:
                cells["rh"], cells["tdew"], cells["ea"] = "104", "", ""
            if i == 50:
                cells["radiation"] = "9.9"
            if i == 70:
                cells["date"] = "2024-06-23 25:00"
            t.add(cells)
            step = 0 if i == 40 else 2 if i == 60 else 1  # a repeated stamp, then a missing hour
            stamp += datetime.timedelta(hours=step)
    t.write("hourly.csv")
    return len(t.rows)


def hourly_30min(rng):
    """Half hours of one station, with its position in columns and the stamps in a day-first layout."""
    t = Table(["date", "latitude", "longitude", "altitude", "tmean", "rh", "radiation", "wind"])
    stamp = datetime.datetime(2023, 9, 10, 0, 30)
    for i in range(144):
        hour_of_day = (stamp.hour + stamp.minute / 60 - 0.25) % 24
        w = hour_weather(rng, hour_of_day, 20.0, 0.85, latitude=-12.0)
        cells = dict(date=stamp.strftime("%d.%m.%Y %H:%M"), latitude="-12.05", longitude="-77.03",
                     altitude="154", tmean=fmt(w["tmean"]), rh=fmt(w["rh"], 0), radiation=fmt(w["radiation"] / 2, 3),
                     wind=fmt(w["wind"], 1))
        if i in (20, 21):
            cells["longitude"] = "" if i == 20 else "200"
        if i == 60:
            cells["latitude"] = "-95"
        damage(rng, cells, ["tmean", "rh", "radiation", "wind"], 0.05)
        t.add(cells)
        stamp += datetime.timedelta(minutes=30)
    t.write("hourly_30min.csv")
    return len(t.rows)


def hourly_units(rng):
    """Hours stamped at their start, in degF, W/m2 and mph, on a clock two hours ahead of UTC,
    with a header that spells the stamps with a T and seconds."""
    t = Table(["date", "tmean", "tdew", "radiation", "wind"])
    stamp = datetime.datetime(2024, 4, 2, 0, 0)
    for i in range(48):
        hour_of_day = (stamp.hour + 0.5 - 1) % 24
        w = hour_weather(rng, hour_of_day, 12.0, 0.7, latitude=41.0)
        cells = dict(date=stamp.strftime("%Y-%m-%dT%H:%M:%S"), tmean=fmt(w["tmean"] * 1.8 + 32),
                     tdew=fmt(w["tdew"] * 1.8 + 32), radiation=fmt(w["radiation"] / 0.0036, 0),
                     wind=fmt(w["wind"] * 2.23694, 1))
        damage(rng, cells, ["tmean", "tdew", "radiation", "wind"], 0.05)
        t.add(cells)
        stamp += datetime.timedelta(hours=1)
    t.write("hourly_units.csv")
    return len(t.rows)


def hourly_no_radiation(rng):
    """Hours without a radiation column."""
    t = Table(["date", "tmean", "rh", "wind"])
    stamp = datetime.datetime(2024, 6, 20, 1)
    for _ in range(6):
        w = hour_weather(rng, stamp.hour - 0.5, 17.0, 1.0)
        t.add(dict(date=stamp.strftime("%Y-%m-%d %H:%M"), tmean=fmt(w["tmean"]), rh=fmt(w["rh"], 0),
                   wind=fmt(w["wind"], 1)))
        stamp += datetime.timedelta(hours=1)
    t.write("hourly_no_radiation.csv")
    return len(t.rows)


def main():
    os.makedirs(OUT, exist_ok=True)
    makers = [daily_mixed, daily_standard, daily_dayno, daily_ms, daily_semicolon, daily_comma_mistake, daily_tab,
              daily_units, daily_no_wind, daily_no_date, monthly, monthly_dates, hourly, hourly_30min,
              hourly_units, hourly_no_radiation]
    total = 0
    for seed, make in enumerate(makers):
        total += make(random.Random(20240601 + seed))  # a seed of its own: changing one file leaves the others
    print(f"{total} rows in {len(os.listdir(OUT))} files under {OUT}")


if __name__ == "__main__":
    main()
