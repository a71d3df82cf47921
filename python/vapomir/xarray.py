"""ETo on xarray DataArrays and Datasets, lazy on Dask.

The same functions as :func:`vapomir.eto` and :func:`vapomir.calc`, with
xarray's broadcasting by dimension name: a latitude along ``lat``, a date along
``time`` and readings on ``(time, lat, lon)`` give ETo on ``(time, lat, lon)``
with the coordinates of the inputs. Dask-backed inputs give a lazy, chunked
result (``xr.apply_ufunc(..., dask="parallelized")``): each chunk is calculated
by the compiled core where Dask runs it, on a thread of this process or on a
worker of a cluster.

Examples
--------
>>> import vapomir.xarray as vx
>>> et = vx.eto("penman-monteith", dataset=ds, latitude="lat", hemisphere=None,
...             altitude="elevation", date="time", tmax="tasmax", tmin="tasmin",
...             rh="hurs", sunshine="sund", wind="wind")      # doctest: +SKIP
"""

import numpy as np
import xarray as xr

from . import _arrays, _facts, _notices, _vapomir

_TEMPERATURE = ("degC", "°C", "C", "celsius", "Celsius", "deg_C", "degree_Celsius", "degrees_Celsius")
_PERCENT = ("%", "percent")
# Spellings of vapomir's own unit a DataArray may state for an argument. An argument with a
# choice of units is also converted from any unit of the core's table (_vapomir.find_unit:
# "K", "degF", "W m-2", "m s-1"...); any other stated unit is refused, none is taken on trust.
UNITS = {
    "latitude": ("degrees_north", "degree_north", "degrees_N", "degree_N", "°N", "degrees", "degree", "deg", "°"),
    "altitude": ("m", "metre", "metres", "meter", "meters"),
    "tmax": _TEMPERATURE, "tmin": _TEMPERATURE, "tdry": _TEMPERATURE, "twet": _TEMPERATURE,
    "tdew": _TEMPERATURE, "tmean_prev": _TEMPERATURE, "tmean_next": _TEMPERATURE,
    "rh": _PERCENT, "rhmax": _PERCENT, "rhmin": _PERCENT,
    "ea": ("kPa",),
    "sunshine": ("h", "hour", "hours", "hr"),
    "radiation": ("MJ/m2/d", "MJ/m²/d", "MJ m-2 d-1", "MJ m-2 day-1", "MJ/m2/day", "MJ m**-2 d**-1"),
    "wind": ("km/d", "km/day", "km d-1", "km day-1"),
}
# The wind's units by the wind_unit option (the default km/d is UNITS["wind"]).
WIND_UNITS = {
    "km/d": UNITS["wind"],
    "m/s": ("m/s", "m s-1", "m s**-1", "m/sec"),
    "km/h": ("km/h", "km h-1", "km hr-1", "km/hr"),
}

_RESULT_DTYPES = {"status": np.dtype("<U9"), "message": np.dtype(object), "day_no": np.dtype(np.int16),
                  "eto_text": np.dtype(object), "estimated": np.dtype(object),
                  "qc": np.dtype(object)}

# Arguments that are texts by nature, never names of dataset variables.
_TEXT_ARGUMENTS = ("hemisphere", "mode", "wind_unit", "hour_label")


def _resolve(name, value, dataset):
    """A dataset's variable or coordinate for a name given as text, else the value itself."""
    if dataset is not None and isinstance(value, str) and name not in _TEXT_ARGUMENTS:
        if value not in dataset.variables:
            raise KeyError(f"{name}: the dataset has no variable or coordinate {value!r}; "
                           f"it has {', '.join(map(str, dataset.variables))}")
        return dataset[value]
    return value


