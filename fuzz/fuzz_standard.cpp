// The standard methods' readings and options: any numbers straight into run_standard,
// and any number-like cells in the new columns through the batch tool; and any hour of
// any place and clock, with any readings and carried cloudiness, into run_hourly.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "station/batch_run.h"
#include "core/record/eto_block.h"
#include "core/record/hourly_record.h"
#include "core/record/hourly_series.h"
#include "core/record/quality_flags.h"
#include "core/record/record.h"
#include "core/standard/standard_record.h"
#include "fuzz_support.h"

namespace {

using namespace vapomir;

// A reading: missing, any double (NaN and infinities included), or a plausible value.
double take_reading(fuzz::reader& in)
{
    // Half of the byte values give a plausible number and a quarter each of the other two kinds.
    // Once the input has run out the reader hands back zeros, so every further reading is missing.
    const auto kind = in.take<std::uint8_t>() % 4;
    if (kind == 0)
        return std::nan("");
    if (kind == 1)
        return in.take<double>();
    return in.take<std::int16_t>() / 100.0; // -327.68 to 327.67, steps the ranges cut through
}

// Takes eight bytes in a fixed order. Moving, adding or dropping a take changes what saved inputs
// mean, here and in the checks that read after it.
reading_options take_options(fuzz::reader& in)
{
    reading_options o;
    const auto flags = in.take<std::uint8_t>();
    // The unit and the estimate flag share one byte, yet all six pairs can occur: 3 gives unit 0
    // without estimates, 4 gives unit 1 with them.
    o.wind = static_cast<wind_unit>(flags % 3);
    o.estimate_missing = flags & 4;
    o.wind_height = 0.5 + in.take<std::uint16_t>() / 655.35; // the option's range, 0.5 to 100.5
    o.angstrom_a = in.take<std::uint8_t>() / 255.0;
    o.angstrom_b = in.take<std::uint8_t>() / 255.0;
    o.krs = in.take<std::uint8_t>() / 255.0;
    // Spans 0 to 20, as 255 / 12.75 is 20.
    o.tdew_offset = in.take<std::uint8_t>() / 12.75;
    // The added 1 keeps the coefficient above zero; the largest is 256 / 25600, or 0.01.
    o.psychrometer_coefficient = (1 + in.take<std::uint8_t>()) / 25600.0;
    return o;
}

// The record's ETo a block at a time must have the bits it has alone.
void check_block(const standard_station& s, const all_readings& r, const reading_options& opt, std::int16_t m)
{
    // Both calculators live on from record to record and from input to input, so a result that
    // depends on an earlier record can show up as a difference.
    static record_calculator calc;
    static const auto block = std::make_unique<eto_block>();
    record rec;
    rec.station = {.latitude = s.latitude, .south = s.south, .altitude = s.altitude, .method = m,
                   .monthly = s.monthly, .date_value = static_cast<double>(s.date_value),
                   .date_from = record_date::day, .psychrometer = false, .solarimeter = false, .options = opt};
    rec.readings = r;
    const double alone = calc.run(rec).eto;
    double in_block = 0;
    block->add(rec, &in_block);
    // The flush must come before in_block is read, and before it goes out of scope, since the
    // block was given its address.
    block->flush();
    // Bits are compared rather than values: a NaN matches the same NaN, which == would deny, while
    // 0.0 and -0.0 count as different.
    fuzz::require(std::memcmp(&alone, &in_block, sizeof alone) == 0, "a record's ETo differs in a block");
    fuzz::require_clean_text(quality_flag_text(quality_flags_of(rec)), "quality flags");
}

// Runs one station and one set of readings through each standard method. Refused records go
// through the block comparison too; the checks for finite numbers and clean text apply only to
// completed ones.
void check_core(fuzz::reader& in, const reading_options& opt)
{
    standard_station s;
    s.latitude = take_reading(in);
    s.altitude = take_reading(in);
    const auto flags = in.take<std::uint8_t>();
    s.south = flags & 1;
    s.monthly = flags & 2;
    // The remainder is taken before the 1 is added, giving months 1 to 12 or days 1 to 366. A take
    // of 366 becomes month 7 or day 1.
    s.date_value = 1 + in.take<std::uint16_t>() % (s.monthly ? 12 : 366);
    all_readings r;
    for (auto& v : r)
        v = take_reading(in);
    // One outcome serves all the methods, so run_standard has to replace what the last one left: a
    // stale message beside a completed record would fail the check below.
    standard_outcome out;
    for (std::int16_t m = 0; m < std::int16_t(all_method_count); ++m) {
        if (!is_standard_method(m))
            continue;
        run_standard(m, s, r, opt, out);
        check_block(s, r, opt, m);
        fuzz::require(out.completed == out.message.empty(), "a refusal without a reason, or a reason when completed",
                      out.message);
        if (!out.completed)
            continue;
        fuzz::require(std::isfinite(out.result.eto) && std::isfinite(out.result.rn) && std::isfinite(out.wind_run),
                      "a completed record with a value that is not finite");
        fuzz::require_clean_text(standard_eto_text(m, out), "eto text");
        for (const auto& [row, text] : standard_details_cells(m, out))
            fuzz::require_clean_text(text, "details text");
    }
}

// Cells made only of number characters, so that no "nan" or "inf" can come from the input.
std::string take_cell(fuzz::reader& in)
{
    static constexpr char alphabet[] = "0123456789.-+e ";
    std::string cell = in.text(8);
    // The size less one leaves out the terminating NUL, so 15 characters can be chosen: 'A' is 65,
    // 65 % 15 is 5, and the cell gets '5'. Malformed numbers such as "--e" are possible, and so
    // are empty cells.
    for (auto& c : cell)
        c = alphabet[static_cast<unsigned char>(c) % (sizeof alphabet - 1)];
    return cell;
}

void check_batch(fuzz::reader& in, const reading_options& opt)
{
    std::string csv = "day,latitude,altitude,tmax,tmin,tdry,twet,rh,sunshine,radiation,wind,tdew,rhmax,rhmin,ea,"
                      "tmean_prev,tmean_next\n";
    for (int row = 0; row < 2; ++row) {
        // The count must match the 17 names in the header above.
        for (int col = 0; col < 17; ++col) {
            if (col)
                csv += ',';
            csv += take_cell(in);
        }
        csv += '\n';
    }
    files::run_options options;
    options.defaults.readings = opt;
    options.defaults.all_methods = true;
    options.details = true;
    options.qc = true;
    options.io_buffer_bytes = 4096;
    char* out_text = nullptr;
    std::size_t out_size = 0;
    // The stream reads the string's own storage, so csv must stay unchanged until input is closed.
    std::FILE* input = fmemopen(csv.data(), csv.size(), "rb");
    std::FILE* output = open_memstream(&out_text, &out_size);
    std::FILE* sink = std::fopen("/dev/null", "wb");
    const auto status = files::run_batch(input, output, sink, options);
    // The text pointer and size are only dependable after a flush or close, so this comes before
    // they are used. The buffer is then the caller's to free.
    std::fclose(output);
    fuzz::require(status == 0 || status == 1, "exit status");
    fuzz::require_clean_text(std::string_view(out_text, out_size), "batch output");
    std::free(out_text);
    std::fclose(input);
    std::fclose(sink);
}


// Two periods of one station, each with any readings, one by one and as a series.
void check_hourly(fuzz::reader& in, const reading_options& opt)
{
    static constexpr std::int16_t methods[] = {m_fao56, m_asce_short, m_asce_tall};
    static constexpr int lengths[] = {60, 30, 15};
    const auto flags = in.take<std::uint8_t>();
    hourly_station station;
    // Method, period length and label come from one byte: 20 gives the third method, 60 minutes
    // and the start label.
    station.method = methods[flags % 3];
    station.options.period_minutes = lengths[(flags / 3) % 3];
    station.options.label = flags & 16 ? hourly::hour_label::start : hourly::hour_label::end;
    station.options.night_rs_rso = in.take<std::uint8_t>() / 255.0;
    station.readings = opt;
    // Braces evaluate their items from left to right, so the takes keep a fixed order; arguments
    // in a plain function call would not. The third item runs from -16 to 15.875.
    station.place = {take_reading(in), take_reading(in), in.take<std::int8_t>() / 8.0, take_reading(in)};
    std::int64_t stamps[2];
    hourly_readings readings[2];
    for (int k = 0; k < 2; ++k) {
        stamps[k] = in.take<std::int32_t>(); // minutes: some 4000 years either side of 1970
        readings[k] = {take_reading(in), take_reading(in), take_reading(in), take_reading(in), take_reading(in),
                       take_reading(in)};
    }
    hourly_outcome one_by_one[2], series[2];
    hourly::cloudiness_carry carry;
    carry.night_rs_rso = station.options.night_rs_rso;
    // The carry passes from one period to the next, so the earlier stamp must run first: stamps
    // 120 and 60 run as 1, 0. Equal stamps keep their input order. Results are stored by input
    // index, to line up with the series.
    for (const int k : stamps[1] < stamps[0] ? std::array{1, 0} : std::array{0, 1}) {
        const hourly::period p{stamps[k], station.options.period_minutes, station.options.label};
        run_hourly(station.method, station.place, p, readings[k], opt, carry, one_by_one[k]);
    }
    run_hourly_series(station, stamps, readings, series);
    for (int k = 0; k < 2; ++k) {
        const hourly_outcome& o = one_by_one[k];
        fuzz::require(o.completed == o.message.empty(), "an hour refused without a reason, or a reason when completed",
                      o.message);
        // Refused hours are compared as well, so both ways must leave the same ETo bits and the
        // same estimate text.
        fuzz::require(std::memcmp(&o.result.eto, &series[k].result.eto, sizeof(double)) == 0 &&
                          o.estimated == series[k].estimated,
                      "an hour differs in a series");
        fuzz::require_clean_text(o.message, "hourly message");
        fuzz::require_clean_text(o.estimated, "hourly estimate");
        if (!o.completed)
            continue;
        const hourly::result& r = o.result;
        fuzz::require(std::isfinite(r.eto) && std::isfinite(r.rn) && std::isfinite(r.g), "a completed hour not finite");
        // The angle is bounded by half of pi and omega by pi, either side of zero. A NaN in one of
        // these values fails too, since its comparisons are false.
        fuzz::require(r.sun.ra >= 0 && r.rso >= 0 && std::fabs(r.sun.sun_angle) <= 1.5707963267948968 &&
                          r.sun.omega >= -3.1415926535897936 && r.sun.omega <= 3.1415926535897936,
                      "an hour's sun out of its bounds");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::reader in(data, size);
    // This byte is taken whether or not the batch runs, so the options always start at the second
    // byte. An empty input reads as 0 and does run the batch.
    const bool through_batch = in.take<std::uint8_t>() % 8 == 0; // the batch run costs forty records' time
    const reading_options opt = take_options(in);
    check_core(in, opt);
    if (through_batch)
        check_batch(in, opt);
    check_hourly(in, opt);
    return 0;
}
