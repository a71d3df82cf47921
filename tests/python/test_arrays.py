"""vapomir.eto and vapomir.calc on scalars, arrays and dask-backed DataArrays."""

import numpy as np
import pytest

import vapomir

# The batch tool's own example row (its --help): 6.70979786 mm/d, 6.7 mm/d.
STATION = dict(latitude=30, altitude=100)
ROW = dict(tmax=34.2, tmin=21.5, rh=55, sunshine=11.2, wind=180)
ROW_ETO = np.float32(6.70979786)


def test_a_scalar_record_gives_a_scalar_equal_to_the_batch_tool():
    value = vapomir.eto("penman-monteith", day=183, **STATION, **ROW)
    assert np.ndim(value) == 0 and isinstance(value, np.float64)
    assert np.float32(value) == ROW_ETO
    result = vapomir.calc("penman-monteith", day=183, **STATION, **ROW)
    assert result["status"] == "completed" and result["eto_text"] == "6.7 mm/d"
    assert result["day_no"] == 183 and result["message"] == ""
    assert list(result) == list(vapomir.result_names)


def test_methods_names_the_eight_and_takes_list_names():
    assert vapomir.methods == ("hargreaves", "penman-monteith", "fao-penman", "penman", "open-water",
                               "fao56", "asce-short", "asce-tall")
    assert vapomir.eto("Penman Monteith", day=183, **STATION, **ROW) == vapomir.eto(
        "penman-monteith", day=183, **STATION, **ROW)
    assert vapomir.eto("FAO-56 Penman-Monteith", day=183, **STATION, **ROW) == vapomir.eto(
        "fao56", day=183, **STATION, **ROW)


@pytest.mark.parametrize("method", vapomir.methods)
def test_arrays_broadcast_and_each_element_is_its_scalar_record(method):
    days = np.arange(1, 366, 30)
    latitudes = np.array([[5.0], [25.0], [45.0]])
    grid = vapomir.eto(method, latitude=latitudes, altitude=100, day=days, **ROW)
    assert grid.shape == (3, days.size) and grid.dtype == np.float64
    for i, lat in enumerate(latitudes[:, 0]):
        for j, day in enumerate(days):
            one = vapomir.eto(method, latitude=lat, altitude=100, day=day, **ROW)
            assert grid[i, j] == one or (np.isnan(grid[i, j]) and np.isnan(one))


def test_nan_is_a_missing_reading_and_the_row_is_refused_by_name():
    result = vapomir.calc("penman-monteith", day=183, **STATION, **{**ROW, "wind": [180, np.nan]})
    assert list(result["status"]) == ["completed", "refused"]
    assert result["message"][1] == "No value for wind"
    assert np.isnan(result["eto"][1]) and result["day_no"][1] == 0 and result["eto_text"][1] == ""
    # Hargreaves needs neither wind nor humidity: left out, they are not missing.
    assert vapomir.calc("hargreaves", day=183, **STATION, tmax=34.2, tmin=21.5)["status"] == "completed"


@pytest.mark.parametrize("arguments,status,message", [
    (dict(latitude=60), "warning",
     "Value for latitude must be between 0 - 58° for the historical methods (fao56, asce-short and asce-tall: -90 to 90)"),
    (dict(altitude=6000), "warning", "Value for altitude must be between 0 - 5000m"),
    (dict(latitude=np.nan), "refused", "No value for latitude"),
    (dict(altitude=np.nan, day=np.nan), "refused", "No value for altitude; No value for day"),
    (dict(tmin=40), "warning", "The value for Minimum Temperature should be between -20.0 and 34.2"),
    (dict(rh=100.06), "refused", "rh: Value must be between .0 and 100.0"),
    (dict(tmax=np.nan, sunshine=np.nan), "refused", "No value for tmax, sunshine"),
    (dict(day=367), "refused", "day must be a whole number from 1 to 366"),
    (dict(day=2.5), "refused", "day must be a whole number from 1 to 366"),
])
def test_refusals_and_warnings_use_the_batch_tool_texts(arguments, status, message):
    given = {**STATION, **ROW, "day": 183, **arguments}
    result = vapomir.calc("penman-monteith", **given)
    assert (result["status"], result["message"]) == (status, message)
    assert np.isnan(vapomir.eto("penman-monteith", **given))