def _table_unit(name, stated):
    """The core table's name of a unit stated for an argument with a choice of units ("degC" for
    "celsius", "m/s" for "m s-1"); None when it is no unit of that argument's measure."""
    if name == "wind":
        spelled = [unit for unit, spellings in WIND_UNITS.items() if stated in spellings]
    else:
        spelled = [UNITS[name][0]] if stated in UNITS[name] else []
    found = _vapomir.find_unit(_facts.UNIT_MEASURES[name], spelled[0] if spelled else stated)
    return None if found is None else found[0]


def _stated_unit(name, stated, units, wind_unit):
    """The unit to convert an argument from, by the units its DataArray states: None for vapomir's own.

    A stated unit that is not known, that differs from the one ``units`` gives, or, for the wind,
    from a ``wind_unit`` given, is refused.
    """
    if name not in _facts.UNIT_MEASURES:
        if name in UNITS and stated not in UNITS[name]:
            raise ValueError(f"{name} is in {stated!r}; vapomir reads it in {UNITS[name][0]!r} "
                             f"(units accepted: {', '.join(UNITS[name])})")
        return None
    measure = _facts.UNIT_MEASURES[name]
    unit = _table_unit(name, stated)
    if unit is None:
        raise ValueError(f"{name} is in {stated!r}, a unit vapomir does not know; {name} may be in: "
                         f"{_facts.UNIT_NAMES[measure]}")
    if name in units:
        given = _vapomir.find_unit(measure, units[name]) if isinstance(units[name], str) else None
        if given is not None and given[0] != unit:
            raise ValueError(f"{name}: units says {units[name]!r} but the DataArray states {stated!r}")
    if name == "wind" and wind_unit is not None and wind_unit != unit:
        raise ValueError(f"wind is in {stated!r}; vapomir reads it in {wind_unit!r}, as wind_unit says; "
                         f"give wind_unit={unit!r} for wind in {stated!r}, or no wind_unit")
    own = (wind_unit or "km/d") if name == "wind" else _table_unit(name, UNITS[name][0])
    return None if unit == own else unit


def _units_stated(given, units, wind_unit):
    """``units`` with the units the DataArrays among the arguments state."""
    if units is not None and not isinstance(units, dict):
        return units  # refused by name in the NumPy layer
    chosen = dict(units or {})
    for name, value in given.items():
        stated = value.attrs.get("units") if isinstance(value, xr.DataArray) else None
        if stated is not None:
            unit = _stated_unit(name, stated, chosen, wind_unit)
            if unit is not None:
                chosen[name] = unit
    return chosen or units


def _arguments(latitude, altitude, hemisphere, day, month, date, units, readings_and_options, dataset):
    given = {"latitude": latitude, "altitude": altitude, "day": day, "month": month, "date": date,
             **readings_and_options}
    given = {name: _resolve(name, value, dataset) for name, value in given.items() if value is not None}
    units = _units_stated(given, units, readings_and_options.get("wind_unit"))
    if isinstance(hemisphere, xr.DataArray):
        raise TypeError("hemisphere must be 'N', 'S' or None here; give a signed latitude for a grid across the equator")
    # The array with the most dimensions leads, so the result keeps its order of dimensions.
    arrays = dict(sorted(((name, value) for name, value in given.items() if isinstance(value, xr.DataArray)),
                         key=lambda item: -item[1].ndim))
    fixed = {name: value for name, value in given.items() if name not in arrays}
    fixed["hemisphere"] = hemisphere
    fixed["units"] = units
    # Of xarray's objects only DataArrays are calculated on; any other (a Dataset, a
    # Variable) is refused as if no DataArray were given.
    if not arrays or any(type(value).__module__.startswith("xarray.") for value in fixed.values()):
        raise TypeError("no DataArray among the arguments: use vapomir.eto for NumPy arrays")
    return arrays, fixed


def _look_at_wind(method, wind, units, options):
    """Warns of a wind that looks like m/s given without a unit anywhere: no ``wind_unit``, no entry
    in ``units`` and no units attribute. A dask-backed wind is not looked at: that would compute it,
    and a warning raised while a chunk is computed lands in a worker's log on a cluster."""
    stated = isinstance(wind, xr.DataArray) and "units" in wind.attrs
    _notices.warn_if_winds_look_like_speeds(method, wind, stated or _notices.wind_unit_given(options, units))


