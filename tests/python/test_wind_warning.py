"""A wind given without a unit is read as km/d; when every value is below 20 km/d it is much
more likely m/s, and ETo would be silently wrong (4.5 mm/d for a day of 6.2), so the package
warns as the batch tool does. The results are the same with or without the warning."""

import warnings

import numpy as np
import pytest

import vapomir

TEXT = "every wind value is below 20 km/d: the wind looks like m/s; if it is, give wind_unit='m/s'"
DAY = dict(latitude=44.9, altitude=160, day=191, tmax=33.4, tmin=18.9, rh=48, sunshine=13.1)
HOURS = dict(timestep="hourly", latitude=39.4575, longitude=-118.77388, altitude=1208.5,
             date=np.array(["2015-07-01T18:00", "2015-07-01T19:00"], dtype="datetime64[m]"),
             tmean=[33.0, 33.2], tdew=[9.5, 9.6], radiation=[2.6, 2.56])


def notices(call):
    """The call's result and the texts of the VapomirWarnings it gave."""
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        result = call()
    return result, [str(w.message) for w in caught if issubclass(w.category, vapomir.VapomirWarning)]


@pytest.mark.parametrize("method,arguments,warns", [
    ("fao56", dict(wind=np.full(10, 2.5)), True),
    ("fao56", dict(wind=[19.9, np.nan]), True),
    ("penman-monteith", dict(wind=3.1), True),  # the historical methods read the wind too
    ("asce-tall", dict(wind=[2.5, 4.0], units={"tmax": "degC"}), True),  # a unit for another reading
    ("fao56", dict(wind=[2.5, 20.0]), False),  # 20 km/d is a calm day, not a speed
    ("fao56", dict(wind=[180.0, 250.0]), False),
    ("fao56", dict(wind=[np.nan, np.nan]), False),  # no wind to look at
    ("fao56", dict(wind=np.full(10, 2.5), wind_unit="m/s"), False),
    ("fao56", dict(wind=np.full(10, 2.5), wind_unit="km/d"), False),  # said on purpose
    ("fao56", dict(wind=np.full(10, 2.5), units={"wind": "km/d"}), False),
    ("fao56", dict(wind=np.full(10, 5.6), units={"wind": "mph"}), False),
    ("hargreaves", dict(wind=2.5), False),  # Hargreaves reads no wind
    ("fao56", dict(), False),
], ids=lambda value: None if isinstance(value, dict) else str(value))
def test_winds_without_a_unit_that_look_like_speeds_warn_once_and_change_nothing(method, arguments, warns):
    result, texts = notices(lambda: vapomir.calc(method, **DAY, **arguments))
    assert texts == ([TEXT] if warns else [])
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        quiet = vapomir.calc(method, **DAY, **arguments)
    assert np.array_equal(result["eto"], quiet["eto"], equal_nan=True)


def test_periods_warn_as_days_do():
    assert notices(lambda: vapomir.eto("fao56", **HOURS, wind=[1.4, 1.5]))[1] == [TEXT]
    assert notices(lambda: vapomir.eto("fao56", **HOURS, wind=[1.4, 1.5], wind_unit="m/s"))[1] == []
    assert notices(lambda: vapomir.eto("fao56", **HOURS, wind=[121.0, 130.0]))[1] == []


def test_the_warning_names_the_callers_line_and_can_be_made_an_error():
    assert issubclass(vapomir.VapomirWarning, UserWarning) and "VapomirWarning" in vapomir.__all__
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        vapomir.eto("fao56", **DAY, wind=2.5)
    assert caught[0].filename == __file__
    with warnings.catch_warnings():
        warnings.simplefilter("error", vapomir.VapomirWarning)
        with pytest.raises(vapomir.VapomirWarning, match="looks like m/s"):
            vapomir.eto("fao56", **DAY, wind=2.5)
        vapomir.eto("fao56", **DAY, wind=2.5, wind_unit="m/s")


def test_pandas_series():
    pd = pytest.importorskip("pandas")
    index = pd.date_range("2023-07-10", periods=3)
    station = dict(latitude=44.9, altitude=160, tmax=pd.Series([33.4, 34.8, 31.2], index), tmin=18.9, rh=48,
                   sunshine=13.1)
    assert notices(lambda: vapomir.eto("fao56", **station, wind=pd.Series([2.5, 3.1, pd.NA], index,
                                                                          dtype="Float64")))[1] == [TEXT]
    assert notices(lambda: vapomir.eto("fao56", **station, wind=pd.Series([210.0, 185, 240], index)))[1] == []


@pytest.mark.parametrize("units,warns", [(None, True), ("km/d", False), ("m s-1", False)])
def test_xarray_wind_without_a_units_attribute(units, warns):
    xr = pytest.importorskip("xarray")
    wind = xr.DataArray(np.full(4, 2.5), dims="x", attrs={} if units is None else {"units": units})
    _, texts = notices(lambda: vapomir.eto("fao56", **DAY, wind=wind))
    assert texts == ([TEXT] if warns else [])
    time = xr.DataArray(HOURS["date"], dims="time")
    _, texts = notices(lambda: vapomir.xarray.eto("fao56", **{**HOURS, "date": time},
                                                  wind=xr.DataArray([1.4, 1.5], dims="time", attrs=wind.attrs)))
    assert texts == ([TEXT] if warns else [])


def test_a_dask_backed_wind_is_not_computed_to_be_looked_at():
    xr = pytest.importorskip("xarray")
    da = pytest.importorskip("dask.array")
    looked_at = []

    def winds(block):
        if block.size:  # dask calls it on an empty block to learn the dtype
            looked_at.append(block.shape)
        return np.full(block.shape, 2.5)

    wind = da.map_blocks(winds, da.zeros(4, chunks=2), dtype=float)
    lazy, texts = notices(lambda: vapomir.xarray.eto("fao56", **DAY, wind=xr.DataArray(wind, dims="x")))
    assert texts == [] and looked_at == [] and lazy.chunks == ((2, 2),)
    lazy, texts = notices(lambda: vapomir.eto("fao56", **DAY, wind=wind))
    assert texts == [] and looked_at == []
    # NumPy winds beside a dask array are looked at: that costs nothing.
    _, texts = notices(lambda: vapomir.eto("fao56", **{**DAY, "tmax": da.full(4, 33.4, chunks=2)},
                                           wind=np.full(4, 2.5)))
    assert texts == [TEXT]
