"""ETo over NumPy arrays: argument checking, broadcasting and naming around the core.

The docstrings of :func:`eto` and :func:`calc` are also those of
:func:`vapomir.eto` and :func:`vapomir.calc`, which call these for NumPy
arguments and :mod:`vapomir.xarray` for xarray ones.
"""

import datetime
import numbers
import os
import sys

import numpy as np

from . import _facts, _notices, _units, _vapomir
from ._facts import METHODS as methods, OPTIONS as options, READINGS as readings, WIND_UNITS as wind_units

_DATE_FROM = {"day": 0, "month": 1, "date": 2}


def _methods_table():
    """The methods as a table of text, one line each, in list order."""
    header = ("method", "list name", "family", "gives", "periods")
    rows = [(f'``"{key}"``', name, family, result,
             f"{periods[0]} only" if len(periods) == 1 else " and ".join(periods))
            for key, name, family, result, periods in zip(methods, _facts.METHOD_NAMES, _facts.METHOD_FAMILIES,
                                                          _facts.METHOD_RESULTS, _facts.METHOD_PERIODS)]
    widths = [max(len(row[i]) for row in (header, *rows)) for i in range(len(header))]

    def line(cells):
        return "  ".join(cell.ljust(width) for cell, width in zip(cells, widths)).rstrip()

    rule = line(["=" * width for width in widths])
    return [rule, line(header), rule, *map(line, rows), rule]


def _listing_methods(function):
    """The function, its docstring's ``{methods}`` line replaced by the table of methods, indented as that line,
    and the core's figures written in."""
    if function.__doc__ is None:  # python -OO
        return function
    lines = []
    for text in function.__doc__.split("\n"):
        if text.strip() == "{methods}":
            indent = text[:len(text) - len(text.lstrip())]
            lines.extend(indent + row for row in _methods_table())
        else:
            lines.append(text)
    low, high = _facts.STANDARD_RANGES["altitude"]
    function.__doc__ = ("\n".join(lines).replace("{standard_altitude}", f"{low:g} to {high:g}")
                        .replace("{least_likely_wind_run}", f"{_vapomir.least_likely_wind_run:g}"))
    return function


def _is_missing(item):
    """None, NaN and pandas' NA (read without importing pandas) mark a missing value."""
    pandas = sys.modules.get("pandas")
    return item is None or (pandas is not None and item is pandas.NA) or (
        isinstance(item, numbers.Real) and item != item)


def _object_numbers(name, array):
    """A float64 array of an object array's numbers, NaN for its missing values."""
    out = np.empty(array.shape, dtype=np.float64)
    for index, item in np.ndenumerate(array):
        if _is_missing(item):
            out[index] = np.nan
        elif isinstance(item, numbers.Real) and not isinstance(item, (bool, np.bool_)):
            out[index] = float(item)
        else:
            raise TypeError(f"{name} must be numbers (a scalar or an array), got {item!r}")
    return out


def _numbers(name, value):
    """A float64 array of a reading or station value; NaN marks a missing value.

    True and False are not numbers here: a flag given for a reading is a mistake, not 1 or 0.
    """
    if value is None:
        return np.array(np.nan)
    array = np.asarray(value)
    if array.dtype.kind == "O":
        return _object_numbers(name, array)
    if array.dtype.kind in "US" and array.size:
        raise TypeError(f"{name} must be numbers (a scalar or an array), got text {array.flat[0]!r}")
    if array.dtype.kind not in "iuf":
        raise TypeError(f"{name} must be numbers (a scalar or an array), got {array.dtype} values")
    return array.astype(np.float64, copy=False)


def _flags(name, value):
    array = np.asarray(value)
    if array.dtype.kind not in "biu":
        raise TypeError(f"{name} must be True or False (a scalar or an array), got {array.dtype} values")
    other = (array != 0) & (array != 1)
    if np.any(other):
        raise ValueError(f"{name} must be True or False (or 1 or 0), got {array[other].flat[0]}")
    return array.astype(np.uint8, copy=False)


_HEMISPHERE_NAMES = "hemisphere must be 'N' or 'S' (or None, the default, for a signed latitude)"


