// The batch tool's CSV reader and the whole batch run over arbitrary input, with the
// ways of reading a station file (delimiter found or given, decimal comma, missing-value
// codes, a date layout, units, signed latitudes) chosen by the input too.
#include <cstdio>

#include "station/batch_run.h"
#include "station/csv_reader.h"
#include "window_rows.h"
#include "core/schema/units.h"
#include "fuzz_support.h"

namespace {

std::FILE* open_input(const std::string& bytes)
{
    // fmemopen refuses a zero-length buffer; an empty file is read from /dev/null.
    if (bytes.empty())
        return std::fopen("/dev/null", "rb");
    return fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
}

void read_all_records(const std::string& bytes, char delimiter, std::size_t max_record_bytes)
{
    std::FILE* in = open_input(bytes);
    // Small blocks put record and quote edges across block ends.
    vapomir::files::csv_reader reader(in, delimiter, 16, max_record_bytes);
    vapomir::files::csv_record rec;
    long last_line = 0;
    for (;;) {
        const auto status = reader.next(rec);
        if (status == vapomir::files::csv_status::end || status == vapomir::files::csv_status::read_error)
            break;
        if (status == vapomir::files::csv_status::malformed) {
            fuzz::require(!reader.error().empty(), "malformed without a reason");
            continue;
        }
        fuzz::require(rec.line > last_line, "record lines must increase");
        fuzz::require(!rec.fields.empty(), "a record without fields");
        last_line = rec.line;
    }
    std::fclose(in);
}

// The station and reading options of a mode byte.
void set_reading_mode(std::uint8_t mode, vapomir::files::run_options& options)
{
    auto& d = options.defaults;
    if (mode & 1)
        options.delimiter.reset();
    options.decimal_comma = mode & 2;
    d.cells.decimal_point = options.decimal_comma ? ',' : '.';
    if (mode & 4)
        d.cells.missing_codes = {"-99", "-999", "NA"};
    if (mode & 8)
        d.cells.date_format = "%d/%m/%Y %H:%M";
    if (mode & 16) {
        using vapomir::measure;
        d.cells.units[vapomir::p_tmax] = vapomir::find_unit(measure::temperature, "degF");
        d.cells.units[vapomir::p_tmin] = vapomir::find_unit(measure::temperature, "K");
        d.cells.units[vapomir::p_radiation] = vapomir::find_unit(measure::radiation, "W/m2");
        d.cells.units[vapomir::p_wind] = vapomir::find_unit(measure::wind, "mph");
        d.cells.altitude_unit = vapomir::find_unit(measure::altitude, "ft");
    }
    d.all_methods = mode & 32;
    if (mode & 64)
        d.latitude = mode & 128 ? "33.9 S" : "-41.5";
    d.hemisphere_given = mode & 128;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::reader in(data, size);
    constexpr char delimiters[] = {',', ';', '\t', '|'};
    const auto flags = in.take<std::uint8_t>();
    const auto mode = in.take<std::uint8_t>();
    const char delimiter = delimiters[flags % 4];
    const std::string bytes = in.rest();

    // A small record cap now and then makes long lines and long quoted records common.
    const std::size_t max_record_bytes =
        flags & 8 ? std::size_t{1} + flags / 16u : vapomir::files::csv_reader::default_max_record_bytes;
    read_all_records(bytes, delimiter, max_record_bytes);

    vapomir::files::run_options options;
    options.delimiter = delimiter;
    options.details = flags & 4;
    options.io_buffer_bytes = 4096;
    options.max_record_bytes = max_record_bytes;
    set_reading_mode(mode, options);
    for (const auto& line : {bytes.substr(0, bytes.find('\n'))}) {
        // A latitude read is within its range or refused, and its degrees are never negative.
        const auto latitude = vapomir::files::read_latitude(line, options.defaults.cells.decimal_point);
        fuzz::require(!latitude || !(latitude->degrees < 0), "negative latitude degrees");
    }
    std::FILE* input = open_input(bytes);
    std::FILE* sink = std::fopen("/dev/null", "wb");
    const auto status = vapomir::files::run_batch(input, sink, sink, options);
    fuzz::require(status == 0 || status == 1 || status == 2, "exit status");
    if (options.decimal_comma && options.delimiter == ',')
        fuzz::require(status == 2, "a decimal comma with commas between fields must stop the run");
    std::fclose(input);
    std::fclose(sink);
    fuzz::check_window_rows(open_input(bytes), vapomir::files::table_writer{}, options, int(status),
                            [](std::FILE* in, auto& kept, const vapomir::files::run_options& o) {
                                return vapomir::files::run_batch(in, kept, o);
                            });
    return 0;
}
