"""What the package tells its caller without stopping the calculation: :class:`VapomirWarning`.

The results never change for a notice; ``warnings.simplefilter("error", vapomir.VapomirWarning)``
turns notices into exceptions.
"""

import collections.abc
import os
import sys
import warnings

import numpy as np

from . import _facts, _vapomir

_PACKAGE = os.path.dirname(os.path.abspath(__file__))


class VapomirWarning(UserWarning):
    """Something in the arguments that is likely a mistake, though the records can be calculated."""


VapomirWarning.__module__ = "vapomir"  # where users find it, and its name in tracebacks


def _caller_level():
    """The stack level, as warnings.warn counts it from its caller, of the first frame outside
    this package, so that a notice names the line of the user's call whichever layer gave it."""
    frame, level = sys._getframe(2), 2
    while frame is not None and os.path.dirname(os.path.abspath(frame.f_code.co_filename)) == _PACKAGE:
        frame, level = frame.f_back, level + 1
    return level


def wind_unit_given(options, units):
    """Whether the arguments give the wind's unit: ``wind_unit``, or the wind's entry of ``units``."""
    return options.get("wind_unit") is not None or (isinstance(units, collections.abc.Mapping) and "wind" in units)


def is_lazy(value):
    """Whether the values are dask's (a dask array, or a DataArray over one), which are not
    computed just to look at them."""
    data = getattr(value, "data", value)
    return type(data).__module__.partition(".")[0] == "dask"


def warn_if_winds_look_like_speeds(method, wind, unit_given):
    """Warn when a method that reads the wind is given winds without any unit (so read as km/d)
    and every one is below the core's least likely wind run, as the batch tool warns of such a
    column: a wind in m/s read as km/d gives a much smaller ETo and nothing else shows it.

    ``wind`` is the winds as given (NumPy values, NaN for none); a dask-backed wind is not looked at."""
    if unit_given or wind is None or is_lazy(wind):
        return
    values = np.asarray(getattr(wind, "values", wind))
    if values.dtype.kind not in "iuf" or not _facts.METHOD_READS_WIND[_facts.method_index(method)]:
        return  # a wind that is no numbers is refused by name where it is read
    if _vapomir.winds_look_like_speeds(values):
        warnings.warn(f"every wind value is below {_vapomir.least_likely_wind_run:g} km/d: the wind looks like "
                      f"m/s; if it is, give wind_unit='m/s'", VapomirWarning, stacklevel=_caller_level())
