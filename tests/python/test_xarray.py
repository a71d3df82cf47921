"""vapomir.xarray on Datasets and DataArrays: names, coordinates, units, Dask."""

import numpy as np
import pytest

xr = pytest.importorskip("xarray")
pytest.importorskip("dask")

import vapomir  # noqa: E402
import vapomir.xarray as vx  # noqa: E402
from grid_names import NAMES  # noqa: E402


@pytest.fixture(scope="module")
def grid():
    return vx.synthetic_grid(lat=8, lon=5, days=40, start="2024-02-10")


def plain(grid, method):
    """The same records through vapomir.eto on NumPy arrays, on (time, lat, lon)."""
    return vapomir.eto(method, latitude=grid.lat.values[None, :, None], hemisphere=None,
                       altitude=grid.elevation.values[None], date=grid.time.values[:, None, None],
                       **{name: grid[name].values for name in ("tmax", "tmin", "rh", "sunshine", "wind")})


@pytest.mark.parametrize("method", vapomir.methods)
def test_dataset_names_give_the_array_result_with_the_grid_coordinates(grid, method):
    result = vx.eto(method, dataset=grid, **NAMES)
    assert result.dims == ("time", "lat", "lon")
    for name in ("time", "lat", "lon"):
        assert np.array_equal(result[name].values, grid[name].values)
    assert result.lat.attrs["units"] == "degrees_north"
    assert result.name == "eto" and result.attrs["units"] == "mm/d"
    assert np.array_equal(result.values, plain(grid, method), equal_nan=True)
    assert np.isfinite(result.values).mean() > 0.5


def test_dask_chunks_stay_lazy_and_compute_to_the_same_values(grid):
    chunked = grid.chunk({"lat": 3, "lon": 2})
    lazy = vx.eto("penman-monteith", dataset=chunked, threads=2, **NAMES)
    assert lazy.chunks is not None and lazy.data.npartitions == 3 * 3
    assert np.array_equal(lazy.compute().values, plain(grid, "penman-monteith"), equal_nan=True)


def test_calc_gives_a_dataset_of_every_result_with_units(grid):
    result = vx.calc("fao-penman", dataset=grid.chunk({"lat": 4}), **NAMES).compute()
    assert list(result.data_vars) == list(vapomir.result_names)
    assert result.eto.attrs["units"] == "mm/d" and result.ra.attrs["units"] == "MJ/m2/d"
    assert set(np.unique(result.status.values)) <= {"completed", "warning", "refused", "error"}
    day_2024_02_29 = result.day_no.sel(time="2024-02-29").values
    assert (day_2024_02_29[result.status.sel(time="2024-02-29").values != "refused"] == 60).all()


def test_dataarrays_without_a_dataset_and_scalars_mix(grid):
    result = vx.eto("hargreaves", latitude=grid.lat, hemisphere=None, altitude=250.0, date=grid.time,
                    tmax=grid.tmax, tmin=grid.tmin)
    expected = vapomir.eto("hargreaves", latitude=grid.lat.values[None, :, None], hemisphere=None, altitude=250.0,
                           date=grid.time.values[:, None, None], tmax=grid.tmax.values, tmin=grid.tmin.values)
    assert np.array_equal(result.values, expected, equal_nan=True)


def test_a_stated_unit_other_than_vapomirs_is_refused_by_name(grid):
    rankine = grid.assign(tmax=(grid.tmax + 273.15) * 1.8)
    rankine.tmax.attrs["units"] = "degR"
    with pytest.raises(ValueError, match="tmax is in 'degR', a unit vapomir does not know"):
        vx.eto("hargreaves", dataset=rankine, **{**NAMES, "rh": None, "sunshine": None, "wind": None})
    fraction = grid.assign(rh=grid.rh / 100)
    fraction.rh.attrs["units"] = "1"
    with pytest.raises(ValueError, match="rh is in '1'; vapomir reads it in '%'"):
        vx.eto("penman-monteith", dataset=fraction, **NAMES)


def test_a_name_the_dataset_lacks_is_named(grid):
    with pytest.raises(KeyError, match="tmax: the dataset has no variable or coordinate 'tasmax'"):
        vx.eto("hargreaves", dataset=grid, **{**NAMES, "tmax": "tasmax"})


