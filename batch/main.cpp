// vapomir-batch: the window's calculation over a CSV file of daily or monthly records.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "batch/help.h"
#include "station/batch_run.h"
#include "station/hourly_run.h"
#include "station/run_request.h"

namespace {

using namespace vapomir::files;
using namespace vapomir::batch_help;

int usage(const std::string& message)
{
    std::fprintf(stderr, "%s: %s (see --help)\n", program, message.c_str());
    return usage_error;
}

// The run options of the request, the hourly run's too for periods; the text of the
// first unusable value otherwise.
std::string checked_options(const run_request& request, run_options& options, hourly_run_options& hours)
{
    if (auto problem = to_run_options(request, options); !problem.empty())
        return problem;
    return request.hourly() ? to_hourly_run_options(request, options, hours) : std::string();
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app(description, program);
    app.footer(footer_text());
    // Wide enough that "--night-rs-rso FLOAT=0.8" and the like keep two spaces before
    // their text, which is how a reader (and help2man) tells the two apart.
    app.get_formatter()->column_width(28);
    run_request request;
    add_options(app, request);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0)
            return app.exit(e); // --help, --version
        return usage(e.what());
    }
    run_options options;
    hourly_run_options hours;
    if (const auto problem = checked_options(request, options, hours); !problem.empty())
        return usage(problem);
    std::FILE* in = stdin;
    if (request.file != "-") {
        in = std::fopen(request.file.c_str(), "rb");
        if (!in) {
            std::fprintf(stderr, "%s: %s: cannot be opened: %s\n", program, request.file.c_str(),
                         std::strerror(errno));
            return usage_error;
        }
        options.input_name = hours.input_name = request.file;
    }
    const auto status = request.hourly() ? run_hourly_batch(in, stdout, stderr, hours)
                                         : run_batch(in, stdout, stderr, options);
    if (in != stdin)
        std::fclose(in);
    return status;
}
