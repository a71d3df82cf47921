"""ETo over NumPy arrays: argument checking, broadcasting and naming around the core."""

import numbers
import os

import numpy as np

from . import _vapomir

methods = tuple(_vapomir.method_keys)
"""Method names, in the order of the program's method list."""

readings = tuple(_vapomir.reading_names)
"""Names of the readings a record may carry (the batch tool's columns)."""

options = ("mode", "psychrometer", "solarimeter")
"""Names of the options beside the readings."""

_METHOD_NAMES = tuple(_vapomir.method_names)
_DATE_FROM = {"day": 0, "month": 1, "date": 2}
_MODES = ("daily", "monthly")

_RESULT_DETAILS = ("latitude", "altitude", "tmax", "tmin", "sunshine", "sun_ratio", "wind", "soil_heat_flux")


def _one_of(kind, valid):
    return f"{kind} must be one of: " + ", ".join(valid)


def _method_index(method):
    """Index of a method given by its name (``"penman-monteith"``) or list name ("Penman Monteith")."""
    if isinstance(method, str):
        wanted = method.strip().lower()
        for i, (key, name) in enumerate(zip(methods, _METHOD_NAMES)):
            if wanted in (key, name.lower()):
                return i
    raise ValueError(f"unknown method {method!r}; " + _one_of("method", methods))


def _numbers(name, value):
    """A float64 array of a reading or station value; NaN marks a missing value."""
    if value is None:
        return np.array(np.nan)
    array = np.asarray(value)
    if array.dtype.kind not in "biuf":
        raise TypeError(f"{name} must be numbers (a scalar or an array), got {array.dtype} values")
    return array.astype(np.float64, copy=False)


def _flags(name, value):
    array = np.asarray(value)
    if array.dtype.kind not in "biu":
        raise TypeError(f"{name} must be True or False (a scalar or an array), got {array.dtype} values")
    return array.astype(np.uint8, copy=False)


def _south(hemisphere, latitude):
    """The hemisphere as south flags, and the latitude without sign when it is signed (hemisphere None)."""
    if hemisphere is None:
        return (latitude < 0).astype(np.uint8), np.abs(latitude)
    array = np.asarray(hemisphere)
    if array.dtype.kind not in "UO":
        raise TypeError(f"hemisphere must be 'N' or 'S' (or None for a signed latitude), got {array.dtype} values")
    upper = np.char.upper(np.char.strip(array.astype(str)))
    north = np.isin(upper, ("N", "NORTH"))
    south = np.isin(upper, ("S", "SOUTH"))
    if not np.all(north | south):
        bad = array[~(north | south)].flat[0] if array.ndim else array.item()
        raise ValueError(f"hemisphere must be 'N' or 'S' (or None for a signed latitude), got {bad!r}")
    return south.astype(np.uint8), latitude


def _date_values(day, month, date, mode):
    """(mode, date_from, values): the day of the year or month of every record."""
    given = [name for name, value in (("day", day), ("month", month), ("date", date)) if value is not None]
    if len(given) != 1:
        raise ValueError("give exactly one of day, month and date" + (f" (got {', '.join(given)})" if given else ""))
    if mode is not None and mode not in _MODES:
        raise ValueError(f"unknown mode {mode!r}; " + _one_of("mode", _MODES))
    if date is not None:
        dates = np.asarray(date)
        if dates.dtype.kind != "M":
            try:
                dates = dates.astype("datetime64[D]")
            except (TypeError, ValueError):
                raise TypeError(f"date must be datetime64 values (or dates NumPy can read), got {dates.dtype}") from None
        monthly = mode == "monthly"
        days = dates.astype("datetime64[D]")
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


def _thread_count(threads):
    if threads is None:
        return os.cpu_count() or 1
    if not isinstance(threads, numbers.Integral) or isinstance(threads, bool) or threads < 1:
        raise ValueError(f"threads must be a whole number of at least 1 (or None for every core), got {threads!r}")
    return int(threads)


def _is_xarray(values):
    for value in values:
        module = type(value).__module__
        if module.startswith("xarray."):
            return True
    return False