@pytest.mark.parametrize("method,arguments,message", [
    ("fao56", dict(rhmax=60, rhmin=80), "rhmin is above rhmax"),
    ("fao56", dict(tdew=40), "tdew is above tmax: the dew point cannot be above the day's maximum"),
    ("fao56", dict(latitude=95), "latitude must be between -90 and 90"),
    ("fao56", dict(ea=-0.1, rh=np.nan), "ea: Value must be between 0.0 and 10.0"),
    ("fao56", dict(wind=30, wind_unit="m/s", wind_height=10, rh=101), "rh: Value must be between 0.0 and 100.0"),
    ("fao56", dict(rh=np.nan, sunshine=np.nan, wind=np.nan),
     "No value for humidity (tdry and twet, tdew, rhmax, rh or ea), radiation or sunshine, wind"),
    ("asce-short", dict(day=None, month=7), "this method calculates days, not months"),
    ("asce-tall", dict(latitude=np.nan, day=0), "No value for latitude; day must be a whole number from 1 to 366"),
])
def test_standard_method_refusals_use_the_batch_tool_texts(method, arguments, message):
    given = {**STATION, **ROW, "day": 183, **arguments}
    result = vapomir.calc(method, **given)
    assert (result["status"], result["message"]) == ("refused", message)
    assert np.isnan(result["eto"]) and result["eto_text"] == "" and result["estimated"] == ""


def test_standard_methods_give_doubles_their_details_and_reach_the_poles():
    result = vapomir.calc("fao56", day=183, **STATION, **{**ROW, "rh": np.nan}, tdew=18.25)
    assert result["status"] == "completed" and result["eto_text"] == "6.7 mm/d"
    assert np.isnan(result["rh"]) and np.isnan(result["sun_ratio"])
    # The dew point is read as given, not to tenths: ea = e0(18.25) of FAO-56 eq. 14.
    assert result["ea"] == pytest.approx(0.6108 * np.exp(17.27 * 18.25 / (18.25 + 237.3)), rel=1e-15)
    assert result["net_radiation"] == pytest.approx(result["net_shortwave"] - result["net_longwave"], rel=1e-12)
    assert np.float32(result["eto"]) != result["eto"]  # a double, not a held float
    tall = vapomir.calc("asce-tall", day=183, **STATION, **ROW)
    assert tall["eto_text"].startswith("ETr ") and tall["eto"] > result["eto"]
    # Beyond 58 degrees: the historical methods warn, the standard ones calculate, polar night included.
    polar = vapomir.calc("fao56", latitude=[75, 89, 89], altitude=0, day=[183, 355, 355],
                         **{**ROW, "tmax": 5, "tmin": -10, "sunshine": [11.2, 0, 3]})
    assert list(polar["status"]) == ["completed", "completed", "refused"]
    assert np.all(np.isfinite(polar["eto"][:2])) and polar["max_sun"][1] == 0
    assert polar["message"][2] == "sunshine recorded on a day of polar night, when the sun does not rise"
    assert vapomir.calc("penman-monteith", latitude=75, altitude=0, day=183, **ROW)["status"] == "warning"


def test_estimates_fill_missing_readings_and_are_named():
    bare = dict(day=183, **STATION, tmax=34.2, tmin=21.5)
    assert vapomir.calc("fao56", **bare)["status"] == "refused"
    result = vapomir.calc("fao56", estimate_missing=True, **bare)
    assert result["status"] == "completed"
    assert result["estimated"] == "ea from tmin; rs from temperature; wind 2 m/s"
    drier = vapomir.calc("fao56", estimate_missing=True, tdew_offset=3, krs=0.19, **bare)
    assert drier["ea"] < result["ea"] and drier["rs"] > result["rs"]
    # The historical methods estimate nothing.
    assert vapomir.calc("penman-monteith", estimate_missing=True, **bare)["message"] == "No value for rh, sunshine, wind"


