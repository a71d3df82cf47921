"""ETo over pandas Series: aligned by index as pandas arithmetic aligns them, the result on that index.

:func:`vapomir.eto` and :func:`vapomir.calc` call these when an argument is a
Series; pandas is imported only then.
"""

import numpy as np
import pandas as pd

from . import _arrays
from ._facts import RECORD_ARGUMENTS as _RECORD_ARGUMENTS


def _aligned_index(series):
    """The index the named Series share, or the outer join of theirs (as ``a + b`` gives)."""
    index = None
    first = None
    for name, value in series.items():
        if index is None:
            index, first = value.index, name
        elif not index.equals(value.index):
            for label, other in ((first, index), (name, value.index)):
                if not other.is_unique:
                    raise ValueError(f"{label}: its index has repeated labels, so it cannot be aligned with the "
                                     f"other Series' indexes")
            index = index.join(value.index, how="outer")
    return index


def _values(name, value, aligned):
    """A Series' values on the aligned index as NumPy: numbers as float64 with NaN for missing
    (``pd.NA`` of nullable dtypes included), dates as their local calendar date."""
    value = value.reindex(aligned) if not value.index.equals(aligned) else value
    if isinstance(value.dtype, pd.DatetimeTZDtype):
        value = value.dt.tz_localize(None)  # the local wall time, not UTC
    if pd.api.types.is_datetime64_any_dtype(value.dtype):
        return value.to_numpy(dtype="datetime64[ns]")
    if pd.api.types.is_numeric_dtype(value.dtype) and not pd.api.types.is_bool_dtype(value.dtype):
        return value.to_numpy(dtype=np.float64, na_value=np.nan)
    return value.to_numpy()


def _index_dates(index):
    """The dates of a DatetimeIndex, local where it has a time zone, or the first days of a
    PeriodIndex's periods; None for another index."""
    if isinstance(index, pd.PeriodIndex):
        index = index.to_timestamp()
    if not isinstance(index, pd.DatetimeIndex):
        return None
    return (index.tz_localize(None) if index.tz is not None else index).to_numpy(dtype="datetime64[ns]")


def _arguments(arguments):
    """The arguments with every Series as an array on the aligned index, and that index."""
    for name, value in arguments.items():
        if isinstance(value, pd.DataFrame):
            raise TypeError(f"{name} is a DataFrame; give one of its columns (a Series)")
        if isinstance(value, pd.Series) and name not in _RECORD_ARGUMENTS:
            raise TypeError(f"{name} is one value for every record, not a Series")
    series = {name: value for name, value in arguments.items() if isinstance(value, pd.Series)}
    aligned = _aligned_index(series)
    realigned = any(not value.index.equals(aligned) for value in series.values())
    converted = {}
    for name, value in arguments.items():
        if isinstance(value, pd.Series):
            converted[name] = _values(name, value, aligned)
            continue
        if name in _RECORD_ARGUMENTS and value is not None and np.ndim(value) > 0:
            # An array beside Series is taken in the order of the index, which needs one index to take.
            if realigned:
                raise ValueError(f"{name}: an array beside Series whose indexes differ has no index to align "
                                 f"by; give it as a Series")
            if np.ndim(value) != 1 or len(value) != len(aligned):
                raise ValueError(f"{name}: an array beside Series must have one value per row of their index "
                                 f"({len(aligned)}), got shape {np.shape(value)}")
        converted[name] = value
    if all(converted.get(name) is None for name in ("day", "month", "date")):
        dates = _index_dates(aligned)
        if dates is None:
            raise ValueError("give exactly one of day, month and date (the Series' index is not a "
                             "DatetimeIndex or PeriodIndex, which would give the dates)")
        converted["date"] = dates
    return converted, aligned


def eto(method, **arguments):
    converted, index = _arguments(arguments)
    values = _arrays.eto(method, **converted)
    return pd.Series(np.broadcast_to(values, (len(index),)), index=index, name="eto")


def calc(method, **arguments):
    converted, index = _arguments(arguments)
    result = _arrays.calc(method, **converted)
    return pd.DataFrame({name: np.broadcast_to(value, (len(index),)) for name, value in result.items()}, index=index)