def _south(hemisphere, latitude):
    """South flags and the latitude as the core takes it, without sign.

    A negative latitude is in the south. A hemisphere given for a latitude without sign says its
    side; given for a negative latitude it must say south. One hemisphere for every record that
    says north of a negative latitude is refused here, as the batch tool refuses such a
    --hemisphere before reading a row; a hemisphere per record leaves such a record's latitude
    negative, which the core refuses, as the batch tool refuses a row whose columns disagree.
    """
    negative = latitude < 0
    if hemisphere is None:
        return negative.astype(np.uint8), np.abs(latitude)
    array = np.asarray(hemisphere)
    if array.dtype.kind not in "UO":
        raise TypeError(f"{_HEMISPHERE_NAMES}, got {array.dtype} values")
    upper = np.char.upper(np.char.strip(array.astype(str)))
    north = np.isin(upper, ("N", "NORTH"))
    south = np.isin(upper, ("S", "SOUTH"))
    if not np.all(north | south):
        bad = array[~(north | south)].flat[0] if array.ndim else array.item()
        raise ValueError(f"{_HEMISPHERE_NAMES}, got {bad!r}")
    if array.ndim == 0 and north and np.any(negative):
        value = latitude[negative].flat[0] if latitude.ndim else latitude.item()
        raise ValueError(f"latitude {value:g} is south of the equator but hemisphere says 'N'; "
                         f"give hemisphere=None for a signed latitude")
    return south.astype(np.uint8), np.where(negative & south, -latitude, latitude)


_DATE_KINDS = "dates (datetime64, datetime.date or 'YYYY-MM-DD' text with an optional time)"


def _date_item(item):
    """One date of an object array as datetime64. A time-zone-aware time keeps its local calendar
    date rather than moving to UTC (00:30 on 1 June in Madrid is 1 June)."""
    if _is_missing(item):
        return np.datetime64("NaT")
    if isinstance(item, datetime.datetime) and item.tzinfo is not None:
        item = item.replace(tzinfo=None)
    if isinstance(item, (datetime.date, np.datetime64, str)):
        try:
            return np.datetime64(item)
        except ValueError:
            pass
    raise ValueError(f"date: {item!r} is not a date; date must be {_DATE_KINDS}")


def _calendar_days(date):
    """The dates as datetime64[D]; a number is refused rather than read as days since 1970."""
    dates = np.asarray(date)
    if dates.dtype.kind == "O":
        items = [_date_item(item) for item in dates.flat]
        dates = np.array(items, dtype=None if items else "datetime64[D]").reshape(dates.shape)
    elif dates.dtype.kind == "U":
        try:
            dates = dates.astype("datetime64")
        except ValueError:
            for item in dates.flat:
                _date_item(str(item))
            raise
    if dates.dtype.kind != "M":
        raise TypeError(f"date must be {_DATE_KINDS}, got {dates.dtype} values; give a day of the year as day=")
    return dates.astype("datetime64[D]")


def _date_values(day, month, date, mode):
    """(mode, date_from, values): the day of the year or month of every record."""
    given = [name for name, value in (("day", day), ("month", month), ("date", date)) if value is not None]
    if len(given) != 1:
        raise ValueError("give exactly one of day, month and date" + (f" (got {', '.join(given)})" if given else ""))
    if mode is not None and mode not in _facts.MODES:
        raise ValueError(f"unknown mode {mode!r}; " + _facts.one_of("mode", _facts.MODES))
    if date is not None:
        monthly = mode == "monthly"
        days = _calendar_days(date)
        if monthly:
            values = (days.astype("datetime64[M]").astype(np.int64) % 12 + 1).astype(np.float64)
        else:
            # The true day of the year: 29 February is day 60 and 31 December of a leap year day 366.
            values = (days - days.astype("datetime64[Y]")).astype(np.int64).astype(np.float64) + 1
        values = np.where(np.isnat(days), np.nan, values)
        return monthly, "date", values
    own = "day" if day is not None else "month"
    monthly = own == "month"
    if mode is not None and mode != ("monthly" if monthly else "daily"):
        raise ValueError(f"{mode} mode needs {'month' if mode == 'monthly' else 'day'} or date, got {own}")
    return monthly, own, _numbers(own, day if day is not None else month)


def _broadcast_shape(arrays):
    """The common shape of the named arrays; names the first two that do not broadcast."""
    shape = ()
    seen = []
    for name, array in arrays.items():
        try:
            shape = np.broadcast_shapes(shape, array.shape)
        except ValueError:
            for other, other_array in seen:
                try:
                    np.broadcast_shapes(other_array.shape, array.shape)
                except ValueError:
                    raise ValueError(
                        f"{other} and {name} do not broadcast: {other_array.shape} and {array.shape}") from None
            raise ValueError(f"{name} does not broadcast with the other arguments: {array.shape} and {shape}") from None
        seen.append((name, array))
    return shape