@pytest.mark.parametrize("method", ["hargreaves", "fao56"])
def test_quality_flags_look_at_every_reading_given(method):
    # Winter radiation above Ra: the standard methods refuse it, Hargreaves does not read it;
    # the dew point, which Hargreaves does not read either, is flagged all the same.
    result = vapomir.calc(method, latitude=52.1, altitude=2, day=[163, 164, 355, 163],
                          tmax=[24.8, 12, 12, 24.8], tmin=[11.6, 14, 3, 11.6], tdew=[9.8, 9.8, 1, 16],
                          rh=62, sunshine=[13.4, 13.4, 5, 13.4], radiation=[np.nan, np.nan, 25, np.nan], wind=250)
    assert list(result["qc"]) == ["", "tmax<tmin", "rs>1.1rso;rs>ra", "tdew>tmin+2"]


def test_wind_unit_and_height_apply_to_every_method():
    in_km_per_day = vapomir.calc("penman-monteith", day=183, **STATION, **{**ROW, "wind": 216})
    in_m_per_s = vapomir.calc("penman-monteith", day=183, wind_unit="m/s", **STATION, **{**ROW, "wind": 2.5})
    assert in_m_per_s["eto"] == in_km_per_day["eto"] and in_m_per_s["wind"] == np.float32(216)
    for method in ("penman-monteith", "fao56"):
        at_two = vapomir.eto(method, day=183, **STATION, **ROW)
        at_ten = vapomir.eto(method, day=183, wind_height=10, **STATION, **ROW)
        assert at_ten < at_two  # the same reading higher up is a lighter wind at 2 m
        km_per_h = vapomir.eto(method, day=183, wind_unit="km/h", **STATION, **{**ROW, "wind": 7.5})
        assert km_per_h == at_two  # 7.5 km/h is 180 km/d


def test_readings_are_committed_to_tenths_ties_to_even():
    # 21.25 and 21.35 hold 212.5 and 213.5 tenths: both go to the even tenth.
    for typed, held in ((21.25, 21.2), (21.35, 21.4)):
        result = vapomir.calc("hargreaves", day=183, **STATION, tmax=34.2, tmin=typed)
        assert result["tmin"] == np.float32(held)


def test_dates_give_the_true_day_of_the_year_and_their_month():
    dates = np.array(["2023-03-01", "2024-02-29", "2024-03-01", "2024-12-31", "NaT"], dtype="datetime64[D]")
    daily = vapomir.calc("hargreaves", date=dates, **STATION, tmax=30, tmin=15)
    assert daily["day_no"].tolist() == [60, 60, 61, 366, 0]
    assert daily["message"][-1] == "No value for date"
    monthly = vapomir.calc("hargreaves", date=dates, mode="monthly", **STATION, tmax=30, tmin=15)
    by_month = vapomir.calc("hargreaves", month=[3, 2, 3, 12, 1], **STATION, tmax=30, tmin=15)
    assert np.array_equal(monthly["eto"][:4], by_month["eto"][:4])
    assert monthly["eto_text"][3].endswith(" mm/m")
    # Dates of other resolutions and written dates are read too.
    stamps = np.array(["2024-02-29T18:00"], dtype="datetime64[m]")
    assert vapomir.calc("hargreaves", date=stamps, **STATION, tmax=30, tmin=15)["day_no"][0] == 60
    assert vapomir.calc("hargreaves", date="2024-12-31", **STATION, tmax=30, tmin=15)["day_no"] == 366


