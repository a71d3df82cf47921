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
    The method names: the five historical ones, then fao56, asce-short, asce-tall.
vapomir.xarray
    The same on xarray Datasets and DataArrays, lazy on Dask.
"""

from ._arrays import calc, eto, methods, options, readings, result_names, wind_units
from ._vapomir import version as __version__

__all__ = ["eto", "calc", "methods", "readings", "options", "wind_units", "result_names"]


def __getattr__(name):
    # xarray takes a second to import: only when asked for.
    if name == "xarray":
        import importlib
        return importlib.import_module(".xarray", __name__)
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")
