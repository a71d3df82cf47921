"""ETo over dask arrays, lazily: each block is calculated by the NumPy layer when it is computed.

:func:`vapomir.eto` and :func:`vapomir.calc` call these when an argument is a
dask array; dask is imported only then.

A wind given as a dask array is not looked at for a unit left out (that would compute
it); one given as NumPy values beside dask arrays is, as by the NumPy layer.
"""

import dask.array as da
import numpy as np

from . import _arrays, _facts, _notices
from ._facts import RECORD_ARGUMENTS as _RECORD_ARGUMENTS


def _split(arguments):
    """The record arguments given as arrays, broadcast together in the chunks of the first dask array,
    and the arguments that are one value."""
    names = [name for name, value in arguments.items()
             if name in _RECORD_ARGUMENTS and value is not None and (isinstance(value, da.Array) or np.ndim(value))]
    for name, value in arguments.items():
        if name not in _RECORD_ARGUMENTS and isinstance(value, da.Array):
            raise TypeError(f"{name} is one value for every record, not a dask array")
    try:
        broadcast = da.broadcast_arrays(*(value if isinstance(value, da.Array) else np.asarray(value)
                                          for value in (arguments[name] for name in names)))
    except ValueError as error:
        raise ValueError(f"{', '.join(names)} do not broadcast: {error}") from None
    lead = next(array for name, array in zip(names, broadcast) if isinstance(arguments[name], da.Array))
    arrays = {name: array.rechunk(lead.chunks) for name, array in zip(names, broadcast)}
    fixed = {name: value for name, value in arguments.items() if name not in arrays}
    return arrays, fixed


def _on_blocks(function, method, names, fixed):
    def run(*blocks):
        return function(method, **fixed, **dict(zip(names, blocks)))
    return run


def _look_at_wind(method, arguments):
    """Winds given as NumPy values are looked at as the NumPy layer looks at them; dask ones are not."""
    _notices.warn_if_winds_look_like_speeds(method, arguments.get("wind"),
                                            _notices.wind_unit_given(arguments, arguments.get("units")))


def eto(method, **arguments):
    _look_at_wind(method, arguments)
    arrays, fixed = _split(arguments)
    run = _on_blocks(_arrays.block_eto, method, list(arrays), fixed)
    return da.map_blocks(lambda *blocks: np.asarray(run(*blocks), dtype=np.float64), *arrays.values(),
                         dtype=np.float64, name="vapomir-eto")


def _result_dtypes():
    """The dtype of each result of calc: float64, int16 for day_no, object for the texts."""
    sample = _arrays.block_calc("hargreaves", latitude=0, altitude=0, day=1)
    return [np.dtype(object) if np.asarray(value).dtype.kind in "UO" else np.asarray(value).dtype
            for value in sample.values()]


def calc(method, **arguments):
    _look_at_wind(method, arguments)
    arrays, fixed = _split(arguments)
    run = _on_blocks(_arrays.block_calc, method, list(arrays), fixed)
    names = _facts.RESULT_NAMES

    def every_result(*blocks):
        result = run(*blocks)
        return tuple(np.asarray(result[name], dtype=object if np.asarray(result[name]).dtype.kind == "U" else None)
                     for name in names)

    signature = ",".join(["()"] * len(arrays)) + "->" + ",".join(["()"] * len(names))
    results = da.apply_gufunc(every_result, signature, *arrays.values(), output_dtypes=_result_dtypes())
    return dict(zip(names, results))