def test_a_signed_latitude_with_no_hemisphere_equals_its_hemisphere():
    row = {**ROW, "sunshine": 8}
    signed = vapomir.eto("penman-monteith", latitude=[-30, 30], hemisphere=None, altitude=100, day=183, **row)
    given = vapomir.eto("penman-monteith", latitude=30, hemisphere=["S", "N"], altitude=100, day=183, **row)
    assert np.array_equal(signed, given)
    assert signed[0] != signed[1]


@pytest.mark.parametrize("method", ["penman-monteith", "fao56"])
def test_a_negative_latitude_is_the_south_unless_a_hemisphere_says_otherwise(method):
    row = {**ROW, "sunshine": 8}
    south = vapomir.eto(method, latitude=-33.9, altitude=100, day=183, **row)
    assert np.isfinite(south)
    for same in (dict(latitude=33.9, hemisphere="S"), dict(latitude=-33.9, hemisphere="S"),
                 dict(latitude=-33.9, hemisphere="south")):
        assert vapomir.eto(method, altitude=100, day=183, **same, **row) == south
    assert vapomir.eto(method, latitude=33.9, altitude=100, day=183, **row) != south
    assert vapomir.calc(method, latitude=-33.9, altitude=100, day=183, **row)["latitude"] == pytest.approx(-33.9)
    # A hemisphere per record that says north of a negative latitude refuses that record alone.
    mixed = vapomir.calc(method, latitude=[-33.9, -33.9], hemisphere=["S", "N"], altitude=100, day=183, **row)
    assert mixed["eto"][0] == south and np.isnan(mixed["eto"][1]) and mixed["status"][1] != "completed"
    assert "latitude" in mixed["message"][1]


def test_dates_as_text_with_a_time_or_as_python_dates_give_their_day():
    import datetime
    for date in ("2023-06-01 00:00", "2023-06-01T23:59:59", datetime.date(2023, 6, 1),
                 datetime.datetime(2023, 6, 1, 0, 30, tzinfo=datetime.timezone(datetime.timedelta(hours=2)))):
        assert vapomir.calc("hargreaves", date=date, **STATION, tmax=30, tmin=15)["day_no"] == 152, date


def test_eto_and_calc_on_dask_arrays_stay_lazy_until_computed():
    dask = pytest.importorskip("dask")
    da = pytest.importorskip("dask.array")

    def refuse(*args, **kwargs):
        raise AssertionError("computed before it was asked to")

    rng = np.random.default_rng(5)
    tmax = rng.uniform(20, 35, (30, 4))
    arguments = dict(latitude=np.array([-40.0, -5.0, 12.0, 50.0]), altitude=200, day=np.arange(150, 180)[:, None],
                     tmax=tmax, tmin=tmax - rng.uniform(5, 15, tmax.shape), rh=60, sunshine=8, wind=150)
    chunked = {**arguments, "tmax": da.from_array(tmax, chunks=(10, 2))}
    with dask.config.set(scheduler=refuse):
        lazy = vapomir.eto("fao56", **chunked)
        lazy_calc = vapomir.calc("fao56", **chunked)
    assert isinstance(lazy, da.Array) and lazy.numblocks == (3, 2)
    assert np.array_equal(lazy.compute(), vapomir.eto("fao56", **arguments))
    eager = vapomir.calc("fao56", **arguments)
    assert list(lazy_calc) == list(vapomir.result_names)
    computed = dask.compute(lazy_calc)[0]
    for name in vapomir.result_names:
        assert np.array_equal(computed[name], eager[name], equal_nan=eager[name].dtype.kind == "f"), name


def test_instruments_may_vary_by_record():
    result = vapomir.calc("penman", day=183, **STATION, tmax=34.2, tmin=21.5, rh=55, tdry=30, twet=22,
                          sunshine=11.2, wind=180, radiation=20, psychrometer=[False, True], solarimeter=[True, False])
    assert list(result["status"]) == ["completed", "completed"]
    assert result["rs"][0] == np.float32(20) and result["rh"][0] == np.float32(55)
    assert result["rh"][1] != np.float32(55) and result["rs"][1] != np.float32(20)