def _apply(function, method, arrays, fixed, threads, outputs):
    names = list(arrays)

    def on_blocks(*blocks):
        result = function(method, threads=threads, **fixed, **dict(zip(names, blocks)))
        if outputs is None:
            return np.asarray(result, dtype=np.float64)
        return tuple(np.asarray(result[name]) for name in outputs)

    n_out = 1 if outputs is None else len(outputs)
    dtypes = [np.float64] if outputs is None else [_RESULT_DTYPES.get(name, np.dtype(np.float64)) for name in outputs]
    return xr.apply_ufunc(
        on_blocks, *arrays.values(),
        input_core_dims=[[]] * len(names), output_core_dims=[[]] * n_out,
        dask="parallelized", output_dtypes=dtypes, keep_attrs=True)  # the coordinates keep theirs


# Spellings of vapomir's own unit for an hourly reading; any other stated unit is converted by the
# core's unit table (the hourly radiation's units: "W m-2" is the period's mean) or refused.
HOURLY_UNITS = {"tmean": _TEMPERATURE, "tdew": _TEMPERATURE, "rh": _PERCENT, "ea": ("kPa",),
                "radiation": ("MJ/m2/h", "MJ/m²/h", "MJ m-2 h-1", "MJ m-2 hr-1", "MJ m**-2 h**-1"),
                "altitude": UNITS["altitude"]}


def _hourly_units_stated(given, units):
    """``units`` with the units the DataArrays among the hourly readings and the altitude state."""
    if units is not None and not isinstance(units, dict):
        return units  # refused by name in the NumPy layer
    chosen = dict(units or {})
    for name, own in HOURLY_UNITS.items():
        value = given.get(name)
        stated = value.attrs.get("units") if isinstance(value, xr.DataArray) else None
        if stated is None or stated in own:
            continue
        measure = _facts.HOURLY_UNIT_MEASURES.get(name)
        found = None if measure is None else _vapomir.find_unit(measure, stated)
        if found is None:
            raise ValueError(f"{name} is in {stated!r}, a unit vapomir does not know for it; vapomir reads it in "
                             f"{own[0]!r}" + ("" if measure is None else
                                                 f" or converts from: {_facts.UNIT_NAMES[measure]}"))
        if name in chosen and isinstance(chosen[name], str) and chosen[name] != found[0]:
            raise ValueError(f"{name}: units says {chosen[name]!r} but the DataArray states {stated!r}")
        chosen[name] = found[0]
    wind = given.get("wind")
    stated = wind.attrs.get("units") if isinstance(wind, xr.DataArray) else None
    if stated is not None:
        unit = _table_unit("wind", stated)
        if unit is None:
            raise ValueError(f"wind is in {stated!r}, a unit vapomir does not know; wind may be in: "
                             f"{_facts.UNIT_NAMES['wind']}")
        if "wind" in chosen and chosen["wind"] != unit:
            raise ValueError(f"wind: units says {chosen['wind']!r} but the DataArray states {stated!r}")
        chosen["wind"] = unit
    return chosen or units


