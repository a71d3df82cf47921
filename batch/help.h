#pragma once
// The batch tool's help texts and options, made from the core's tables and the station
// library's table of run options so they never drift from them.
#include <cstddef>
#include <string>

#include "station/run_request.h"

namespace CLI {
class App;
}

namespace vapomir::batch_help {

constexpr const char* program = "vapomir-batch";
// The first paragraph of --help.
extern const char* const description;
// The footer of --help: input and output columns, methods, ranges and an example.
std::string footer_text();
// The number of the last method, as --method takes it.
std::string last_method();
using files::option_help_width;
using files::units_help;
using files::wrapped;

// An option of the command line per row of the table of run options, each setting its
// field of `request`; the --help text, defaults and version of the tool.
void add_options(CLI::App& app, files::run_request& request);

} // namespace vapomir::batch_help
