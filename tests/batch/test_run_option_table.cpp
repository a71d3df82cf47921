// The table of run options against the tool's own parser and --help: the window's
// command line reads back as the request it was made from, option by option, and each
// default --help shows is the request's.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "batch/help.h"
#include "station/run_request.h"

namespace vapomir::files {
namespace {

// A value other than the default for every option of the table, as its text.
const std::map<std::string, std::string> other_values = {
    {"FILE", "in.csv"},
    {"--latitude", "33.9S"},
    {"--altitude", "160"},
    {"--hemisphere", "S"},
    {"--method", "fao56"},
    {"--mode", "monthly"},
    {"--psychrometer", "1"},
    {"--solarimeter", "1"},
    {"--delimiter", "tab"},
    {"--decimal-comma", "1"},
    {"--missing", "-99,-999"},
    {"--date-format", "%d/%m/%Y %H:%M"},
    {"--units", "tmax=degF,wind=mph"},
    {"--details", "1"},
    {"--qc", "1"},
    {"--max-record-bytes", "4096"},
    {"--timestep", "hourly"},
    {"--hour-label", "start"},
    {"--period-minutes", "30"},
    {"--longitude", "-117.2"},
    {"--utc-offset", "-5.75"},
    {"--night-rs-rso", "0.5"},
    {"--sum", "daily"},
    {"--wind-unit", "m/s"},
    {"--wind-height", "10"},
    {"--angstrom-a", "0.3"},
    {"--angstrom-b", "0.45"},
    {"--krs", "0.19"},
    {"--estimate-missing", "1"},
    {"--tdew-offset", "2.5"},
    {"--psychrometer-coefficient", "0.0008"},
};

// Every option's value, by name, and whether it holds its default (a text may be given
// empty, which is not leaving it out).
std::string described(const run_request& r)
{
    std::string text;
    for (const run_option& o : run_option_table)
        text += option_name_of(o) + (at_default(r, o) ? " as by default=" : "=") + option_text(r, o) + "\n";
    return text;
}

// The request the tool's parser makes of `args`.
run_request parsed(const std::vector<std::string>& args)
{
    CLI::App app;
    run_request r;
    batch_help::add_options(app, r);
    std::vector<std::string> reversed(args.rbegin(), args.rend()); // as CLI11 takes them
    app.parse(reversed);
    return r;
}

void expect_read_back(const run_request& r, const std::string& what)
{
    const auto args = command_arguments(r, r.file);
    std::string line;
    for (const auto& a : args)
        line += a + ' ';
    try {
        EXPECT_EQ(described(parsed(args)), described(r)) << what << ": " << line;
    } catch (const CLI::Error& e) {
        ADD_FAILURE() << what << ": " << line << ": " << e.what();
    }
}

run_request with(const std::vector<const run_option*>& options)
{
    run_request r;
    for (const run_option* o : options)
        EXPECT_TRUE(set_option_text(r, *o, other_values.at(option_name_of(*o)))) << option_name_of(*o);
    return r;
}

TEST(RunOptionTable, EveryOptionReadsBackThroughTheToolsParser)
{
    const run_option* timestep = nullptr;
    for (const run_option& o : run_option_table) {
        ASSERT_TRUE(other_values.count(option_name_of(o))) << option_name_of(o) << " has no value to try";
        if (option_name_of(o) == "--timestep")
            timestep = &o;
    }
    ASSERT_TRUE(timestep);
    std::vector<const run_option*> daily, hourly{timestep};
    for (const run_option& o : run_option_table) {
        // An hourly option is written for a run of periods only.
        std::vector<const run_option*> alone{&o};
        if (o.scope == run_scope::hourly)
            alone.push_back(timestep);
        expect_read_back(with(alone), option_name_of(o) + " alone");
        if (&o != timestep)
            (o.scope == run_scope::hourly ? hourly : daily).push_back(&o);
    }
    expect_read_back(with(daily), "every option of days");
    hourly.insert(hourly.end(), daily.begin(), daily.end());
    expect_read_back(with(hourly), "every option of periods");
    expect_read_back(run_request{}, "the defaults");
    // Given empty, refused by the run rather than taken for none.
    run_request empty;
    empty.latitude = empty.hemisphere = empty.delimiter = "";
    expect_read_back(empty, "texts given empty");
}

// What the window's command names in order, and under which keys it remembers: each
// once, so neither an order nor a stored setting is ever taken for another's.
TEST(RunOptionTable, PlacesAndSettingKeysAreEachOnce)
{
    std::set<int> places;
    std::set<std::string_view> keys;
    for (const run_option& o : run_option_table) {
        if (o.command_place > 0) {
            EXPECT_TRUE(places.insert(o.command_place).second) << option_name_of(o);
        }
        if (!o.setting.empty()) {
            EXPECT_TRUE(keys.insert(o.setting).second) << option_name_of(o);
        }
    }
}

std::string help_text()
{
    std::string text;
    std::FILE* p = ::popen(VAPOMIR_BATCH_TOOL " --help", "r");
    if (!p)
        return text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;)
        text.append(buffer, n);
    ::pclose(p);
    return text;
}

// The words --help puts after an option's name: its value's kind and the default.
std::string help_head(const run_option& o)
{
    const run_request defaults;
    std::string kind(o.type_name);
    if (kind.empty()) {
        const auto* row = std::get_if<reading_row>(&o.field);
        const option_kind reading = row ? reading_option_table[row->index].kind() : option_kind::number;
        if (std::holds_alternative<bool run_request::*>(o.field) || (row && reading == option_kind::flag))
            return option_name_of(o);
        const bool number = std::holds_alternative<double run_request::*>(o.field) ||
                            std::holds_alternative<number_as_text>(o.field) || (row && reading == option_kind::number);
        kind = std::holds_alternative<int run_request::*>(o.field) ? "INT" : number ? "FLOAT" : "TEXT";
    }
    std::string head = option_name_of(o) + " " + kind;
    if (!o.shown_default.empty())
        return head + "=" + std::string(o.shown_default);
    return o.default_shown ? head + "=" + option_text(defaults, o) : head;
}

TEST(RunOptionTable, HelpShowsTheRequestsDefaults)
{
    const std::string help = help_text();
    ASSERT_NE(help.find("Options:"), std::string::npos) << help;
    for (const run_option& o : run_option_table) {
        if (option_name_of(o) == "FILE")
            continue;
        const std::string head = "\n  " + help_head(o);
        const auto at = help.find(head);
        ASSERT_NE(at, std::string::npos) << head << "\n" << help;
        const char after = help[at + head.size()];
        EXPECT_TRUE(after == ' ' || after == '\n') << head; // not the start of a longer default
    }
}

} // namespace
} // namespace vapomir::files
