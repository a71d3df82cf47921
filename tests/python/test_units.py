"""Readings and altitude in other units: the units argument and the units xarray DataArrays state."""

import numpy as np
import pytest

import vapomir

STATION = dict(latitude=30, altitude=100, day=183)
RECORD = dict(tmax=34.2, tmin=21.5, tdew=16.0, radiation=22.0, wind=180.0)


@pytest.mark.parametrize("name,unit,given,in_base", [
    ("tmax", "degF", 93.56, 34.2),
    ("tmin", "K", 294.65, 21.5),
    ("tdew", "degF", 60.8, 16.0),
    ("radiation", "W/m2", 250.0, 21.6),
    ("radiation", "W m-2", 250.0, 21.6),
    ("radiation", "ly/d", 500.0, 500 * 0.041868),
    ("radiation", "kWh/m2/d", 6.0, 21.6),
    ("wind", "mph", 5.0, 5 * 0.44704 * 86.4),
    ("wind", "kn", 4.0, 4 * 1852 * 24 / 1000),
    ("wind", "m s-1", 2.5, 216.0),
    ("ea", "hPa", 15.0, 1.5),
    ("ea", "mbar", 15.0, 1.5),
    ("altitude", "ft", 1000.0, 304.8),
    ("sunshine", "h", 8.0, 8.0),
])
def test_a_value_in_another_unit_gives_the_result_of_its_value_in_vapomirs(name, unit, given, in_base):
    record = {**STATION, **RECORD}
    if name == "ea":
        del record["tdew"]
    if name == "sunshine":
        del record["radiation"]
    converted = vapomir.calc("fao56", **{**record, name: given}, units={name: unit})
    expected = vapomir.calc("fao56", **{**record, name: in_base})
    assert converted["status"] == "completed"
    for result in ("eto", "rs", "ea", "wind", "altitude"):
        assert converted[result] == pytest.approx(expected[result], rel=1e-13), result


def test_historical_methods_read_a_converted_reading_to_tenths_as_typed_in_their_unit():
    row = dict(latitude=30, altitude=100, day=183, rh=55, sunshine=11.2)
    in_fahrenheit = vapomir.eto("penman-monteith", **row, tmax=93.56, tmin=70.7, wind=5.0,
                                units={"tmax": "degF", "tmin": "degF", "wind": "m/s"})
    # The wind in m/s is read as wind_unit="m/s" reads it, to the last bit.
    assert in_fahrenheit == vapomir.eto("penman-monteith", **row, tmax=34.2, tmin=21.5, wind=5.0, wind_unit="m/s")
    assert vapomir.eto("penman-monteith", **row, tmax=34.2, tmin=21.5, wind=5.0, wind_unit="m/s",
                       units={"wind": "m/s"}) == in_fahrenheit


def test_the_asce_example_day_in_fahrenheit_langleys_and_mph():
    # Fallon, Nevada, 1 July 2015: ETr 10.626 mm/d from the station's own units.
    etr = vapomir.eto("asce-tall", latitude=39.4575, altitude=1208.5, date="2015-07-01",
                      tmin=66.65, tmax=102.80, tdew=49.84, radiation=674.07, wind=4.80, wind_height=3,
                      units={"tmin": "degF", "tmax": "degF", "tdew": "degF", "radiation": "ly/d", "wind": "mph"})
    assert round(float(etr), 3) == 10.626


@pytest.mark.parametrize("arguments,error,text", [
    (dict(units={"tmax": "degR"}), ValueError, "units: unknown unit 'degR' for tmax; tmax may be in: degC, degF, K"),
    (dict(units={"wind": "knots"}), ValueError, "wind may be in: km/d, m/s, km/h, mph, kn"),
    (dict(units={"rh": "%"}), ValueError, "units: 'rh' takes no unit; units may be given for: tmax, tmin"),
    (dict(units={"tmax": 1.8}), ValueError, "units: unknown unit 1.8 for tmax"),
    (dict(units="degF"), TypeError, "units must be a dict of argument names and units"),
    (dict(units={"wind": "mph"}, wind_unit="m/s"), ValueError,
     "units gives wind in 'mph' but wind_unit says 'm/s'; give the wind's unit once"),
])
def test_units_that_cannot_be_used_are_refused_by_name(arguments, error, text):
    with pytest.raises(error) as raised:
        vapomir.eto("fao56", **STATION, **RECORD, **arguments)
    assert text in str(raised.value)
