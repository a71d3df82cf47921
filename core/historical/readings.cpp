#include "core/historical/readings.h"

#include <cmath>

#include "core/text/format.h"
#include "core/historical/precision.h"
#include "core/text/text_number.h"

namespace vapomir {

std::string reading_text(std::int16_t tenths)
{
    return format_number(tenths / 10.0, "##0.0");
}

std::string range_message(std::int16_t min, std::int16_t max)
{
    return "Value must be between " + format_number(min / 10.0, "###.0") + " and " +
           format_number(max / 10.0, "###.0");
}

commit_result commit_reading(std::string_view text, std::int16_t min, std::int16_t max)
{
    // The range test uses the unrounded product, so 50.04 is refused although it would show 50.0.
    const float a = to_float_saturating(leading_number(text) * 10);
    if (a >= min && a <= max)
        return {true, to_int16_even(a), {}};
    return {false, 0, range_message(min, max)};
}

} // namespace vapomir
