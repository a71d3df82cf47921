"""vapomir.eto and vapomir.calc on pandas Series: alignment by index, dates from the index, nullable dtypes."""

import subprocess
import sys

import numpy as np
import pytest

pd = pytest.importorskip("pandas")

import vapomir  # noqa: E402

STATION = dict(latitude=40.4, altitude=650)
DAYS = pd.date_range("2023-05-30", periods=5, freq="D", name="day")
TMAX = np.array([28.1, 30.4, 31.0, 27.6, 29.9])
TMIN = np.array([14.2, 15.0, 16.3, 13.9, 15.5])


def test_series_are_aligned_by_index_as_pandas_arithmetic_aligns_them():
    tmax = pd.Series(TMAX[:4], index=DAYS[:4])
    tmin = pd.Series(TMIN[1:][::-1], index=DAYS[1:][::-1])  # one day later, in reverse order
    result = vapomir.eto("hargreaves", **STATION, tmax=tmax, tmin=tmin)
    assert result.index.equals((tmax + tmin).index)
    expected = vapomir.eto("hargreaves", **STATION, date=DAYS.values[1:4], tmax=TMAX[1:4], tmin=TMIN[1:4])
    assert np.array_equal(result.loc[DAYS[1:4]].to_numpy(), expected)
    assert np.isnan(result.loc[DAYS[0]]) and np.isnan(result.loc[DAYS[4]])
    messages = vapomir.calc("hargreaves", **STATION, tmax=tmax, tmin=tmin)["message"]
    assert (messages.loc[DAYS[0]], messages.loc[DAYS[4]]) == ("No value for tmin", "No value for tmax")


def test_series_out_keep_the_index_and_calc_gives_a_frame_of_every_result():
    index = pd.Index(["a", "b", "c"], name="station")
    tmax = pd.Series([30.0, 31.0, 32.0], index=index)
    result = vapomir.eto("hargreaves", **STATION, day=152, tmax=tmax, tmin=15)
    assert isinstance(result, pd.Series) and result.name == "eto" and result.index.equals(index)
    assert result.index.name == "station"
    assert np.array_equal(result.to_numpy(), vapomir.eto("hargreaves", **STATION, day=152, tmax=tmax.to_numpy(),
                                                         tmin=15))
    frame = vapomir.calc("hargreaves", **STATION, day=[150, 151, 152], tmax=tmax, tmin=15)
    assert isinstance(frame, pd.DataFrame) and list(frame.columns) == list(vapomir.result_names)
    assert frame.index.equals(index) and frame["day_no"].tolist() == [150, 151, 152]


@pytest.mark.parametrize("index", [DAYS, DAYS.tz_localize("Europe/Madrid"), DAYS.tz_localize("America/Santiago")])
def test_a_datetime_index_is_the_date_in_its_own_time_zone(index):
    tmax = pd.Series(TMAX, index=index)
    result = vapomir.calc("hargreaves", **STATION, tmax=tmax, tmin=pd.Series(TMIN, index=index))
    # 30 May to 3 June 2023: 1 June is day 152 wherever the index's midnight is.
    assert result["day_no"].tolist() == [150, 151, 152, 153, 154]
    explicit = vapomir.eto("hargreaves", **STATION, date=DAYS.values, tmax=TMAX, tmin=TMIN)
    assert np.array_equal(result["eto"].to_numpy(), explicit)


def test_a_period_index_gives_the_months_of_monthly_records():
    months = pd.period_range("2023-01", periods=12, freq="M")
    tmax = pd.Series(np.linspace(12, 34, 12), index=months)
    result = vapomir.eto("penman-monteith", **STATION, mode="monthly", tmax=tmax, tmin=tmax - 11, rh=60,
                         sunshine=7, wind=150)
    assert result.index.equals(months)
    assert np.array_equal(result.to_numpy(), vapomir.eto("penman-monteith", **STATION, month=np.arange(1, 13),
                                                         tmax=tmax.to_numpy(), tmin=tmax.to_numpy() - 11, rh=60,
                                                         sunshine=7, wind=150))


