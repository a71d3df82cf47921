#pragma once
// A run's choices as a person or a command line gives them, the one table of the batch
// tool's options over them, and the one conversion to the runs' options: the tool's
// command line, the record window's command text and its remembered settings are all
// made from the table, so an option is written once.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/record/hourly_record.h"
#include "core/schema/record_schema.h"
#include "station/batch_run.h"
#include "station/csv_reader.h"
#include "station/hourly_run.h"

namespace vapomir::files {

// "end" or "start": how --hour-label writes a label.
std::string_view hour_label_text(hourly::hour_label label);

// Every choice of one run, as typed: the conversion checks the texts, so the tool and
// the window refuse a value in the same words. The defaults here are the tool's.
struct run_request {
    std::string file = "-";     // "-": standard input
    std::optional<std::string> latitude; // as typed; none: every row gives its own
    std::string altitude = "0"; // as typed, in the altitude's unit of `units`
    std::optional<std::string> hemisphere; // N or S; none: the north, which a signed latitude may overrule
    std::string method = "penman-monteith"; // a method key or number, or "all"
    std::string mode = "daily";             // or "monthly"
    bool psychrometer = false, solarimeter = false;
    std::optional<std::string> delimiter; // one character or "tab"; none: found from the header line
    bool decimal_comma = false;
    std::string missing = ",NA,NaN"; // an empty cell is always missing
    std::string date_format;         // empty: YYYY-MM-DD with an optional time
    std::string units;               // COL=UNIT,...
    bool details = false, qc = false;
    std::string max_record_bytes = std::to_string(csv_reader::default_max_record_bytes);
    std::string timestep = "daily"; // or "hourly"
    std::string hour_label{hour_label_text(hourly_options{}.label)};
    int period_minutes = hourly_options{}.period_minutes;
    std::string longitude; // degrees east, as typed; empty: a longitude column gives it
    double utc_offset = hourly::place{}.utc_offset;
    double night_rs_rso = hourly_options{}.night_rs_rso;
    std::string sum; // empty, or "daily"
    // The reading options; the wind's unit is the text of `wind_unit`, not readings.wind.
    reading_options readings = default_reading_options();
    std::string wind_unit{wind_unit_text(default_reading_options().wind)};
    // The record window's own, no option of the tool: a file's column read as a known
    // name, and the title.
    std::vector<std::pair<std::string, std::string>> column_names;
    std::string station_name;

    bool hourly() const { return timestep == "hourly"; }
    bool monthly() const { return mode == "monthly"; }
};
using record_choices = run_request;

// Which runs read an option.
enum class run_scope : std::uint8_t { both, daily, hourly };

// How an option reaches its field: a text, a text that may be left out, a flag, a whole
// number or a number; a number kept as the text it was typed as; or a row of
// reading_option_table.
struct number_as_text {
    std::string run_request::*field;
};
struct reading_row {
    std::size_t index; // in reading_option_table
};
using run_field = std::variant<std::string run_request::*, std::optional<std::string> run_request::*, bool run_request::*, int run_request::*,
                               double run_request::*, number_as_text, reading_row>;

struct run_option {
    std::string_view name; // "--latitude"; "FILE" for the input
    run_field field;
    // --help's text, broken where --help breaks it; a reading row's comes from its table.
    std::string_view help = {};
    std::string (*help_of)() = nullptr; // help made from the core's tables instead
    std::string_view type_name = {};    // "FORMAT"; empty: the parser's own for the field
    bool default_shown = false;         // --help names the default
    std::string_view shown_default = {}; // the default --help names when the field's is "not given"
    run_scope scope = run_scope::both;
    // Place in the window's command line, which names the place, the method and how
    // cells are read before the hourly options; 0: not written there.
    int command_place = 0;
    bool always_written = false; // the window's command names it even at its default
    // The key the window remembers it under; with `setting_flag_of`, remembered as "1"
    // when the field holds that text and "0" otherwise.
    std::string_view setting = {};
    std::string_view setting_flag_of = {};
};

inline constexpr std::size_t run_option_count = 31;
// Every option of the batch tool, in the order of its --help.
extern const std::array<run_option, run_option_count> run_option_table;

// An option's name as the command line writes it, its help and its field's value as text
// (a flag: "1" or empty; a text left out: empty); whether the field holds its default.
std::string option_name_of(const run_option& o);
std::string option_help(const run_option& o);
std::string option_text(const run_request& r, const run_option& o);
bool at_default(const run_request& r, const run_option& o);
// Sets the field from text as option_text writes it (an empty text leaves a text out);
// false when the text is not its kind.
bool set_option_text(run_request& r, const run_option& o, const std::string& text);

// The COL=UNIT pairs of a --units text, and the text of such pairs.
using unit_pairs = std::vector<std::pair<std::string, std::string>>;
unit_pairs units_of(const std::string& text);
std::string units_text(const unit_pairs& pairs);

// The batch tool's arguments for the same run, file name last. Renamed columns have no
// option: the tool reads the file with its header renamed the same way.
std::vector<std::string> command_arguments(const run_request& r, const std::string& file);

// The run options of `r`, or the reason they cannot be used, in the tool's words.
std::string to_run_options(const run_request& r, run_options& options);
// The hourly run's options of `r` from their checked daily ones, or the reason they
// cannot be used.
std::string to_hourly_run_options(const run_request& r, const run_options& daily, hourly_run_options& options);

// The shortest text that reads back as the number: "0.5", "100", "-5".
std::string number_text(double value);
// A text at most `width` characters a line, broken between words.
std::string wrapped(const std::string& text, std::size_t width);
// The columns that take a unit, with the units of each.
std::string units_help();
// An option's help is broken at this width.
inline constexpr std::size_t option_help_width = 50;

} // namespace vapomir::files
