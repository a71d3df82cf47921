"""Hourly (and shorter) periods on NumPy arrays, through the compiled core's hourly kernel.

The time axis is the first: ``date`` holds the stamps of the periods (datetime64 of
minute resolution or finer, whole minutes), one per position along it, and every
reading broadcasts against ``date[:, None, ...]``; the station values (latitude,
longitude, utc_offset, altitude) broadcast against the other axes (a grid's cells).
Each cell's periods are taken in time order with its night cloudiness carried from
period to period across the whole array.

On xarray objects (``on_xarray``) the time dimension is the one of ``date``. Each
chunk of a Dask-backed grid is calculated with its whole time axis: chunks split the
grid's cells, never its time, so that the night cloudiness is carried along the whole
record of every cell (a time axis given in several chunks is joined into one for each
block of cells).
"""

import numpy as np

from . import _facts, _notices, _units, _vapomir
from ._facts import HOURLY_DEFAULTS as _DEFAULTS, HOURLY_DETAILS as _DETAILS, HOURLY_READINGS as _READINGS
from ._facts import HOURLY_UNIT_MEASURES as _UNIT_MEASURES


def _in_core_units(units, readings, altitude, options):
    """The readings and altitude converted from ``units`` by the core's unit table, as the batch tool
    converts a cell; the wind in one of the core's own units goes to the wind_unit option instead."""
    units = _units.wind_into_option(_units.chosen_units(units, _UNIT_MEASURES), options)
    converted = {name: None if value is None else
                 _units.in_base_unit(name, np.asarray(value, dtype=float), units, _UNIT_MEASURES)
                 for name, value in readings.items()}
    return converted, _units.in_base_unit("altitude", np.asarray(altitude, dtype=float), units, _UNIT_MEASURES)


def _stamps(date):
    """Minutes since 1970-01-01 00:00 of each stamp, as the stamps' clock reads it."""
    values = np.asarray(date)
    if values.ndim != 1 or not np.issubdtype(values.dtype, np.datetime64):
        raise TypeError("date must be a one-dimensional datetime64 array of the periods' stamps")
    minutes = values.astype("datetime64[m]")
    if (minutes != values).any():
        raise ValueError("date: stamps must fall on whole minutes")
    if np.isnat(minutes).any():
        raise ValueError("date: a stamp is missing (NaT)")
    return minutes.astype(np.int64)


def _station_values(values, cells_shape):
    """Each station value as 1 value or one per cell, in C order of the cells."""
    out = []
    for name, value in values.items():
        array = np.asarray(value, dtype=float)
        if array.size == 1:
            out.append(array.reshape(1))
            continue
        try:
            out.append(np.ascontiguousarray(np.broadcast_to(array, cells_shape)).ravel())
        except ValueError:
            raise ValueError(f"{name}: shape {array.shape} does not fit the cells {cells_shape}") from None
    return out


def run(method, date, latitude, longitude, altitude, utc_offset, hour_label, period_minutes, night_rs_rso,
        readings, threads, full, options, units=None):
    """The kernel's results, each shaped as the readings broadcast with the date (time first)."""
    options = dict(options)
    readings, altitude = _in_core_units(units, readings, altitude, options)
    stamps = _stamps(date)
    hours = stamps.size
    given = {name: np.asarray(readings[name], dtype=float) for name in _READINGS if readings.get(name) is not None}
    ndim = max([1] + [array.ndim for array in given.values()] +
               [np.ndim(v) + 1 for v in (latitude, longitude, altitude, utc_offset)])
    time_first = stamps.reshape((hours,) + (1,) * (ndim - 1))
    shape = np.broadcast_shapes(time_first.shape, *(array.shape for array in given.values()))
    cells_shape = shape[1:]
    series = int(np.prod(cells_shape, dtype=np.int64))
    station = _station_values(dict(latitude=latitude, longitude=longitude, utc_offset=utc_offset,
                                   altitude=altitude), cells_shape)
    nan = np.full(1, np.nan)
    columns = []
    for name in _READINGS:
        if name not in given:
            columns.append(nan)
            continue
        # (time, cells...) to (cells, time): each cell's periods next to each other.
        full_array = np.broadcast_to(given[name], shape)
        columns.append(np.ascontiguousarray(np.moveaxis(full_array, 0, -1)).ravel())
    carry = np.full(series, np.nan)
    result = _vapomir.calc_hourly(series, _facts.method_index(method), stamps, int(period_minutes), str(hour_label),
                                  float(night_rs_rso), *station, columns, carry, bool(full), int(threads),
                                  **options)
    cells_then_time = cells_shape + (hours,)
    return {name: np.moveaxis(values.reshape(cells_then_time), -1, 0) for name, values in result.items()}


