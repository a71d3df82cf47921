// Published worked examples run through calc_eto as the main window runs them:
// every reading is typed and committed to tenths, latitude and altitude stay texts.
// The figures asserted here are the "this program" column of VALIDATION.md, at the
// digits shown there; a change in the calculation makes this test fail before the
// document can go stale. Running the executable prints the tables.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/historical/calc.h"
#include "core/historical/calc_steps.h"
#include "core/historical/et_basic.h"
#include "core/historical/net_radiation.h"
#include "core/historical/open_water.h"
#include "core/historical/penman_monteith.h"
#include "core/historical/readings.h"

namespace vapomir {
namespace {

// One station-day as a user would type it into the window.
struct typed_day {
    const char* name;
    const char* latitude;
    const char* altitude;
    bool south;
    bool monthly;
    std::int16_t date_value; // daily: day of the year; monthly: month
    const char* tmax;
    const char* tmin;
    const char* rh;
    const char* sunshine;
    const char* wind_run;
};

// FAO-56 Example 17: Bangkok, 13 deg 44' N, 2 m, April (monthly means). ea 2.85 kPa
// becomes RH 64.4 %, u2 2 m/s becomes a wind run of 172.8 km/d.
const typed_day bangkok{"FAO-56 Example 17, Bangkok, April", "13.733", "2", false, true, 4,
                        "34.8", "25.6", "64.4", "8.5", "172.8"};
// FAO-56 Example 18: Brussels, 50 deg 48' N, 100 m, 6 July. ea 1.409 kPa becomes
// RH 70.5 %, u2 2.078 m/s becomes 179.5 km/d; 9.25 h of sunshine commits to 9.2 h.
const typed_day brussels{"FAO-56 Example 18, Brussels, 6 July", "50.8", "100", false, false, 187,
                         "21.5", "12.3", "70.5", "9.25", "179.5"};
// McMahon et al. (2013) worked examples: Alice Springs Airport, 23.7951 deg S, 546 m,
// 20 July 1980. RHmax 71 % and RHmin 25 % give ea 0.5614 kPa, RH 35.1 % here;
// u2 0.5903 m/s becomes 51.0 km/d.
const typed_day alice_springs{"McMahon et al. 2013, Alice Springs, 20 July 1980", "23.7951", "546",
                              true, false, 202, "21", "2", "35.1", "10.7", "51.0"};

void commit(calc_inputs& in, param p, const char* text)
{
    const auto range = reading_ranges[static_cast<std::size_t>(p)];
    const commit_result c = commit_reading(text, range.min, range.max);
    ASSERT_TRUE(c.accepted) << text << " refused: " << c.message;
    in.par_tenths[static_cast<std::size_t>(p)] = c.value;
}

// The window's snapshot: no psychrometer, no radiation instrument, dry and wet bulb at 0.
calc_inputs snapshot(const typed_day& d, int method)
{
    calc_inputs in;
    in.latitude_text = d.latitude;
    in.altitude_text = d.altitude;
    in.south = d.south;
    in.monthly = d.monthly;
    in.date_value = d.date_value;
    in.method = static_cast<std::int16_t>(method);
    commit(in, p_tmax, d.tmax);
    commit(in, p_tmin, d.tmin);
    commit(in, p_rh, d.rh);
    commit(in, p_sunshine, d.sunshine);
    commit(in, p_wind, d.wind_run);
    return in;
}

calc_result run(const typed_day& d, int method, calc_steps* steps = nullptr)
{
    const calc_result r = calc_eto(snapshot(d, method), steps);
    EXPECT_EQ(r.outcome, calc_outcome::completed) << d.name << ", " << method_names[static_cast<std::size_t>(method)];
    return r;
}

// The program's own intermediates: the steps that calc_eto held on the way, once with
// Penman-Monteith and once with open water.
struct program_side {
    calc_result r;
    float p, es, ea, delta_pm, delta_ow, gamma, rso, rns, rnl, rn, u2;
    float eto_pm, eto_ow;
};

program_side work_out(const typed_day& d)
{
    program_side s{};
    calc_steps pm, ow;
    s.r = run(d, m_penman_monteith, &pm);
    const calc_result water = run(d, m_open_water, &ow);
    const auto& pm_chain = std::get<penman_monteith_steps>(pm.method);
    const auto& ow_chain = std::get<open_water_steps>(ow.method);
    s.p = pm.pressure;
    s.es = pm_chain.es;
    s.ea = pm.ea;
    // Penman-Monteith takes the slope from the mean of e(Tmax) and e(Tmin), open water from e(Tmean).
    s.delta_pm = pm_chain.slope;
    s.delta_ow = ow_chain.slope;
    s.gamma = pm_chain.gamma;
    s.rso = pm.rso;
    s.rns = pm.net_radiation.rns;
    s.rnl = pm.net_radiation.rnl;
    s.rn = pm.net_radiation.rn;
    s.u2 = pm_chain.u2;
    s.eto_pm = s.r.eto;
    s.eto_ow = water.eto;
    return s;
}

std::string shown(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

int decimals_of(const std::string& text)
{
    const auto dot = text.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
}

// One line of a comparison table: the published figure ("" when the source gives
// none), this program's figure as VALIDATION.md shows it, and where it comes from.
struct row {
    const char* quantity;
    const char* published;
    const char* program;
    std::function<double(const program_side&)> value;
};

std::string difference(const row& r)
{
    if (*r.published == '\0')
        return "-";
    const int places = decimals_of(r.program);
    const double d = std::atof(r.program) - std::atof(r.published);
    return (d >= 0 ? "+" : "") + shown(d, places);
}

void print_table(const typed_day& d, const std::vector<row>& rows, const program_side& s)
{
    std::cout << "\n" << d.name << "\n| Quantity | Published | This program | Difference |\n|---|---|---|---|\n";
    for (const auto& r : rows)
        std::cout << "| " << r.quantity << " | " << (*r.published ? r.published : "-") << " | "
                  << shown(r.value(s), decimals_of(r.program)) << " | " << difference(r) << " |\n";
}

void expect_rows(const typed_day& d, const std::vector<row>& rows)
{
    const program_side s = work_out(d);
    for (const auto& r : rows)
        EXPECT_EQ(shown(r.value(s), decimals_of(r.program)), r.program) << d.name << ": " << r.quantity;
    print_table(d, rows, s);
}

double day_no(const program_side& s) { return *s.r.day_no; }

// The intermediates are the ones calc_eto used: feeding them to the methods gives back
// its ETo to the last bit.
TEST(PublishedExamples, IntermediatesAreTheOnesCalcEtoUsed)
{
    for (const typed_day* d : {&bangkok, &brussels, &alice_springs}) {
        const program_side s = work_out(*d);
        EXPECT_EQ(penman_monteith_et(s.p, s.r.tmax, s.r.tmin, s.ea, s.r.wind_run, s.rn), s.eto_pm) << d->name;
        EXPECT_EQ(open_water_et(s.p, s.r.tmax, s.r.tmin, s.ea, s.r.wind_run, s.rn), s.eto_ow) << d->name;
    }
}

// Readings are held in tenths: what the window keeps of each typed text.
TEST(PublishedExamples, TypedReadingsCommitToTenths)
{
    struct expected { const typed_day* d; std::array<std::int16_t, 5> tenths; };
    const std::vector<expected> cases = {
        {&bangkok, {348, 256, 644, 85, 1728}},
        {&brussels, {215, 123, 705, 92, 1795}}, // 9.25 h: 92.5 tenths, a tie, goes to the even 92
        {&alice_springs, {210, 20, 351, 107, 510}},
    };
    for (const auto& c : cases) {
        const calc_inputs in = snapshot(*c.d, m_penman_monteith);
        const std::array<std::int16_t, 5> got = {in.par_tenths[p_tmax], in.par_tenths[p_tmin],
                                                 in.par_tenths[p_rh], in.par_tenths[p_sunshine],
                                                 in.par_tenths[p_wind]};
        EXPECT_EQ(got, c.tenths) << c.d->name;
    }
}

TEST(PublishedExamples, Fao56Example17BangkokApril)
{
    expect_rows(bangkok, {
        {"Day of the year J", "", "105", day_no},
        {"Tmean (deg C)", "30.2", "30.2", [](auto& s) { return (s.r.tmax + s.r.tmin) / 2.0; }},
        {"P (kPa)", "101.3", "101.276", [](auto& s) { return s.p; }},
        {"gamma (kPa/deg C)", "0.0674", "0.0679", [](auto& s) { return s.gamma; }},
        {"Delta at Tmean (kPa/deg C), as open water forms it", "0.246", "0.2460", [](auto& s) { return s.delta_ow; }},
        {"Delta from the mean es, as Penman-Monteith forms it", "0.246", "0.2534", [](auto& s) { return s.delta_pm; }},
        {"es (kPa)", "4.42", "4.425", [](auto& s) { return s.es; }},
        {"ea (kPa)", "2.85", "2.850", [](auto& s) { return s.ea; }},
        {"u2 (m/s)", "2.0", "2.000", [](auto& s) { return s.u2; }},
        {"Ra (MJ/m2/d)", "38.06", "38.068", [](auto& s) { return s.r.ra; }},
        {"N (h)", "12.31", "12.313", [](auto& s) { return s.r.max_sun; }},
        {"Rs (MJ/m2/d)", "22.65", "22.657", [](auto& s) { return s.r.rs; }},
        {"Rso (MJ/m2/d)", "28.54", "28.551", [](auto& s) { return s.rso; }},
        {"Rns (MJ/m2/d)", "17.44", "17.446", [](auto& s) { return s.rns; }},
        {"Rnl (MJ/m2/d)", "3.11", "3.109", [](auto& s) { return s.rnl; }},
        {"Rn (MJ/m2/d)", "14.33", "14.336", [](auto& s) { return s.rn; }},
        {"G (MJ/m2/d)", "0.14", "0.00", [](auto& s) { return s.r.soil_heat_flux; }},
        {"ETo Penman-Monteith (mm/d)", "5.72", "5.873", [](auto& s) { return s.eto_pm; }},
    });
}

TEST(PublishedExamples, Fao56Example18Brussels6July)
{
    expect_rows(brussels, {
        {"Day of the year J", "187", "187", day_no},
        {"Tmean (deg C)", "16.9", "16.9", [](auto& s) { return (s.r.tmax + s.r.tmin) / 2.0; }},
        {"P (kPa)", "100.1", "100.126", [](auto& s) { return s.p; }},
        {"gamma (kPa/deg C)", "0.0666", "0.0663", [](auto& s) { return s.gamma; }},
        {"Delta at Tmean (kPa/deg C), as open water forms it", "0.122", "0.1222", [](auto& s) { return s.delta_ow; }},
        {"Delta from the mean es, as Penman-Monteith forms it", "0.122", "0.1267", [](auto& s) { return s.delta_pm; }},
        {"es (kPa)", "1.997", "1.999", [](auto& s) { return s.es; }},
        {"ea (kPa)", "1.409", "1.409", [](auto& s) { return s.ea; }},
        {"u2 (m/s)", "2.078", "2.078", [](auto& s) { return s.u2; }},
        {"Ra (MJ/m2/d)", "41.09", "41.112", [](auto& s) { return s.r.ra; }},
        {"N (h)", "", "16.108", [](auto& s) { return s.r.max_sun; }},
        {"Rs (MJ/m2/d)", "22.07", "22.018", [](auto& s) { return s.r.rs; }},
        {"Rso (MJ/m2/d)", "30.90", "30.834", [](auto& s) { return s.rso; }},
        {"Rns (MJ/m2/d)", "17.00", "16.954", [](auto& s) { return s.rns; }},
        {"Rnl (MJ/m2/d)", "3.71", "3.710", [](auto& s) { return s.rnl; }},
        {"Rn (MJ/m2/d)", "13.28", "13.244", [](auto& s) { return s.rn; }},
        {"ETo Penman-Monteith (mm/d)", "3.9", "3.927", [](auto& s) { return s.eto_pm; }},
    });
}

TEST(PublishedExamples, McMahon2013AliceSprings20July1980)
{
    expect_rows(alice_springs, {
        {"Day of the year J", "202", "202", day_no},
        {"Tmean (deg C)", "11.5", "11.5", [](auto& s) { return (s.r.tmax + s.r.tmin) / 2.0; }},
        {"e(Tmax) (kPa)", "2.4870", "2.4884", [](auto& s) { return sat_vap_press(s.r.tmax); }},
        {"e(Tmin) (kPa)", "0.7056", "0.7059", [](auto& s) { return sat_vap_press(s.r.tmin); }},
        {"es (kPa)", "1.5963", "1.5972", [](auto& s) { return s.es; }},
        {"ea (kPa)", "", "0.5606", [](auto& s) { return s.ea; }},
        {"Delta at Tmean (kPa/deg C), as open water forms it", "0.0898", "0.0899", [](auto& s) { return s.delta_ow; }},
        {"Delta from the mean es, as Penman-Monteith forms it", "0.0898", "0.1057", [](auto& s) { return s.delta_pm; }},
        {"P (kPa)", "95.01027", "95.02139", [](auto& s) { return s.p; }},
        {"gamma (kPa/deg C)", "0.0632", "0.0626", [](auto& s) { return s.gamma; }},
        {"Ra (MJ/m2/d)", "23.6182", "23.6159", [](auto& s) { return s.r.ra; }},
        {"N (h)", "10.7431", "10.7421", [](auto& s) { return s.r.max_sun; }},
        {"Rs (MJ/m2/d)", "17.1940", "17.6657", [](auto& s) { return s.r.rs; }},
        {"Rso (MJ/m2/d)", "17.9716", "17.7120", [](auto& s) { return s.rso; }},
        {"Rns, albedo 0.23 (MJ/m2/d)", "13.2393", "13.6026", [](auto& s) { return s.rns; }},
        {"Rnl (MJ/m2/d)", "7.1784", "7.5949", [](auto& s) { return s.rnl; }},
        {"Rn, albedo 0.23 (MJ/m2/d)", "6.0610", "6.0077", [](auto& s) { return s.rn; }},
        {"ETo Penman-Monteith / FAO-56 (mm/d)", "2.0775", "2.1338", [](auto& s) { return s.eto_pm; }},
        {"Penman open-water evaporation (mm/d)", "2.9797", "2.1333", [](auto& s) { return s.eto_ow; }},
    });
}

// The agreement that the document claims: the grass-reference methods stay within
// 0.2 mm/d of the published ETo; the open-water method, whose formulation differs
// (albedo, wind function, vapour pressure deficit), within 1.0 mm/d.
TEST(PublishedExamples, DifferenceFromPublishedStaysWithinTheStatedBound)
{
    struct bound_case { const typed_day* d; int method; double published, bound; };
    const std::vector<bound_case> cases = {
        {&bangkok, m_penman_monteith, 5.72, 0.2},
        {&brussels, m_penman_monteith, 3.9, 0.2},
        {&alice_springs, m_penman_monteith, 2.0775, 0.2},
        {&alice_springs, m_open_water, 2.9797, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_LE(std::fabs(run(*c.d, c.method).eto - c.published), c.bound) << c.d->name;
}

// How much of the open-water gap the albedo explains: the same day with the published
// example's open-water albedo 0.08 in the program's own net radiation.
TEST(PublishedExamples, OpenWaterWithTheExamplesAlbedo)
{
    const program_side s = work_out(alice_springs);
    const float rn_water = net_radiation(s.r.rs, s.rso, s.ea, s.r.tmax, s.r.tmin, 0.08f);
    EXPECT_EQ(shown(rn_water, 4), "8.6576");
    EXPECT_EQ(shown(open_water_et(s.p, s.r.tmax, s.r.tmin, s.ea, s.r.wind_run, rn_water), 4), "2.7649");
}

// All five methods on the same three station-days, as in the last table of VALIDATION.md.
TEST(PublishedExamples, FiveMethodsOnTheSameStationDays)
{
    struct methods_case { const typed_day* d; std::array<const char*, method_count> eto; };
    const std::vector<methods_case> cases = {
        {&bangkok, {"5.247", "5.873", "7.262", "5.972", "5.916"}},
        {&brussels, {"4.044", "3.927", "5.306", "4.035", "4.261"}},
        {&alice_springs, {"2.804", "2.134", "2.824", "1.860", "2.133"}},
    };
    std::cout << "\n| Station-day | " << method_names[0] << " | " << method_names[1] << " | "
              << method_names[2] << " | " << method_names[3] << " | " << method_names[4] << " |\n";
    for (const auto& c : cases) {
        std::cout << "| " << c.d->name;
        for (int m = 0; m < method_count; ++m) {
            const std::string got = shown(run(*c.d, m).eto, 3);
            EXPECT_EQ(got, c.eto[static_cast<std::size_t>(m)]) << c.d->name << ", " << method_names[static_cast<std::size_t>(m)];
            std::cout << " | " << got;
        }
        std::cout << " |\n";
    }
}

} // namespace
} // namespace vapomir
