"""Vapomir: reference evapotranspiration (ETo) for NumPy arrays and xarray grids.

The calculation is Vapomir's own compiled core, the one the desktop program and
the batch tool ``vapomir-batch`` use: for the same record every number is the
batch tool's, to the last bit.

Functions
---------
eto(method, *, latitude, altitude, ...)
    ETo in mm/d of every record, NaN where a record did not complete.
calc(method, *, latitude, altitude, ...)
    Every value of the calculation, the status and the reason.
methods
    The method names, in the order of the program's method list (the table in
    ``help(vapomir.eto)`` names each one's family, result and periods).
VapomirWarning
    The warning of arguments that are likely a mistake, such as winds in m/s
    given without ``wind_unit``; the results are the same with or without it.
vapomir.xarray
    The same on xarray Datasets and DataArrays, lazy on Dask.
"""

# The layers: _arrays calculates on NumPy arrays through the compiled _vapomir;
# _hourly does the same for periods of a day; every layer names things by _facts;
# vapomir.xarray maps xarray's objects onto _arrays, _pandas aligns pandas Series and
# _dask maps dask arrays' blocks onto it; this module hands each call to one of them.
# xarray, pandas and dask take a while to import (and need not be installed), so each
# layer is imported only when an argument is one of its objects (or vapomir.xarray is asked for).
import importlib

from . import _arrays, _facts
from ._facts import METHODS as methods, OPTIONS as options, READINGS as readings, RESULT_NAMES as result_names
from ._facts import WIND_UNITS as wind_units
from ._notices import VapomirWarning
from ._vapomir import version as __version__

__all__ = ["eto", "calc", "methods", "readings", "options", "wind_units", "result_names", "VapomirWarning"]


def _layer(name):
    return importlib.import_module(name, __name__)


def __getattr__(name):
    if name == "xarray":
        return _layer(".xarray")
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")


def _library(value):
    """The library an argument's object comes from, told by its type's module (the library itself not imported)."""
    return type(value).__module__.partition(".")[0]


def _is_pandas_table(value):
    return _library(value) == "pandas" and type(value).__name__ in ("Series", "DataFrame")


def _layer_for(arguments):
    """vapomir.xarray when any station value, date, reading or option is an xarray object, the dask
    layer for a dask array, the pandas layer for a Series; else the NumPy layer."""
    values = [value for name, value in arguments.items() if name != "threads"]
    if any(_library(value) == "xarray" for value in values):
        return _layer(".xarray")
    dask = any(_library(value) == "dask" for value in values)
    if any(type(value).__module__.startswith("dask.dataframe") for value in values):
        raise TypeError("dask DataFrames and Series are not read here; give dask arrays (series.to_dask_array())")
    pandas = any(_is_pandas_table(value) for value in values)
    if dask and pandas:
        raise TypeError("give either pandas Series or dask arrays, not both (a Series has an index a dask array "
                        "lacks)")
    if dask:
        return _layer("._dask")
    return _layer("._pandas") if pandas else _arrays


def _is_hourly(arguments):
    """Whether timestep asks for periods of a day (taken out of the arguments)."""
    return _facts.is_hourly(arguments.pop("timestep", "daily"))


def _run_hourly(method, arguments, full):
    """Periods of a day: signed latitude, longitude and the stamps' UTC offset place the sun, so
    the daily arguments that say otherwise are refused rather than ignored."""
    from . import _hourly as hourly

    for name in ("hemisphere", "day", "month"):
        if arguments.pop(name) is not None:
            raise ValueError(f"{name} is not taken with timestep='hourly' (a signed latitude, and the date and "
                             f"time in date)")
    if any(_library(value) == "xarray" for value in arguments.values()):
        # Through vapomir.xarray, as for days: the units the DataArrays state are read.
        layer = _layer(".xarray")
        return (layer.calc if full else layer.eto)(method, timestep="hourly", **arguments)
    return (hourly.calc if full else hourly.eto)(method, **arguments)


def eto(method, *, latitude, altitude, hemisphere=None, day=None, month=None, date=None, units=None, threads=1,
        **readings_and_options):
    arguments = dict(latitude=latitude, altitude=altitude, hemisphere=hemisphere, day=day, month=month, date=date,
                     units=units, threads=threads, **readings_and_options)
    if _is_hourly(arguments):
        return _run_hourly(method, arguments, full=False)
    return _layer_for(arguments).eto(method, **arguments)


def calc(method, *, latitude, altitude, hemisphere=None, day=None, month=None, date=None, units=None, threads=1,
         **readings_and_options):
    arguments = dict(latitude=latitude, altitude=altitude, hemisphere=hemisphere, day=day, month=month, date=date,
                     units=units, threads=threads, **readings_and_options)
    if _is_hourly(arguments):
        return _run_hourly(method, arguments, full=True)
    return _layer_for(arguments).calc(method, **arguments)


# The one description of each function is the NumPy function's, where its examples run as tests.
eto.__doc__ = _arrays.eto.__doc__
calc.__doc__ = _arrays.calc.__doc__
