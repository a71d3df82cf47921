// The batch tool's reading options against the core's table: each is listed in --help
// with its text and default, and each sets its own field.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/schema/record_schema.h"

namespace vapomir {
namespace {

struct tool_run {
    int status = -1;
    std::string out; // standard output and error
};

// Runs the tool with `args` (no quotes in them) on an empty standard input.
tool_run run_tool(const std::vector<std::string>& args)
{
    std::string command = VAPOMIR_BATCH_TOOL;
    for (const auto& a : args)
        command += " '" + a + "'";
    command += " </dev/null 2>&1";
    tool_run run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
        run.out.append(buf, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The default as --help shows it: CLI11 writes a number as a stream does.
std::string shown_default(const reading_option& o)
{
    std::ostringstream text;
    if (const auto* number = std::get_if<number_option>(&o.value))
        text << " FLOAT=" << number->default_value;
    else if (const auto* unit = std::get_if<wind_unit_option>(&o.value))
        text << " TEXT=" << wind_unit_text(unit->default_value);
    return text.str();
}

TEST(ReadingOptions, HelpListsEveryOptionWithItsDefaultAndText)
{
    const auto help = run_tool({"--help"});
    ASSERT_EQ(help.status, 0);
    for (const reading_option& o : reading_option_table) {
        const std::string name = option_name(o.words, option_spelling::command_line);
        const std::string listed = "\n  " + name + shown_default(o);
        const auto at = help.out.find(listed);
        ASSERT_NE(at, std::string::npos) << name << " in\n" << help.out;
        EXPECT_TRUE(std::isspace(static_cast<unsigned char>(help.out.at(at + listed.size())))) << name;
        // Every line of its text, up to the next option.
        const std::string listing = help.out.substr(at, help.out.find("\n  -", at + 1) - at + 1);
        std::istringstream lines{std::string(o.help)};
        for (std::string line; std::getline(lines, line);)
            EXPECT_NE(listing.find(" " + line + "\n"), std::string::npos) << name << ": " << line << " in\n" << listing;
    }
}

TEST(ReadingOptions, EachNumberOptionSetsItsOwnField)
{
    // Above its range, each option is refused with the core's text: a value that went
    // to another field would be refused in that one's name, or not at all.
    for (const reading_option& o : reading_option_table) {
        const auto* number = std::get_if<number_option>(&o.value);
        if (!number)
            continue;
        reading_options opt{};
        opt.*number->field = number->range.high + 1;
        const std::string name = option_name(o.words, option_spelling::command_line);
        std::ostringstream value;
        value << opt.*number->field;
        const auto run = run_tool({"--latitude", "40", name, value.str()});
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_EQ(run.out, "vapomir-batch: " + reading_options_problem(opt, option_spelling::command_line) +
                               " (see --help)\n");
    }
}

TEST(ReadingOptions, AnUnknownWindUnitIsRefusedWithTheUnitsThereAre)
{
    const auto run = run_tool({"--latitude", "40", "--wind-unit", "mph"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "vapomir-batch: --wind-unit must be km/d, m/s or km/h (see --help)\n");
}

} // namespace
} // namespace vapomir
