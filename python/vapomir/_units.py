"""Readings in other units, converted by the core's unit table as the batch tool converts a cell.

Shared by days and periods: each passes the measures of its own arguments
(``_facts.UNIT_MEASURES`` or ``_facts.HOURLY_UNIT_MEASURES``).
"""

import collections.abc

from . import _facts, _vapomir


def chosen_units(units, measures=_facts.UNIT_MEASURES):
    """The ``units`` argument checked: argument names ``measures`` knows, each with one of its units."""
    if units is None:
        return {}
    if not isinstance(units, collections.abc.Mapping):
        raise TypeError(f"units must be a dict of argument names and units, such as {{'tmax': 'degF'}}, got {units!r}")
    for name, unit in units.items():
        measure = measures.get(name)
        if measure is None:
            raise ValueError(f"units: {name!r} takes no unit; units may be given for: "
                             + ", ".join(measures))
        if not isinstance(unit, str) or _vapomir.find_unit(measure, unit) is None:
            raise ValueError(f"units: unknown unit {unit!r} for {name}; {name} may be in: "
                             + _facts.UNIT_NAMES[measure])
    return dict(units)


def wind_into_option(units, reading_options):
    """The units without the wind's when the core reads the wind in it itself (km/d, m/s, km/h: the
    wind_unit option, so that the wind is read exactly as with wind_unit); a wind_unit that names
    another unit than ``units`` does is refused."""
    if "wind" not in units:
        return units
    unit = _vapomir.find_unit(_facts.UNIT_MEASURES["wind"], units["wind"])[0]
    given = reading_options.get("wind_unit")
    if given is not None and given != unit:
        raise ValueError(f"units gives wind in {units['wind']!r} but wind_unit says {given!r}; "
                         f"give the wind's unit once")
    if unit not in _facts.WIND_UNITS:
        return units  # converted to km/d, wind_unit's default
    reading_options["wind_unit"] = unit
    return {name: value for name, value in units.items() if name != "wind"}


def in_base_unit(name, values, units, measures=_facts.UNIT_MEASURES):
    """The values of an argument in the core's unit for its quantity, converted by the core's unit table."""
    if name not in units:
        return values
    return _vapomir.to_base(measures[name], units[name], values)