def _flat(array, shape):
    """One value for every record, or a single value that the core repeats."""
    if array.size == 1:
        return np.ascontiguousarray(array.reshape(1))
    return np.ascontiguousarray(np.broadcast_to(array, shape)).reshape(-1)


def _split_arguments(given):
    readings_given, options_given = {}, {}
    for name, value in given.items():
        if name in readings:
            readings_given[name] = value
        elif name in options:
            options_given[name] = value
        else:
            raise TypeError(f"unknown argument {name!r}; readings: {', '.join(readings)}; "
                            f"options: {', '.join(options)}, threads")
    return readings_given, options_given


def _reading_options(given):
    """The options of the readings as the core takes them; the core checks their ranges."""
    chosen = {}
    for name in _facts.READING_OPTIONS:
        if name not in given:
            continue
        value = given[name]
        if _facts.OPTION_KINDS[name] == "wind unit":
            if value not in wind_units:
                raise ValueError(f"unknown {name} {value!r}; " + _facts.one_of(name, wind_units))
        elif _facts.OPTION_KINDS[name] == "flag":
            if not isinstance(value, (bool, np.bool_)):
                raise TypeError(f"{name} must be True or False, got {value!r}")
            value = bool(value)
        else:
            if not isinstance(value, numbers.Real) or isinstance(value, (bool, np.bool_)):
                raise TypeError(f"{name} must be a number (one value for every record), got {value!r}")
            value = float(value)
        chosen[name] = value
    return chosen


def _thread_count(threads):
    if threads is None:
        return os.cpu_count() or 1
    if not isinstance(threads, numbers.Integral) or isinstance(threads, bool) or threads < 1:
        raise ValueError(f"threads must be a whole number of at least 1 (or None for every core), got {threads!r}")
    return int(threads)


def _run(method, full, notice, *, latitude, altitude, hemisphere=None, day=None, month=None, date=None, units=None,
         threads=1, **given):
    """(shape, results) of the records; with ``notice``, a wind that looks like m/s is warned of."""
    index = _facts.method_index(method)
    readings_given, options_given = _split_arguments(given)
    reading_options = _reading_options(options_given)
    wind_unit_given = _notices.wind_unit_given(options_given, units)
    units = _units.wind_into_option(_units.chosen_units(units), reading_options)
    mode = options_given.get("mode")
    monthly, date_from, date_value = _date_values(day, month, date, mode)
    latitude = _numbers("latitude", latitude)
    south, latitude = _south(hemisphere, latitude)
    station = {
        "latitude": latitude,
        "hemisphere": south,
        "altitude": _units.in_base_unit("altitude", _numbers("altitude", altitude), units),
        date_from: date_value,
        "psychrometer": _flags("psychrometer", options_given.get("psychrometer", False)),
        "solarimeter": _flags("solarimeter", options_given.get("solarimeter", False)),
    }
    record_readings = {name: _units.in_base_unit(name, _numbers(name, value), units)
                       for name, value in readings_given.items()}
    shape = _broadcast_shape({**record_readings, **station})
    n = int(np.prod(shape, dtype=np.int64))
    missing = np.array([np.nan])
    result = _vapomir.calc_records(
        n, index, monthly, _DATE_FROM[date_from],
        _flat(station["latitude"], shape), _flat(south, shape), _flat(station["altitude"], shape),
        _flat(date_value, shape), _flat(station["psychrometer"], shape), _flat(station["solarimeter"], shape),
        [_flat(record_readings[name], shape) if name in record_readings else missing for name in readings],
        full, _thread_count(threads), **reading_options)
    if notice:
        _notices.warn_if_winds_look_like_speeds(method, record_readings.get("wind"), wind_unit_given)
    return shape, result


def _shaped(array, shape):
    array = array.reshape(shape)
    return array[()] if array.ndim == 0 else array