@pytest.mark.parametrize("date", [
    pd.Series(pd.date_range("2023-05-31 23:30", periods=2, freq="1H", tz="Europe/Madrid")),
    pd.date_range("2023-05-31 23:30", periods=2, freq="1H", tz="Europe/Madrid"),
    list(pd.date_range("2023-05-31 23:30", periods=2, freq="1H", tz="Europe/Madrid")),
])
def test_time_zone_aware_dates_give_their_local_calendar_day(date):
    # 23:30 on 31 May and 00:30 on 1 June in Madrid are 21:30 and 22:30 UTC on 31 May.
    result = vapomir.calc("hargreaves", **STATION, date=date, tmax=30, tmin=15)
    assert list(result["day_no"]) == [151, 152]


def test_nullable_dtypes_are_read_and_na_is_a_missing_reading():
    tmax = pd.Series([30.5, pd.NA, 29.0], dtype="Float64", index=DAYS[:3])
    tmin = pd.Series([15, 14, pd.NA], dtype="Int64", index=DAYS[:3])
    result = vapomir.calc("hargreaves", **STATION, tmax=tmax, tmin=tmin)
    assert result["message"].tolist() == ["", "No value for tmax", "No value for tmin"]
    plain = vapomir.eto("hargreaves", **STATION, date=DAYS.values[:1], tmax=30.5, tmin=15)
    assert result["eto"].iloc[0] == plain[0]
    # pd.NA outside a Series too, and None in a list, are missing readings.
    assert vapomir.calc("hargreaves", **STATION, day=152, tmax=pd.NA, tmin=15)["message"] == "No value for tmax"
    assert vapomir.calc("hargreaves", **STATION, day=152, tmax=[30, None], tmin=15)["message"][1] == \
        "No value for tmax"


def test_scalars_and_arrays_in_index_order_mix_with_series():
    tmax = pd.Series(TMAX, index=DAYS)
    mixed = vapomir.eto("hargreaves", latitude=40.4, altitude=[650] * 5, tmax=tmax, tmin=TMIN)
    assert np.array_equal(mixed.to_numpy(), vapomir.eto("hargreaves", **STATION, date=DAYS.values, tmax=TMAX,
                                                        tmin=TMIN))


@pytest.mark.parametrize("arguments,error,text", [
    (dict(tmax=pd.Series(TMAX, index=DAYS), tmin=pd.Series(TMIN[:3], index=DAYS[:3]), rh=[50] * 5),
     ValueError, "rh: an array beside Series whose indexes differ has no index to align by"),
    (dict(tmax=pd.Series(TMAX, index=DAYS), tmin=TMIN[:3]), ValueError,
     "tmin: an array beside Series must have one value per row of their index (5)"),
    (dict(tmax=pd.DataFrame({"tmax": TMAX}, index=DAYS), tmin=15), TypeError,
     "tmax is a DataFrame; give one of its columns"),
    (dict(tmax=pd.Series(TMAX, index=DAYS[[0, 0, 1, 2, 3]]), tmin=pd.Series(TMIN, index=DAYS)), ValueError,
     "tmax: its index has repeated labels"),
    (dict(tmax=pd.Series(TMAX), tmin=15), ValueError, "the Series' index is not a DatetimeIndex or PeriodIndex"),
    (dict(tmax=pd.Series(TMAX, index=DAYS), tmin=15, wind_height=pd.Series([2.0])), TypeError,
     "wind_height is one value for every record, not a Series"),
    (dict(tmax=pd.Series(["30"] * 5, index=DAYS), tmin=15), TypeError, "tmax must be numbers"),
])
def test_series_that_cannot_be_read_are_refused_by_name(arguments, error, text):
    with pytest.raises(error) as raised:
        vapomir.eto("hargreaves", **STATION, **arguments)
    assert text in str(raised.value)


def test_importing_vapomir_loads_neither_pandas_nor_dask_nor_xarray():
    code = ("import sys, numpy, vapomir; vapomir.eto('hargreaves', latitude=30, altitude=0, day=1, tmax=30, tmin=10);"
            "print(sorted({'pandas', 'dask', 'xarray'} & set(sys.modules)))")
    assert subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          check=True).stdout.strip() == "[]"


def test_series_beside_dask_arrays_are_refused():
    da = pytest.importorskip("dask.array")
    with pytest.raises(TypeError, match="give either pandas Series or dask arrays, not both"):
        vapomir.eto("hargreaves", **STATION, tmax=pd.Series(TMAX, index=DAYS), tmin=da.from_array(TMIN))