def _hourly(method, full, latitude, altitude, hemisphere, day, month, date, units, threads, dataset, arguments):
    """Periods of a day on a grid: ``date`` the time coordinate, every other argument resolved in the
    dataset by name as for days."""
    from . import _hourly

    for name, value in dict(hemisphere=hemisphere, day=day, month=month).items():
        if value is not None:
            raise ValueError(f"{name} is not taken with timestep='hourly' (a signed latitude, and the date and "
                             f"time in date)")
    given = {name: _resolve(name, value, dataset)
             for name, value in dict(latitude=latitude, altitude=altitude, date=date, **arguments).items()}
    date = given.pop("date")
    if not isinstance(date, xr.DataArray) or date.ndim != 1 or not np.issubdtype(date.dtype, np.datetime64):
        raise TypeError("date must be the time coordinate: a DataArray of datetime64 stamps along one dimension")
    result = _hourly.on_xarray(method, date=date, units=_hourly_units_stated(given, units), threads=threads,
                               full=full, **given)
    _look_at_wind(method, given.get("wind"), units, arguments)
    tall = _facts.method_result(method) == "ETr"
    eto_attrs = {"units": "mm", "method": method,
                 "long_name": "tall reference evapotranspiration (ETr)" if tall else "reference evapotranspiration"}
    if full:
        result["eto"].attrs = eto_attrs
        result.attrs = {"method": method}
        return result
    result.name = "eto"
    result.attrs = eto_attrs
    return result


def eto(method, *, latitude, altitude, hemisphere=None, day=None, month=None, date=None, units=None, threads=1,
        dataset=None, timestep="daily", **readings_and_options):
    """ETo (mm/d) of xarray data, as a DataArray; lazy when an input is dask-backed.

    Takes the arguments of :func:`vapomir.eto`, each a DataArray or a scalar
    (DataArrays broadcast by dimension name). With ``dataset``, an argument
    given as text names a variable or coordinate of that Dataset (``latitude="lat"``,
    ``date="time"``, ``tmax="tasmax"``). A DataArray that states its units in
    ``attrs["units"]`` is read in them: vapomir's own (:data:`UNITS`: °C, %, h,
    MJ/m²/d, kPa, m, degrees_north) as they are, the other units of the
    ``units`` argument of :func:`vapomir.eto` (``K``, ``degF``, ``W m-2``,
    ``m s-1``, ``ly/d``, ``mph``, ``ft``...) converted, any other refused by
    name, as is a stated unit that ``units`` or ``wind_unit`` contradicts. The
    latitude is in signed degrees, negative in the south. Options
    (``wind_unit``, ``wind_height``, ``estimate_missing``...) are plain
    values, as for :func:`vapomir.eto`. A wind with no units attribute, no
    ``wind_unit`` and no ``units`` entry whose values all look like m/s gives
    a :class:`vapomir.VapomirWarning`, as :func:`vapomir.eto` does; a
    dask-backed wind is not computed to be looked at.

    With ``timestep="hourly"`` (fao56, asce-short, asce-tall) each position
    along the time dimension is a period: ``date`` is the time coordinate (a
    DataArray of datetime64 stamps, ``date="time"`` with a dataset),
    ``longitude`` and ``utc_offset`` place the sun, the readings are
    ``tmean``, ``rh`` or ``tdew`` or ``ea``, ``radiation`` (the period's mean,
    MJ/m²/h) and ``wind``, ``units`` converts them as for
    :func:`vapomir.eto` and a stated ``attrs["units"]`` is read as for days
    (:data:`HOURLY_UNITS` are vapomir's own; ``K``, ``W m-2`` as the
    period's mean, ``m s-1``... converted), and
    the result is in mm per period (``units`` "mm"). The night cloudiness is
    carried along the time dimension of each cell in time order, so the time
    dimension is taken whole: chunks along time are joined into one for each
    block of cells (chunks along the other dimensions are kept), and the
    result is exactly the NumPy one whatever the chunks.

    Returns
    -------
    xarray.DataArray
        ETo in mm/d on the broadcast dimensions, with the inputs' coordinates,
        named ``eto`` with ``units`` "mm/d"; NaN where a record did not
        complete. Dask-backed inputs give a dask-backed result, chunked as the
        inputs, that calculates when computed.
    """
    if _facts.is_hourly(timestep):
        return _hourly(method, False, latitude, altitude, hemisphere, day, month, date, units, threads, dataset,
                       readings_and_options)
    arrays, fixed = _arguments(latitude, altitude, hemisphere, day, month, date, units, readings_and_options,
                               dataset)
    result = _apply(_arrays.block_eto, method, arrays, fixed, threads, None)
    _look_at_wind(method, {**fixed, **arrays}.get("wind"), units, readings_and_options)
    result.name = "eto"
    # A tall (alfalfa) reference gives ETr, whichever of its names the method was given by.
    tall = _facts.method_result(method) == "ETr"
    result.attrs = {"units": "mm/d", "method": method,
                    "long_name": "tall reference evapotranspiration (ETr)" if tall else "reference evapotranspiration"}
    return result


