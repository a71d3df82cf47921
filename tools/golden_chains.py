#!/usr/bin/python3
"""Works out the golden-chain figures of tests/core/test_golden_chains.cpp again,
independently of the C++ code: each step's equation, as its function's doc gives
it, evaluated in double precision (Python floats, the same C library functions)
and rounded to a 32-bit float wherever the program holds the quantity at 32 bits.

    python3 tools/golden_chains.py

prints every step to the digits the test compares. A figure that differs from the
test's points at the step whose equation or order of evaluation changed.
"""
import math
import struct


def f32(x):
    """x held as a 32-bit float (round to nearest, ties to even)."""
    return struct.unpack("f", struct.pack("f", x))[0]


def svp(t):
    """Saturation vapour pressure (kPa), the program's historical form."""
    return f32(math.exp((16.78 * t - 116.9) / (t + 237.3)))


def mean(tmax, tmin):
    return f32((tmax + tmin) / 2)


def hargreaves(ra, tmax, tmin):
    tmean = mean(tmax, tmin)
    lam = f32(2.501 - 0.002361 * tmean)
    eto = f32((tmean + 17.8) * 0.0023 * math.sqrt(abs(tmax - tmin)) * ra / lam)
    return [("Tmean", tmean, 4), ("lambda", lam, 7), ("ETo", eto, 4)]


def penman_monteith(p, tmax, tmin, ea, wind, rn):
    tmean = mean(tmax, tmin)
    lam = f32(2.501 - tmean * 0.002361)
    es = f32((svp(tmax) + svp(tmin)) / 2)
    slope = f32(es * 4098 / math.pow(tmean + 237.3, 2))
    u2 = f32(wind * 1000 / 86400) if wind > 0 else f32(0.0001)
    ra = f32(math.log((1.2 - 0.08) / (0.1 * 0.123 * 0.12)) * math.log(1.92 / (0.123 * 0.12)) /
             (math.pow(0.41, 2) * u2))
    gamma = f32(p * 1.013 / (lam * 0.622) * 0.001)
    gamma_star = f32((100 / (0.5 * 24 * 0.12) / ra + 1) * gamma)
    tv = f32((tmean + 273.16) / (1 - ea * 0.378 / p))
    rho = f32(p / (tv * 287 / 1000))
    slope_gamma = slope + gamma_star
    aero = f32(86.4 / lam / slope_gamma * rho * 1.013 / ra * (es - ea))
    radiation = f32(slope / slope_gamma * rn / lam)
    eto = f32(radiation + aero)
    return [("Tmean", tmean, 4), ("lambda", lam, 7), ("es", es, 7), ("slope", slope, 7), ("u2", u2, 7),
            ("ra", ra, 5), ("gamma", gamma, 7), ("gamma*", gamma_star, 7), ("Tv", tv, 5), ("rho", rho, 7),
            ("Ea", aero, 7), ("Er", radiation, 7), ("ETo", eto, 4)]


def mod_penman(p, tmax, tmin, ea, u, rs, rn):
    tmean = mean(tmax, tmin)
    es = f32(svp(tmean) * 10)
    ed = f32(ea * 10)
    esn = svp(tmin)
    rh_max = min(f32(math.floor(ed / (esn * 10) * 100 + 0.5)), 100.0)
    wind_fn = f32((u / 100 + 1) * 0.27)
    gamma = f32(p * 0.0006595 * 10)
    tk = f32(tmean + 273.16)
    slope = f32((6790 / tk - 5.028) * (es / tk))
    w = f32(slope / (gamma + slope))
    ud = f32(u / (1.0 / 2 + 1) / 43.2)
    wind_term = ud * 0.0097297
    dry_term = rh_max * 9.2118e-08 * rs
    c = f32(rh_max * 0.0027864 + 0.6817 + rs * 0.0181768 - ud * 0.0682501 + 0.0253028 + (wind_term + wind_term) +
            rh_max * 4.3025e-05 * rs * ud - (dry_term + dry_term))
    eto = f32(((1 - w) * wind_fn * (es - ed) + w * rn) * c)
    return [("Tmean", tmean, 4), ("es", es, 6), ("ed", ed, 4), ("esn", esn, 7), ("RHmax", rh_max, 0),
            ("f(u)", wind_fn, 7), ("gamma", gamma, 7), ("TK", tk, 4), ("slope", slope, 7), ("W", w, 7),
            ("Ud", ud, 7), ("c", c, 7), ("ETo", eto, 4)]