@_listing_methods
def eto(method, *, latitude, altitude, hemisphere=None, day=None, month=None, date=None, units=None, threads=1,
        **readings_and_options):
    """Reference evapotranspiration (ETo) of every record, in mm/d.

    Every reading and station value is a scalar or an array; they broadcast
    together as in NumPy (a latitude per grid cell, a day per time step). A
    record is what the batch tool calls a row: it is checked and calculated
    exactly as the batch tool checks and calculates a row, to the last bit.

    Parameters
    ----------
    method : str
        One of :data:`vapomir.methods`, or its name in the program's method
        list, in any case, for days and periods alike. The historical methods reproduce the program's
        window bit for bit; the standard ones are FAO-56's and ASCE-EWRI
        2005's, in double precision. A method giving ETr has a tall (alfalfa)
        reference, the others grass:

        {methods}
    latitude : float or array_like
        Decimal degrees (not radians), negative in the south: -33.9 is 33.9° S.
        Its size must be below 58 for the historical methods, at most 90 for
        the standard ones. NaN refuses the record.
    altitude : float or array_like
        Metres above sea level: 0 to 5000 for the historical methods,
        {standard_altitude} for the standard ones.
    hemisphere : {None, "N", "S"} or array_like of str
        None (default): the sign of the latitude says the side. ``"N"`` or
        ``"S"`` gives the side of a latitude without sign; a negative latitude
        with ``"N"`` is refused (ValueError), as the two disagree.
    day : int or array_like, optional
        Day of the year, 1 to 366 (daily mode).
    month : int or array_like, optional
        Month, 1 to 12 (monthly mode: the month's mean daily ETo; the
        historical methods calculate it for the month's 15th day).
    date : datetime64 or array_like, optional
        Dates: their true day of the year in daily mode (29 February is day 60
        in a leap year), their month with ``mode="monthly"``. NaT refuses the
        record. Give exactly one of day, month and date.
    units : dict, optional
        The unit of a reading or of the altitude when it is not vapomir's,
        such as ``{"tmax": "degF", "tmin": "degF", "radiation": "ly/d",
        "wind": "mph"}``; the values are converted on reading, before any
        check, by the same table as the batch tool's ``--units``.
        Temperatures ``degC`` (default), ``degF``, ``K``; radiation
        ``MJ/m2/d`` (default), ``W/m2`` (the mean over the day), ``ly/d``,
        ``kWh/m2/d``; wind ``km/d`` (default), ``m/s``, ``km/h``, ``mph``,
        ``kn``; vapour pressure (``ea``) ``kPa`` (default), ``hPa``, ``mbar``;
        altitude ``m`` (default), ``ft``; sunshine ``h``. ``wind_unit`` is
        the same as a unit for ``wind`` here; giving both, they must agree.
        With ``timestep="hourly"`` the radiation is the period's mean rate:
        ``MJ/m2/h`` (default), ``W/m2``, ``ly/h``, ``kWh/m2/h``; ``tmean``
        takes the temperature units.
    timestep : {"daily", "hourly"}, default "daily"
        ``"hourly"`` (fao56, asce-short, asce-tall) takes periods of a day:
        ``date`` a datetime64 array of the stamps (the end of each period, or
        its start with ``hour_label="start"``), time the first axis of the
        readings, ``longitude`` and ``utc_offset`` (hours the stamps' clock is
        ahead of UTC) beside a signed latitude and the altitude, the readings
        ``tmean``, ``rh`` or ``tdew`` or ``ea``, ``radiation`` and ``wind``,
        and ``period_minutes``, ``night_rs_rso``; ETo is in mm per period,
        each cell's night cloudiness carried along its periods in time order.
        hemisphere, day and month are refused there.
    threads : int or None, default 1
        Threads that share the records; None for one per core. The GIL is
        released while the core calculates.
    **readings_and_options
        The readings (the batch tool's columns), NaN or absent where missing.
        The historical methods read each to tenths of its unit, as the window
        reads a typed number, within the window's ranges; the standard methods
        read it as given, within its physical range. Out of range refuses the
        record.

        ================================  ===========  =============  ============
        reading                           unit         historical     standard
        ================================  ===========  =============  ============
        ``tmax``, ``tmin``                °C           -20.0 to 50.0  -60 to 60
        ``tdry``, ``twet``                °C           -20.0 to 50.0  -60 to 60
        ``rh``                            %            0 to 100.0     0 to 100
        ``sunshine``                      h            0 to 24.0      0 to 24
        ``radiation``                     MJ/m²/d      0 to 30.0      0 to 50
        ``wind``                          wind_unit    0 to 1000.0    0 to 100 m/s
        ``tdew``                          °C           (not read)     -60 to 60
        ``rhmax``, ``rhmin``              %            (not read)     0 to 100
        ``ea``                            kPa          (not read)     0 to 10
        ``tmean_prev``, ``tmean_next``    °C           (not read)     -60 to 60
        ================================  ===========  =============  ============

        ``tdry`` and ``twet`` are the dry and wet bulb; the historical methods
        check the wind as km/d at 2 m after ``wind_unit`` and ``wind_height``,
        the standard ones as read, in ``wind_unit``, up to the same as 100 m/s.

        Hargreaves needs tmax and tmin; the other historical methods also need
        sunshine and wind, tdry and twet with a psychrometer or rh without one,
        and radiation with a solarimeter. The standard methods need tmax and
        tmin, a humidity (in FAO-56's order of preference: tdry and twet, tdew,
        rhmax and rhmin, rhmax, rh, ea), radiation or sunshine, and wind;
        tmean_prev and tmean_next (mean temperature of the months before and
        after) give the soil heat flux of a month. Options, each one value for
        every record:

        - ``mode``: ``"daily"`` or ``"monthly"`` (with ``date``; day and month
          say it themselves)
        - ``psychrometer``: bool or array of bool, the station has wet-bulb and
          dry-bulb thermometers (historical methods; default False)
        - ``solarimeter``: bool or array of bool, the station measures solar
          radiation (historical methods; default False)
        - ``wind_unit``: the unit of ``wind``, ``"km/d"`` (a wind run, the
          default), ``"m/s"`` or ``"km/h"``, for every method
        - ``wind_height``: metres above ground of the wind reading, 0.5 to 100
          (default 2); other than 2 it is taken to 2 m by FAO-56 eq. 47, for
          every method
        - ``angstrom_a``, ``angstrom_b``: radiation from sunshine, FAO-56
          eq. 35, 0 to 1 (default 0.25 and 0.50)
        - ``krs``: radiation from the temperature range, FAO-56 eq. 50, 0 to 1
          (default 0.16 inland; 0.19 for coastal stations)
        - ``estimate_missing``: bool (default False); the standard methods take
          FAO-56's estimates for a missing humidity (dew point at tmin minus
          ``tdew_offset``), radiation (eq. 50) and wind (2 m/s), named in
          :func:`calc`'s ``estimated``, instead of refusing the record
        - ``tdew_offset``: °C, 0 to 20 (default 0; 2 to 3 for arid stations)
        - ``psychrometer_coefficient``: FAO-56 eq. 16's apsy for the standard
          methods, 1/°C, above 0 to 0.01 (default 0.000662, ventilated;
          0.000800 naturally ventilated, 0.001200 indoors)

    Returns
    -------
    numpy.ndarray of float64
        ETo in mm/d, in the broadcast shape of the arguments (a NumPy scalar
        when every argument is a scalar); NaN where a record did not complete.
        xarray DataArrays in give a DataArray out (see :mod:`vapomir.xarray`),
        dask arrays a dask array, calculated block by block when computed.
        pandas Series in give a Series named ``eto`` out, on the index of
        the Series: they are aligned by index as pandas arithmetic aligns
        them (a label one Series lacks is a missing reading there), their
        ``DatetimeIndex`` gives the dates when day, month and date are not
        given (its local calendar date when it has a time zone), and nullable
        dtypes are read with ``pd.NA`` as missing. Arrays beside Series are
        taken in the order of their index.

    Warns
    -----
    VapomirWarning
        A method that reads the wind is given winds without any unit (no
        ``wind_unit``, no ``units`` entry, no units attribute of a DataArray)
        and every one is below {least_likely_wind_run} km/d: they look like
        m/s read as km/d. The result is as asked. A dask-backed wind is not
        looked at.

    Raises
    ------
    ValueError
        An unknown method, mode, unit or wind unit, an option out of its
        range, arguments that do not broadcast, a text that is not a date, a
        hemisphere that is not N or S or that says north of a negative
        latitude, a bad thread count, Series that cannot be aligned; the
        message names the argument.
    TypeError
        An unknown argument, or a value of the wrong type (text or True and
        False for a reading, a number for a date).

    See Also
    --------
    calc : every value of the calculation and why a record did not complete.

    Examples
    --------
    >>> import vapomir
    >>> float(vapomir.eto("penman-monteith", latitude=30, altitude=100, day=183,
    ...                   tmax=34.2, tmin=21.5, rh=55, sunshine=11.2, wind=180))
    6.7097978591918945
    """
    shape, result = _run(method, False, True, latitude=latitude, altitude=altitude, hemisphere=hemisphere, day=day,
                         month=month, date=date, units=units, threads=threads, **readings_and_options)
    return _shaped(result["eto"], shape)


