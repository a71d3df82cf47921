"""The arguments that name the variables of vapomir.xarray.synthetic_grid, for vx.eto(..., dataset=grid)."""

NAMES = dict(latitude="lat", hemisphere=None, altitude="elevation", date="time", tmax="tmax", tmin="tmin",
             rh="rh", sunshine="sunshine", wind="wind")