def penman(p, tmax, tmin, ea, wind, rn):
    tmean = mean(tmax, tmin)
    tk = f32(tmean + 273.16)
    lam = f32(597.31 - tmean * 0.565)
    miles = f32(wind / 1.609334)
    wind_fn = f32((miles * 0.01 + 1) * 0.26252156)
    ed = f32(ea * 10)
    es = f32(svp(tmean) * 10)
    aero = f32((es - ed) * wind_fn)
    slope = f32((6790 / tk - 5.028) * (es / tk))
    gamma = f32(p * 0.24 * 10 / 0.62196 / lam)
    ratio = slope / gamma
    eto = f32((ratio * rn + aero) / (ratio + 1))
    return [("Tmean", tmean, 4), ("TK", tk, 4), ("lambda", lam, 4), ("miles", miles, 5), ("f(u)", wind_fn, 7),
            ("ed", ed, 4), ("es", es, 6), ("Ea", aero, 7), ("slope", slope, 7), ("gamma", gamma, 7),
            ("E", eto, 4)]


def open_water(p, tmax, tmin, ea, wind, rn):
    tmean = mean(tmax, tmin)
    lam = f32(2.501 - tmean * 0.002361)
    es = svp(tmean)
    slope = f32(es * 4098 / math.pow(tmean + 237.3, 2))
    gamma = f32(p * 1.013 / (lam * 0.622) * 0.001)
    miles = f32(wind * 0.621375)
    aero = f32((miles / 100 + 0.5) * 0.35 * 7.500638 * (es - ea))
    ratio = slope / gamma
    rn_mm = rn / lam
    eto = f32((ratio * rn_mm + aero) / (ratio + 1))
    return [("Tmean", tmean, 4), ("lambda", lam, 7), ("es", es, 7), ("slope", slope, 7), ("gamma", gamma, 7),
            ("miles", miles, 3), ("Ea", aero, 7), ("Rn/lambda", rn_mm, 7), ("E0", eto, 4)]


def show(title, steps, only=None, digits=None):
    """Prints the steps (or only the named ones), digits overriding the usual decimals."""
    print(title)
    for name, value, decimals in steps:
        if only is None or name in only:
            print(f"  {name:<10} {value:.{(digits or {}).get(name, decimals)}f}")


def main():
    # The day of the combination methods: P 100 kPa, Tmax 30, Tmin 18 deg C, ea 1.8 kPa, 200 km/d.
    p, tmax, tmin, ea, wind = 100.0, 30.0, 18.0, f32(1.8), 200.0
    show("Hargreaves (Ra 30, Tmax 30, Tmin 15)", hargreaves(30.0, 30.0, 15.0))
    show("Penman-Monteith (Rn 13.207548)", penman_monteith(p, tmax, tmin, ea, wind, f32(13.207548)))
    show("Penman-Monteith, calm day", penman_monteith(p, tmax, tmin, ea, 0.0, f32(13.207548)),
         only=("u2", "ra", "Ea", "ETo"), digits={"u2": 12, "ra": 1, "Ea": 6})
    show("FAO Modified Penman (Rs 8.9795914, Rn 5.2169914)",
         mod_penman(p, tmax, tmin, ea, wind, f32(8.9795914), f32(5.2169914)))
    show("FAO Modified Penman, Tmin 10, ea 1.5 (RHmax capped)",
         mod_penman(p, tmax, 10.0, f32(1.5), wind, f32(8.9795914), f32(5.2169914)), only=("RHmax", "c", "ETo"))
    show("Penman (Rn 4.7372322)", penman(p, tmax, tmin, ea, wind, f32(4.7372322)))
    show("Penman open water (Rn 13.207548)", open_water(p, tmax, tmin, ea, wind, f32(13.207548)))


if __name__ == "__main__":
    main()