def _run(method, latitude, altitude, hemisphere, day, month, date, threads, full, given):
    index = _method_index(method)
    readings_given, options_given = _split_arguments(given)
    mode = options_given.get("mode")
    monthly, date_from, date_value = _date_values(day, month, date, mode)
    latitude = _numbers("latitude", latitude)
    south, latitude = _south(hemisphere, latitude)
    station = {
        "latitude": latitude,
        "hemisphere": south,
        "altitude": _numbers("altitude", altitude),
        date_from: date_value,
        "psychrometer": _flags("psychrometer", options_given.get("psychrometer", False)),
        "solarimeter": _flags("solarimeter", options_given.get("solarimeter", False)),
    }
    record_readings = {name: _numbers(name, value) for name, value in readings_given.items()}
    shape = _broadcast_shape({**record_readings, **station})
    n = int(np.prod(shape, dtype=np.int64))
    missing = np.array([np.nan])
    result = _vapomir.calc_records(
        n, index, monthly, _DATE_FROM[date_from],
        _flat(station["latitude"], shape), _flat(south, shape), _flat(station["altitude"], shape),
        _flat(date_value, shape), _flat(station["psychrometer"], shape), _flat(station["solarimeter"], shape),
        [_flat(record_readings[name], shape) if name in record_readings else missing for name in readings],
        full, _thread_count(threads))
    return shape, result


def _shaped(array, shape):
    array = array.reshape(shape)
    return array[()] if array.ndim == 0 else array


