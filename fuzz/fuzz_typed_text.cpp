// A typed text: its leading number, its commit to each of the eight reading rows, the
// number it holds in full, and the date it gives.
#include <cmath>

#include "core/text/dates.h"
#include "core/historical/readings.h"
#include "core/text/text_number.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::reader in(data, size);
    const std::string text = in.rest();
    const double number = vapomir::leading_number(text);
    fuzz::require(!std::isnan(number), "leading_number gave NaN", text);
    // A whole number reads as its leading number, bit for bit.
    if (const auto whole = vapomir::full_number(text))
        fuzz::require(*whole == number || (std::isinf(*whole) && std::isinf(number)), "full_number differs", text);
    if (const auto comma = vapomir::full_number(text, ','))
        fuzz::require(!std::isnan(*comma), "full_number with a comma gave NaN", text);
    for (const char* format : {"", "%d/%m/%Y %H:%M", "%Y-%j", "%m%d%Y%%"})
        if (const auto date = vapomir::read_date_time(text, format))
            fuzz::require(date->date.ok() && date->hour < 24 && date->minute < 60 && date->second < 60,
                          "an impossible date", text);
    for (const auto& range : vapomir::reading_ranges) {
        const auto commit = vapomir::commit_reading(text, range.min, range.max);
        if (commit.accepted) {
            fuzz::require(commit.value >= range.min && commit.value <= range.max, "value outside its row", text);
            fuzz::require_clean_text(vapomir::reading_text(commit.value), "reading text");
        } else {
            fuzz::require(commit.message == vapomir::range_message(range.min, range.max), "refusal text", text);
        }
    }
    return 0;
}