def _periods(method, full, *, date, latitude, longitude, altitude, utc_offset=_DEFAULTS["utc_offset"],
             hour_label=_DEFAULTS["hour_label"], period_minutes=_DEFAULTS["period_minutes"],
             night_rs_rso=_DEFAULTS["night_rs_rso"], tmean, rh=None, tdew=None, ea=None, radiation, wind, units=None,
             threads=1, **options):
    readings = dict(tmean=tmean, rh=rh, tdew=tdew, ea=ea, radiation=radiation, wind=wind)
    result = run(method, date, latitude, longitude, altitude, utc_offset, hour_label, period_minutes, night_rs_rso,
                 readings, threads, full, options, units)
    _notices.warn_if_winds_look_like_speeds(method, wind, _notices.wind_unit_given(options, units))
    return result


def eto(method, **arguments):
    """ETo (ETr for asce-tall) in mm per period of every period, NaN where a period did not complete."""
    return _periods(method, False, **arguments)["eto"]


def calc(method, **arguments):
    """Every period's ETo, whether it completed, the reason and the estimates, and the hourly intermediates."""
    return _periods(method, True, **arguments)


def on_xarray(method, *, date, latitude, longitude, altitude, utc_offset=_DEFAULTS["utc_offset"],
              hour_label=_DEFAULTS["hour_label"], period_minutes=_DEFAULTS["period_minutes"],
              night_rs_rso=_DEFAULTS["night_rs_rso"], tmean, rh=None, tdew=None, ea=None, radiation, wind, units=None,
              threads=1, full=False, **options):
    """ETo (or, with full, a Dataset of every result) of DataArrays; ``date`` is the time
    coordinate (a DataArray along one dimension), lazy on Dask with the time axis whole."""
    import xarray as xr

    time = date.dims[0]
    stamps = date.values
    names = [name for name, value in dict(tmean=tmean, rh=rh, tdew=tdew, ea=ea, radiation=radiation,
                                          wind=wind).items() if value is not None]
    readings = [dict(tmean=tmean, rh=rh, tdew=tdew, ea=ea, radiation=radiation, wind=wind)[n] for n in names]
    station = [xr.DataArray(v) if not isinstance(v, xr.DataArray) else v
               for v in (latitude, longitude, utc_offset, altitude)]
    readings = [xr.DataArray(v) if not isinstance(v, xr.DataArray) else v for v in readings]
    # A reading the same at every period (a scalar, a map) is spread along the time axis.
    readings = [r if time in r.dims else r.expand_dims({time: stamps.size}) for r in readings]
    keys = ["eto"] + (["completed", "message", "estimated", *_DETAILS] if full else [])

    def block(*arrays):
        # apply_ufunc puts the time axis last and leaves out the leading axes an input
        # lacks; run takes time first and every axis.
        cells = np.broadcast_shapes(*(np.shape(a)[:-1] for a in arrays[4:]), *(np.shape(a) for a in arrays[:4]))
        lat, lon, offset, alt = (np.broadcast_to(a, cells) for a in arrays[:4])
        given = {name: np.moveaxis(np.broadcast_to(np.asarray(a, dtype=float), cells + (stamps.size,)), -1, 0)
                 for name, a in zip(names, arrays[4:])}
        out = run(method, stamps, lat, lon, alt, offset, hour_label, period_minutes, night_rs_rso, given, threads,
                  full, options, units)
        results = tuple(np.moveaxis(out[key], 0, -1) for key in keys)
        return results if len(results) > 1 else results[0]

    dtypes = [float] + ([np.uint8, object, object] + [float] * len(_DETAILS) if full else [])
    results = xr.apply_ufunc(block, *station, *readings, input_core_dims=[[]] * 4 + [[time]] * len(readings),
                             output_core_dims=[[time]] * len(keys), dask="parallelized", output_dtypes=dtypes,
                             dask_gufunc_kwargs=dict(allow_rechunk=True))
    results = results if isinstance(results, tuple) else (results,)
    order = [time] + [d for d in results[0].dims if d != time]
    arrays = {key: r.transpose(*order).assign_coords({time: date}) for key, r in zip(keys, results)}
    return xr.Dataset(arrays) if full else arrays["eto"]
