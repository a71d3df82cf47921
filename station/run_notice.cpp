/*
 * Tells from a notice's code whether the run is over, and builds its printed line, such as
 * "data.csv:12: text", where a line number of 0 leaves out ":12".
 */
#include "station/run_notice.h"

namespace vapomir::files {

bool ends_run(notice_code code)
{
    return code != notice_code::malformed_line && code != notice_code::wind_looks_like_speed &&
           code != notice_code::summary;
}

std::string notice_line(const run_notice& notice, std::string_view input_name)
{
    if (notice.code == notice_code::cannot_write)
        return notice.text; // about the output, not the file read
    std::string line(input_name);
    if (notice.line > 0)
        line.append(":").append(std::to_string(notice.line));
    return line.append(": ").append(notice.text);
}

} // namespace vapomir::files