def test_threads_split_the_records_and_give_the_same_values():
    rng = np.random.default_rng(3)
    n = 10_001
    arguments = dict(latitude=rng.uniform(0, 57, n), altitude=rng.uniform(0, 2000, n), day=rng.integers(1, 367, n),
                     tmax=rng.uniform(20, 40, n), tmin=rng.uniform(0, 19, n), rh=rng.uniform(10, 100, n),
                     sunshine=rng.uniform(0, 10, n), wind=rng.uniform(0, 600, n))
    one = vapomir.calc("fao-penman", **arguments)
    for threads in (2, 3, 7, None):
        many = vapomir.calc("fao-penman", threads=threads, **arguments)
        for name in vapomir.result_names:
            assert np.array_equal(one[name], many[name], equal_nan=one[name].dtype.kind == "f"), name


def test_every_option_of_the_core_is_taken_at_its_default():
    # Given at its default, each option passes the check of its kind and changes nothing.
    from vapomir import _vapomir
    defaults = {name: default for name, _, default in _vapomir.reading_options}
    record = dict(day=183, **STATION, **ROW, tdew=15)
    for method in vapomir.methods:
        assert vapomir.eto(method, **record, **defaults) == vapomir.eto(method, **record)


def test_every_option_and_result_is_documented():
    for name in vapomir.options:
        assert f"``{name}``" in vapomir.eto.__doc__, name
    for name in vapomir.result_names:
        assert f"``{name}``" in vapomir.calc.__doc__, name


@pytest.mark.parametrize("call,error,text", [
    (dict(tmax=np.zeros(365), tmin=np.zeros(12)), ValueError, "tmax and tmin do not broadcast: (365,) and (12,)"),
    (dict(method="thornthwaite"), ValueError, "method must be one of: hargreaves, penman-monteith"),
    (dict(tmaxx=30), TypeError, "unknown argument 'tmaxx'; readings: tmax, tmin"),
    (dict(tmax="hot"), TypeError, "tmax must be numbers"),
    (dict(hemisphere="E"), ValueError, "hemisphere must be 'N' or 'S'"),
    (dict(mode="weekly"), ValueError, "mode must be one of: daily, monthly"),
    (dict(month=3), ValueError, "give exactly one of day, month and date (got day, month)"),
    (dict(threads=0), ValueError, "threads must be a whole number of at least 1"),
    (dict(method="fao-56"), ValueError, "penman, open-water, fao56, asce-short, asce-tall"),
    (dict(wind_units="m/s"), TypeError, "options: mode, psychrometer, solarimeter, wind_unit, wind_height, "
                                        "angstrom_a, angstrom_b, krs, estimate_missing, tdew_offset, "
                                        "psychrometer_coefficient, threads"),
    (dict(wind_unit="mph"), ValueError, "unknown wind_unit 'mph'; wind_unit must be one of: km/d, m/s, km/h"),
    (dict(wind_height=0.2), ValueError, "wind_height must be between 0.5 and 100 m"),
    (dict(angstrom_b=1.5), ValueError, "angstrom_a and angstrom_b must be between 0 and 1"),
    (dict(krs=np.nan), ValueError, "krs must be between 0 and 1"),
    (dict(tdew_offset=25), ValueError, "tdew_offset must be between 0 and 20 deg C"),
    (dict(psychrometer_coefficient=0), ValueError, "psychrometer_coefficient must be above 0 and at most 0.01"),
    (dict(wind_height=[2, 10]), TypeError, "wind_height must be a number (one value for every record)"),
    (dict(estimate_missing="yes"), TypeError, "estimate_missing must be True or False"),
    (dict(tdew="cold"), TypeError, "tdew must be numbers"),
    (dict(tmax=np.zeros(3), rhmin=np.zeros(4)), ValueError, "tmax and rhmin do not broadcast: (3,) and (4,)"),
    (dict(tmax=True), TypeError, "tmax must be numbers (a scalar or an array), got bool values"),
    (dict(tmax=["25x"]), TypeError, "tmax must be numbers (a scalar or an array), got text '25x'"),
    (dict(tmin=[10, None, "x"]), TypeError, "tmin must be numbers (a scalar or an array), got 'x'"),
    (dict(day=None, date=20230601), TypeError, "date must be dates (datetime64, datetime.date or 'YYYY-MM-DD'"),
    (dict(day=None, date="01/06/2023"), ValueError, "date: '01/06/2023' is not a date"),
    (dict(day=None, date=[np.datetime64("2023-06-01"), 3]), ValueError, "date: 3 is not a date"),
    (dict(latitude=-30, hemisphere="N"), ValueError,
     "latitude -30 is south of the equator but hemisphere says 'N'; give hemisphere=None for a signed latitude"),
    (dict(latitude=[10, -10], hemisphere="north"), ValueError, "latitude -10 is south of the equator"),
    (dict(psychrometer=[0, 1, 2]), ValueError, "psychrometer must be True or False (or 1 or 0), got 2"),
])
def test_errors_name_the_argument(call, error, text):
    arguments = {"method": "hargreaves", **STATION, "day": 10, "tmax": 30, "tmin": 10, **call}
    method = arguments.pop("method")
    with pytest.raises(error) as raised:
        vapomir.eto(method, **arguments)
    assert text in str(raised.value)