def calc(method, *, latitude, altitude, hemisphere=None, day=None, month=None, date=None, units=None, threads=1,
         dataset=None, timestep="daily", **readings_and_options):
    """Every value of :func:`vapomir.calc` on xarray data, as a Dataset.

    Takes the arguments of :func:`eto`. Returns an :class:`xarray.Dataset` with
    one variable per key of :data:`vapomir.result_names` (status and texts as
    object or string arrays), each with its ``units``; lazy on Dask. With
    ``timestep="hourly"``, the variables are ``eto``, ``completed``,
    ``message``, ``estimated`` and the hourly intermediates.
    """
    if _facts.is_hourly(timestep):
        return _hourly(method, True, latitude, altitude, hemisphere, day, month, date, units, threads, dataset,
                       readings_and_options)
    arrays, fixed = _arguments(latitude, altitude, hemisphere, day, month, date, units, readings_and_options,
                               dataset)
    outputs = _facts.RESULT_NAMES
    results = _apply(_arrays.block_calc, method, arrays, fixed, threads, outputs)
    _look_at_wind(method, {**fixed, **arrays}.get("wind"), units, readings_and_options)
    variables = {}
    for name, array in zip(outputs, results):
        array.attrs = {"units": _facts.RESULT_UNITS[name]} if name in _facts.RESULT_UNITS else {}
        variables[name] = array
    return xr.Dataset(variables, attrs={"method": method})


def synthetic_grid(lat=60, lon=60, days=365, start="2023-01-01", seed=0, south=-55.0, north=55.0):
    """A generated daily grid of plausible readings, for examples, tests and benchmarks.

    Returns
    -------
    xarray.Dataset
        ``tmax``, ``tmin``, ``rh``, ``sunshine``, ``wind`` on ``(time, lat, lon)``
        and ``elevation`` on ``(lat, lon)``, in vapomir's units (°C, %, h, km/d,
        m), with a signed ``lat`` coordinate (degrees_north) from ``south`` to
        ``north``. The same arguments give the same values.
    """
    rng = np.random.default_rng(seed)
    time = np.arange(np.datetime64(start), np.datetime64(start) + np.timedelta64(days, "D"))
    latitude = np.linspace(south, north, lat)
    season = np.cos(2 * np.pi * (np.arange(days) - 196) / 365.25)[:, None, None]
    hemisphere = np.sign(latitude)[None, :, None]
    shape = (days, lat, lon)
    tmax = 22 + 10 * season * hemisphere - 0.2 * np.abs(latitude)[None, :, None] + rng.normal(0, 3, shape)
    tmin = tmax - rng.uniform(6, 14, shape)
    dims = ("time", "lat", "lon")
    return xr.Dataset(
        {
            "tmax": (dims, tmax, {"units": "degC"}),
            "tmin": (dims, tmin, {"units": "degC"}),
            "rh": (dims, rng.uniform(30, 95, shape), {"units": "%"}),
            "sunshine": (dims, rng.uniform(0, 8, shape), {"units": "h"}),
            "wind": (dims, rng.uniform(40, 400, shape), {"units": "km/d"}),
            "elevation": (("lat", "lon"), rng.uniform(0, 1500, (lat, lon)), {"units": "m"}),
        },
        coords={"time": time, "lat": ("lat", latitude, {"units": "degrees_north"}),
                "lon": ("lon", np.linspace(-10, 10, lon), {"units": "degrees_east"})},
    )