def test_wind_is_read_in_its_stated_unit_and_a_contradicting_wind_unit_refused(grid):
    in_m_per_s = grid.assign(wind=grid.wind / 86.4, tdew=grid.tmin - 2)
    in_m_per_s.wind.attrs["units"] = "m/s"
    in_m_per_s.tdew.attrs["units"] = "degC"
    names = {**NAMES, "rh": None, "tdew": "tdew"}
    with pytest.raises(ValueError, match="wind is in 'm/s'; vapomir reads it in 'km/d'.*give wind_unit='m/s'"):
        vx.eto("fao56", dataset=in_m_per_s, wind_unit="km/d", **names)
    # Without wind_unit the stated unit is the wind's unit.
    assert np.array_equal(vx.eto("fao56", dataset=in_m_per_s, **names).values,
                          vx.eto("fao56", dataset=in_m_per_s, wind_unit="m/s", **names).values, equal_nan=True)
    result = vx.eto("fao56", dataset=in_m_per_s.chunk({"lat": 4}), wind_unit="m/s", wind_height=10,
                    estimate_missing=True, **names)
    expected = vapomir.eto("fao56", latitude=grid.lat.values[None, :, None], hemisphere=None,
                           altitude=grid.elevation.values[None], date=grid.time.values[:, None, None],
                           tmax=grid.tmax.values, tmin=grid.tmin.values, tdew=in_m_per_s.tdew.values,
                           sunshine=grid.sunshine.values, wind=in_m_per_s.wind.values, wind_unit="m/s",
                           wind_height=10, estimate_missing=True)
    assert np.array_equal(result.compute().values, expected, equal_nan=True)
    assert np.isfinite(expected).all()
    tall = vx.calc("asce-tall", dataset=in_m_per_s, wind_unit="m/s", **names)
    assert tall.eto.attrs["units"] == "mm/d" and tall.net_radiation.attrs["units"] == "MJ/m2/d"
    assert str(tall.eto_text.values[0, 0, 0]).startswith("ETr ")


@pytest.mark.parametrize("method,long_name", [
    ("asce-tall", "tall reference evapotranspiration (ETr)"),
    ("ASCE tall reference", "tall reference evapotranspiration (ETr)"),
    (" ASCE-TALL ", "tall reference evapotranspiration (ETr)"),
    ("asce-short", "reference evapotranspiration"),
    ("FAO-56 Penman-Monteith", "reference evapotranspiration"),
    ("hargreaves", "reference evapotranspiration"),
])
def test_the_result_is_labelled_etr_for_a_tall_reference_by_any_of_its_names(grid, method, long_name):
    result = vx.eto(method, dataset=grid.chunk({"lat": 4}), **NAMES)
    assert result.attrs["long_name"] == long_name and result.attrs["method"] == method


def fao56_with_radiation(grid, **readings):
    return vx.eto("fao56", latitude=grid.lat, altitude=grid.elevation, date=grid.time, tmin=grid.tmin, rh=grid.rh,
                  wind=grid.wind, **readings)


def test_kelvin_and_w_m2_are_converted_from_the_stated_units(grid):
    radiation = (2 + 0.4 * grid.sunshine).assign_attrs(units="MJ/m2/d")  # below the top of the atmosphere in February
    kelvin = (grid.tmax + 273.15).assign_attrs(units="K")
    per_second = (radiation / 0.0864).assign_attrs(units="W m-2")
    converted = fao56_with_radiation(grid, tmax=kelvin.chunk({"lat": 4}), radiation=per_second)
    expected = fao56_with_radiation(grid, tmax=grid.tmax, radiation=radiation)
    assert np.isfinite(expected.values).all()
    np.testing.assert_allclose(converted.values, expected.values, rtol=1e-12)
    # Stated or said in the call, the same conversion.
    unstated = kelvin.copy()
    unstated.attrs = {}
    said = fao56_with_radiation(grid, tmax=unstated, radiation=per_second, units={"tmax": "K"})
    assert np.array_equal(said.values, converted.values)


@pytest.mark.parametrize("stated,arguments,text", [
    ("degR", {}, "tmax is in 'degR', a unit vapomir does not know; tmax may be in: degC, degF, K"),
    ("kelvin", {}, "tmax is in 'kelvin', a unit vapomir does not know"),
    ("K", {"units": {"tmax": "degF"}}, "tmax: units says 'degF' but the DataArray states 'K'"),
])
def test_an_unknown_stated_unit_or_one_contradicting_units_is_refused(grid, stated, arguments, text):
    radiation = (2 + 0.4 * grid.sunshine).assign_attrs(units="MJ/m2/d")  # below the top of the atmosphere in February
    with pytest.raises(ValueError) as raised:
        fao56_with_radiation(grid, tmax=grid.tmax.assign_attrs(units=stated), radiation=radiation, **arguments)
    assert text in str(raised.value)
