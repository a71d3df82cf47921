// A typed text: its leading number, and its commit to each of the eight reading rows.
#include <cmath>

#include "core/readings.h"
#include "core/text_number.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::reader in(data, size);
    const std::string text = in.rest();
    const double number = vapomir::leading_number(text);
    fuzz::require(!std::isnan(number), "leading_number gave NaN", text);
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