def test_dask_backed_dataarrays_give_a_lazy_dataarray():
    xr = pytest.importorskip("xarray")
    pytest.importorskip("dask")
    days = np.arange(1, 41)
    tmax = xr.DataArray(np.linspace(20, 35, 40 * 6).reshape(40, 6), dims=("day", "station"),
                        attrs={"units": "degC"}).chunk({"station": 2})
    latitude = xr.DataArray(np.linspace(-50, 50, 6), dims="station", attrs={"units": "degrees_north"})
    lazy = vapomir.eto("hargreaves", latitude=latitude, hemisphere=None, altitude=0,
                       day=xr.DataArray(days, dims="day"), tmax=tmax, tmin=tmax - 12)
    assert isinstance(lazy, xr.DataArray) and lazy.chunks is not None
    assert lazy.dims == ("day", "station") and lazy.attrs["units"] == "mm/d"
    eager = vapomir.eto("hargreaves", latitude=latitude.values[None, :], hemisphere=None, altitude=0,
                        day=days[:, None], tmax=tmax.values, tmin=tmax.values - 12)
    assert np.array_equal(lazy.compute().values, eager)
    result = vapomir.calc("hargreaves", latitude=latitude, hemisphere=None, altitude=0,
                          day=xr.DataArray(days, dims="day"), tmax=tmax, tmin=tmax - 12)
    assert set(result.data_vars) == set(vapomir.result_names)
    assert np.array_equal(result["eto"].values, eager)


def test_the_docstring_examples_hold():
    import doctest

    import vapomir._arrays

    assert doctest.testmod(vapomir._arrays, optionflags=doctest.NORMALIZE_WHITESPACE).failed == 0


def test_the_help_lists_every_method_of_the_core_table():
    doc = vapomir.eto.__doc__
    assert "{methods}" not in doc and doc == vapomir._arrays.eto.__doc__
    keys = {f'``"{key}"``': key for key in vapomir.methods}
    rows = {keys[line.split()[0]]: line for line in doc.splitlines() if line.split() and line.split()[0] in keys}
    assert list(rows) == list(vapomir.methods)
    for method, family, gives, periods in [("hargreaves", "historical", "ETo", "daily and monthly"),
                                           ("fao56", "standard", "ETo", "daily and monthly"),
                                           ("asce-tall", "standard", "ETr", "daily only")]:
        cells = rows[method].split("  ")
        assert [cell.strip() for cell in cells if cell.strip()][2:] == [family, gives, periods]
    assert "ASCE tall reference" in rows["asce-tall"]
