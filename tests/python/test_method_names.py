"""A method is named the same way for days and for periods: by its key, its list name or
its index in the list, in any case, by the core's own lookup (the batch tool's and the
record window's); an unknown name is refused with one text."""

import numpy as np
import pytest

import vapomir

DAY = dict(latitude=44.9, altitude=160, day=191, tmax=33.4, tmin=18.9, rh=48, sunshine=13.1, wind=210)
HOURS = dict(timestep="hourly", latitude=39.4575, longitude=-118.77388, altitude=1208.5,
             date=np.array(["2015-07-01T18:00", "2015-07-01T19:00"], dtype="datetime64[m]"),
             tmean=[33.0, 33.2], tdew=[9.5, 9.6], radiation=[2.6, 2.56], wind=[1.4, 1.49], wind_unit="m/s")

# (name given, the method's key)
NAMES = [
    ("fao56", "fao56"),
    ("FAO56", "fao56"),
    ("FAO-56 Penman-Monteith", "fao56"),
    ("fao-56 PENMAN-monteith", "fao56"),
    (" fao56 ", "fao56"),
    ("asce-short", "asce-short"),
    ("ASCE short reference", "asce-short"),
    ("asce TALL reference", "asce-tall"),
    ("ASCE-TALL", "asce-tall"),
    ("Penman Monteith", "penman-monteith"),
    ("PENMAN-MONTEITH", "penman-monteith"),
    ("fao modified penman", "fao-penman"),
    ("Penman open water", "open-water"),
    ("Hargreaves", "hargreaves"),
    ("5", "fao56"),  # an index in the method list, as a file's method column may give it
    (" 7 ", "asce-tall"),
]
HOURLY = ("fao56", "asce-short", "asce-tall")


def same(a, b):
    return np.array_equal(a, b, equal_nan=True)


@pytest.mark.parametrize("name,key", NAMES)
def test_a_key_or_list_name_in_any_case_is_the_method_for_days_and_periods(name, key):
    assert same(vapomir.eto(name, **DAY), vapomir.eto(key, **DAY))
    assert vapomir.calc(name, **DAY)["eto_text"] == vapomir.calc(key, **DAY)["eto_text"]
    if key in HOURLY:
        assert same(vapomir.eto(name, **HOURS), vapomir.eto(key, **HOURS))
        assert same(vapomir.calc(name, **HOURS)["eto"], vapomir.calc(key, **HOURS)["eto"])


@pytest.mark.parametrize("name", ["fao 56", "FAO-56", "Penman-Monteith open water", "8", "-1", "", 5, None])
@pytest.mark.parametrize("arguments", [DAY, HOURS], ids=["daily", "hourly"])
def test_an_unknown_method_is_refused_with_one_text_for_days_and_periods(name, arguments):
    text = (f"unknown method {name!r}; method must be one of: hargreaves, penman-monteith, fao-penman, penman, "
            f"open-water, fao56, asce-short, asce-tall")
    with pytest.raises(ValueError) as refused:
        vapomir.eto(name, **arguments)
    assert str(refused.value) == text


def test_a_method_that_calculates_no_hours_is_refused_by_its_list_name_too():
    with pytest.raises(ValueError, match="^penman-monteith calculates days and months only"):
        vapomir.eto("Penman Monteith", **HOURS)
