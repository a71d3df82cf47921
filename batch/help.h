#pragma once
// The batch tool's help texts, made from the core's tables so they never drift from them.
#include <cstddef>
#include <string>

namespace vapomir::batch_help {

constexpr const char* program = "vapomir-batch";
// The first paragraph of --help.
extern const char* const description;
// The footer of --help: input and output columns, methods, ranges and an example.
std::string footer_text();
// The columns that take a unit, with the units of each.
std::string units_help();
// The number of the last method, as --method takes it.
std::string last_method();
// An option's help at most `width` characters a line, broken between words.
constexpr std::size_t option_help_width = 50;
std::string wrapped(const std::string& text, std::size_t width);

} // namespace vapomir::batch_help