def calc(method, *, latitude, altitude, hemisphere=None, day=None, month=None, date=None, units=None, threads=1,
         **readings_and_options):
    """Every value of the calculation of every record, and why a record did not complete.

    Takes the arguments of :func:`eto`.

    Returns
    -------
    dict of numpy.ndarray
        Arrays in the broadcast shape of the arguments (NumPy scalars when
        every argument is a scalar), the batch tool's output columns:

        - ``status``: ``"completed"``, ``"warning"`` (the window would have
          shown a warning), ``"refused"`` (the record cannot be calculated) or
          ``"error"`` (the calculation failed)
        - ``message``: the reason, on one line ("" when completed)
        - ``day_no``: the day number of the calculation (int16; 0 when refused)
        - ``eto``: ETo, mm/d (the month's mean daily ETo in monthly mode; ETr
          for a method that gives ETr)
        - ``eto_text``: the caption, "6.7 mm/d", the month's total "132.1 mm/m",
          "ETr 7.9 mm/d" for a method that gives ETr
        - ``rh``, ``rs``: relative humidity (%) and solar radiation (MJ/m²/d)
          used, read or derived; NaN for Hargreaves, which uses neither, and
          rh NaN for the standard methods, which take the vapour pressure
        - ``ra``: extraterrestrial radiation, MJ/m²/d
        - ``max_sun``: maximum possible sunshine hours (day length), h
        - ``estimated``: what a standard method took in place of a reading:
          a sunshine up to 0.05 h above the day length taken as the day
          length, and with ``estimate_missing=True`` the estimates for missing
          readings, such as "ea from tmin; rs from temperature" ("" when none)
        - ``qc``: the quality flags of the record's readings, joined by ";"
          ("" when none), for every method and whatever the status: ``tmax<tmin``,
          ``rh>100``, ``ea>es``, ``rs>1.1rso``, ``rs>ra``, ``sunshine>n``,
          ``wind>30m/s``, ``tdew>tmin+2`` and ``<reading>-range`` for a reading
          outside its plausible range. Flags never change a result.

        and the quantities of the details table: ``latitude`` (°, negative in
        the south), ``altitude`` (m), ``tmax``, ``tmin`` (°C, as used),
        ``sunshine`` (h), ``sun_ratio``, ``wind`` (km/d at 2 m),
        ``soil_heat_flux`` (MJ/m²/d); the last four NaN for Hargreaves,
        ``sun_ratio`` NaN and ``sunshine`` NaN unless it gave the radiation for
        the standard methods. The standard methods also give ``net_shortwave``,
        ``net_longwave``, ``net_radiation`` (MJ/m²/d), ``slope`` and
        ``psychrometric_constant`` (kPa/°C), ``es`` and ``ea`` (saturation and
        actual vapour pressure, kPa); NaN for the historical methods.

        Values beyond ``status``, ``message`` and ``day_no`` are NaN (texts "")
        where a record did not complete. A historical method's floats are the
        32-bit values the core holds, widened to float64 exactly; a standard
        method's are the core's float64 values.

        pandas Series in give a DataFrame with these columns on the Series'
        index, dask arrays a dict of dask arrays, xarray DataArrays a Dataset.

    Examples
    --------
    >>> import vapomir
    >>> r = vapomir.calc("hargreaves", latitude=[30, 60], altitude=100, day=183, tmax=34.2, tmin=21.5)
    >>> list(r["status"])
    ['completed', 'warning']
    >>> r["message"][1]
    'Value for latitude must be between 0 - 58° for the historical methods (fao56, asce-short and asce-tall: -90 to 90)'
    """
    shape, result = _run(method, True, True, latitude=latitude, altitude=altitude, hemisphere=hemisphere, day=day,
                         month=month, date=date, units=units, threads=threads, **readings_and_options)
    return _named(result, shape)


def _named(result, shape):
    """The core's results in the order of :data:`vapomir.result_names`, each in the arguments' shape."""
    out = {name: result[name] for name in _facts.RESULT_NAMES}
    out["status"] = np.asarray(_facts.STATUS_NAMES)[result["status"]]
    return {name: _shaped(array, shape) for name, array in out.items()}


# The layers that hand the NumPy layer one block of a larger array at a time (a dask chunk, an
# xarray block) look at the wind's unit once for the whole array, not block by block.

def block_eto(method, **arguments):
    """:func:`eto` of one block of a larger array."""
    shape, result = _run(method, False, False, **arguments)
    return _shaped(result["eto"], shape)


def block_calc(method, **arguments):
    """:func:`calc` of one block of a larger array."""
    shape, result = _run(method, True, False, **arguments)
    return _named(result, shape)