def eto(method, *, latitude, altitude, hemisphere="N", day=None, month=None, date=None, threads=1,
        **readings_and_options):
    """Reference evapotranspiration (ETo) of every record, in mm/d.

    Every reading and station value is a scalar or an array; they broadcast
    together as in NumPy (a latitude per grid cell, a day per time step). A
    record is what the batch tool calls a row: it is checked and calculated
    exactly as the batch tool checks and calculates a row, to the last bit.

    Parameters
    ----------
    method : str
        One of :data:`vapomir.methods`: ``"hargreaves"``, ``"penman-monteith"``,
        ``"fao-penman"``, ``"penman"``, ``"open-water"`` (or the list names such
        as ``"Penman Monteith"``).
    latitude : float or array_like
        Degrees, without sign, from 0 to below 58 (the hemisphere says which
        side); with ``hemisphere=None`` a signed latitude, negative in the south.
        NaN refuses the record.
    altitude : float or array_like
        Metres above sea level, 0 to 5000.
    hemisphere : {"N", "S", None} or array_like of str
        ``"N"`` (default) or ``"S"``; None reads the sign of the latitude.
    day : int or array_like, optional
        Day of the year, 1 to 366 (daily mode).
    month : int or array_like, optional
        Month, 1 to 12 (monthly mode: the month's mean daily ETo, calculated for
        its 15th day).
    date : datetime64 or array_like, optional
        Dates: their true day of the year in daily mode (29 February is day 60
        in a leap year), their month with ``mode="monthly"``. NaT refuses the
        record. Give exactly one of day, month and date.
    threads : int or None, default 1
        Threads that share the records; None for one per core. The GIL is
        released while the core calculates.
    **readings_and_options
        The readings, NaN or absent where missing, each read to tenths of its
        unit as the window reads a typed number, and out of range refusing the
        record:

        - ``tmax``, ``tmin``: maximum and minimum temperature, °C, -20.0 to 50.0
        - ``tdry``, ``twet``: dry-bulb and wet-bulb temperature, °C, -20.0 to 50.0
        - ``rh``: relative humidity, %, 0 to 100.0
        - ``sunshine``: sunshine hours, h, 0 to 24.0
        - ``radiation``: solar radiation, MJ/m²/d, 0 to 30.0
        - ``wind``: wind run, km/d, 0 to 1000.0

        Hargreaves needs tmax and tmin; the other methods also need sunshine
        and wind, tdry and twet with a psychrometer or rh without one, and
        radiation with a solarimeter. Options:

        - ``mode``: ``"daily"`` or ``"monthly"`` (with ``date``; day and month
          say it themselves)
        - ``psychrometer``: bool or array of bool, the station has wet-bulb and
          dry-bulb thermometers (default False)
        - ``solarimeter``: bool or array of bool, the station measures solar
          radiation (default False)

    Returns
    -------
    numpy.ndarray of float64
        ETo in mm/d, in the broadcast shape of the arguments (a NumPy scalar
        when every argument is a scalar); NaN where a record did not complete.
        xarray DataArrays in give a DataArray out (see :mod:`vapomir.xarray`).

    Raises
    ------
    ValueError
        An unknown method or mode, arguments that do not broadcast, a bad
        hemisphere or thread count.
    TypeError
        An unknown argument, or a value of the wrong type.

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
    if _is_xarray([latitude, altitude, hemisphere, day, month, date, *readings_and_options.values()]):
        from . import xarray as vx
        return vx.eto(method, latitude=latitude, altitude=altitude, hemisphere=hemisphere, day=day,
                      month=month, date=date, threads=threads, **readings_and_options)
    shape, result = _run(method, latitude, altitude, hemisphere, day, month, date, threads, False,
                         readings_and_options)
    return _shaped(result["eto"], shape)


def calc(method, *, latitude, altitude, hemisphere="N", day=None, month=None, date=None, threads=1,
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
        - ``eto``: ETo, mm/d (the month's mean daily ETo in monthly mode)
        - ``eto_text``: the caption, "6.7 mm/d" or the month's total "132.1 mm/m"
        - ``rh``, ``rs``: relative humidity (%) and solar radiation (MJ/m²/d)
          used, read or derived; NaN for Hargreaves, which uses neither
        - ``ra``: extraterrestrial radiation, MJ/m²/d
        - ``max_sun``: maximum possible sunshine hours, h
        - ``estimated``: the values estimated for missing readings ("": these
          methods estimate nothing)

        and the quantities of the details table: ``latitude`` (°, negative in
        the south), ``altitude`` (m), ``tmax``, ``tmin`` (°C, as used),
        ``sunshine`` (h), ``sun_ratio``, ``wind`` (km/d), ``soil_heat_flux``
        (MJ/m²/d); the last four NaN for Hargreaves.

        Values beyond ``status``, ``message`` and ``day_no`` are NaN (texts "")
        where a record did not complete. Every float is the 32-bit value the
        core holds, widened to float64 exactly.

    Examples
    --------
    >>> import vapomir
    >>> r = vapomir.calc("hargreaves", latitude=[30, 60], altitude=100, day=183, tmax=34.2, tmin=21.5)
    >>> list(r["status"])
    ['completed', 'warning']
    >>> r["message"][1]
    'Value for latitude must be between 0 - 58°'
    """
    if _is_xarray([latitude, altitude, hemisphere, day, month, date, *readings_and_options.values()]):
        from . import xarray as vx
        return vx.calc(method, latitude=latitude, altitude=altitude, hemisphere=hemisphere, day=day,
                       month=month, date=date, threads=threads, **readings_and_options)
    shape, result = _run(method, latitude, altitude, hemisphere, day, month, date, threads, True,
                         readings_and_options)
    status = np.asarray(_vapomir.status_names)[result["status"]]
    n = status.size
    estimated = np.empty(n, dtype=object)
    estimated[:] = ""
    out = {
        "status": status, "message": result["message"], "day_no": result["day_no"], "eto": result["eto"],
        "eto_text": result["eto_text"], "rh": result["rh"], "rs": result["rs"], "ra": result["ra"],
        "max_sun": result["max_sun"], "estimated": estimated,
    }
    out.update({name: result[name] for name in _RESULT_DETAILS})
    return {name: _shaped(array, shape) for name, array in out.items()}


result_names = ("status", "message", "day_no", "eto", "eto_text", "rh", "rs", "ra", "max_sun", "estimated",
                *_RESULT_DETAILS)
"""Keys of the mapping :func:`calc` returns, in order."""
