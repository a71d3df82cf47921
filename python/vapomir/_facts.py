"""What the package knows of the core, taken from the compiled core's own tables once.

Every layer (NumPy, pandas, Dask, xarray, hours) names methods, readings, options,
units, defaults and ranges by what is here, so none of them writes a fact again or
reaches into another layer for it.
"""

from . import _vapomir

# The methods by index, as the core's method table lists them.
METHODS = tuple(_vapomir.method_keys)
METHOD_NAMES = tuple(_vapomir.method_names)
METHOD_RESULTS = tuple(_vapomir.method_results)  # "ETo" (grass) or "ETr" (alfalfa)
METHOD_FAMILIES = tuple(_vapomir.method_families)  # "historical" or "standard"
METHOD_PERIODS = tuple(tuple(periods) for periods in _vapomir.method_periods)  # "daily", "monthly"
METHOD_READS_WIND = tuple(_vapomir.method_reads_wind)

# A record's readings (the batch tool's columns) and the options beside them. The core's
# table gives the options of the readings, their kinds ("number", "flag" or "wind unit")
# and defaults.
READINGS = tuple(_vapomir.reading_names)
OPTION_KINDS = {name: kind for name, kind, _ in _vapomir.reading_options}
READING_OPTIONS = tuple(OPTION_KINDS)
OPTIONS = ("mode", "psychrometer", "solarimeter", *READING_OPTIONS)
WIND_UNITS = tuple(_vapomir.wind_units)
MODES = ("daily", "monthly")
TIMESTEPS = ("daily", "hourly")

# Arguments that may be one value per record; the others (options, units, threads) are one value.
RECORD_ARGUMENTS = ("latitude", "altitude", "hemisphere", "day", "month", "date", "psychrometer", "solarimeter",
                    *READINGS)

# The results of a record, in order, and the units of those that have one.
RESULT_NAMES = tuple(name for name, _ in _vapomir.outputs)
RESULT_UNITS = {name: unit for name, unit in _vapomir.outputs if unit}
STATUS_NAMES = tuple(_vapomir.status_names)

# The measure ("temperature", "wind"...) of each argument that has a unit, for days and for
# periods (whose radiation is a mean rate per hour), and the units of each measure.
UNIT_MEASURES = dict(_vapomir.unit_measures)
HOURLY_UNIT_MEASURES = dict(_vapomir.hourly_unit_measures)
UNIT_NAMES = dict(_vapomir.unit_names)

# Periods of a day: their readings (tmean, rh, tdew, ea, radiation, wind), the intermediates
# of a full result, and the run's defaults: 60-minute periods, stamps at their end, night
# Rs/Rso 0.8, stamps on UTC.
HOURLY_READINGS = tuple(_vapomir.hourly_reading_names)
HOURLY_DETAILS = tuple(name for name, _ in _vapomir.hourly_details)
HOURLY_DEFAULTS = dict(_vapomir.hourly_defaults)

# The latitude and altitude the standard methods take, (low, high).
STANDARD_RANGES = dict(_vapomir.standard_ranges)


def one_of(kind, valid):
    return f"{kind} must be one of: " + ", ".join(valid)


def method_index(method):
    """Index of a method given by its key (``"penman-monteith"``) or list name ("Penman Monteith"),
    in any case, by the core's own lookup."""
    index = _vapomir.method_index(method) if isinstance(method, str) else None
    if index is None:
        raise ValueError(f"unknown method {method!r}; " + one_of("method", METHODS))
    return index


def method_result(method):
    """``"ETo"`` or ``"ETr"``, what a method given by either of its names calculates; None for no method."""
    try:
        return METHOD_RESULTS[method_index(method)]
    except ValueError:
        return None


def is_hourly(timestep):
    """Whether timestep asks for periods of a day; a timestep it does not know is refused by name."""
    if timestep not in TIMESTEPS:
        raise ValueError(f"timestep must be one of {', '.join(TIMESTEPS)}, got {timestep!r}")
    return timestep == "hourly"
