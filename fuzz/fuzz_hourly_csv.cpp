// The batch tool's run of hourly (or shorter) records over arbitrary input: stamps with
// times in any layout, with the ways of reading a logger's file (delimiter found or
// given, decimal comma, a date layout, units, the place given or in columns, either hour
// label, periods of 60, 30 or 15 minutes, daily sums) chosen by the input too.
#include <cstdio>

#include "station/hourly_run.h"
#include "window_rows.h"
#include "core/schema/methods.h"
#include "core/schema/units.h"
#include "fuzz_support.h"

namespace {

using namespace vapomir;

std::FILE* open_input(const std::string& bytes)
{
    // fmemopen refuses a zero-length buffer; an empty file is read from /dev/null.
    if (bytes.empty())
        return std::fopen("/dev/null", "rb");
    return fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
}

// The hourly options of two mode bytes.
files::hourly_run_options options_of(std::uint8_t flags, std::uint8_t mode)
{
    static constexpr char delimiters[] = {',', ';', '\t', '|'};
    static constexpr int lengths[] = {60, 30, 15, 60};
    files::hourly_run_options o;
    if (flags & 1)
        o.delimiter = delimiters[(flags / 2) % 4];
    o.decimal_point = flags & 8 && o.delimiter != ',' ? ',' : '.';
    o.details = flags & 16;
    o.sum_daily = flags & 32;
    o.qc = !o.sum_daily && flags & 64;
    if (flags & 128)
        o.date_format = "%d/%m/%Y %H:%M";
    for (const std::int16_t m : {m_fao56, m_asce_short, m_asce_tall})
        if (mode & (1 << (m - m_fao56)) || m == m_asce_short) // one method at least
            o.methods.push_back(m);
    if (mode & 8) {
        o.latitude = mode & 16 ? -33.9 : 47.46;
        o.longitude = mode & 16 ? 151.2 : -118.77;
    }
    o.utc_offset = mode & 16 ? 10 : -8;
    o.altitude = 422;
    o.io_buffer_bytes = 4096;
    if (flags & 4) // a small record cap makes long lines and long quoted records common
        o.max_record_bytes = 1 + mode / 4u;
    o.periods.label = mode & 32 ? hourly::hour_label::start : hourly::hour_label::end;
    o.periods.period_minutes = lengths[(mode / 64) % 4];
    if (mode & 128) {
        o.units[0] = find_unit(measure::temperature, "degF");
        for (std::size_t i = 0; i < hourly_reading_count; ++i)
            if (hourly_reading_table[i].of == measure::radiation)
                o.units[i] = find_unit(measure::radiation, "W/m2");
        o.altitude_unit = find_unit(measure::altitude, "ft");
    }
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::reader in(data, size);
    const auto flags = in.take<std::uint8_t>();
    const auto mode = in.take<std::uint8_t>();
    const std::string bytes = in.rest();
    const auto options = options_of(flags, mode);
    std::FILE* input = open_input(bytes);
    std::FILE* sink = std::fopen("/dev/null", "wb");
    const auto status = files::run_hourly_batch(input, sink, sink, options);
    fuzz::require(status == files::all_completed || status == files::some_not_completed ||
                      status == files::usage_error,
                  "exit status");
    std::fclose(input);
    std::fclose(sink);
    const files::table_writer rows(options.periods.period_minutes, options.periods.label);
    fuzz::check_window_rows(open_input(bytes), rows, options, int(status),
                            [](std::FILE* in, auto& kept, const files::hourly_run_options& o) {
                                return files::run_hourly_batch(in, kept, o);
                            });
    return 0;
}
