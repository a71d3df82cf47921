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
vapomir.xarray
    The same on xarray Datasets and DataArrays, lazy on Dask.
"""

# The layers: _arrays calculates on NumPy arrays through the compiled _vapomir;
# vapomir.xarray maps xarray's objects onto _arrays; this module hands each call to
# one of the two. xarray takes a second to import, so vapomir.xarray is imported
# only when an argument is an xarray object or the module is asked for.
import importlib

from . import _arrays
from ._arrays import methods, options, readings, result_names, wind_units
from ._vapomir import version as __version__

__all__ = ["eto", "calc", "methods", "readings", "options", "wind_units", "result_names"]


def _xarray_layer():
    return importlib.import_module(".xarray", __name__)


def __getattr__(name):
    if name == "xarray":
        return _xarray_layer()
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")


def _is_xarray(values):
    """Whether any of the values is an xarray object, told by its type's module (xarray itself not imported)."""
    return any(type(value).__module__.startswith("xarray.") for value in values)


def _layer_for(arguments):
    """vapomir.xarray when any station value, date, reading or option is an xarray object; else the NumPy layer."""
    values = [value for name, value in arguments.items() if name != "threads"]
    return _xarray_layer() if _is_xarray(values) else _arrays


def eto(method, *, latitude, altitude, hemisphere="N", day=None, month=None, date=None, threads=1,
        **readings_and_options):
    arguments = dict(latitude=latitude, altitude=altitude, hemisphere=hemisphere, day=day, month=month, date=date,
                     threads=threads, **readings_and_options)
    return _layer_for(arguments).eto(method, **arguments)


def calc(method, *, latitude, altitude, hemisphere="N", day=None, month=None, date=None, threads=1,
         **readings_and_options):
    arguments = dict(latitude=latitude, altitude=altitude, hemisphere=hemisphere, day=day, month=month, date=date,
                     threads=threads, **readings_and_options)
    return _layer_for(arguments).calc(method, **arguments)


# The one description of each function is the NumPy function's, where its examples run as tests.
eto.__doc__ = _arrays.eto.__doc__
calc.__doc__ = _arrays.calc.__doc__
