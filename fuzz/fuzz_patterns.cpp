// Number and date patterns over arbitrary values.
#include <cmath>
#include <cstdlib>

#include "core/text/dates.h"
#include "core/text/format.h"
#include "fuzz_support.h"

namespace {

constexpr const char* patterns[] = {"0", "0.0", "#0.0", "##0.0", "0.00", "###.0"};

// The text must read back within half a unit of its last decimal (plus the
// 7- or 15-digit step) of the value it came from.
void check_number(double value, double text_value, int decimals, double relative)
{
    if (std::fabs(value) > 1e300)
        return; // its 15-digit form may round past the largest double when read back
    const double unit = std::pow(10.0, -decimals);
    const double slack = unit / 2 + std::fabs(value) * relative;
    fuzz::require(std::fabs(text_value - value) <= slack * (1 + 1e-9), "text does not read back");
}

int decimals_of(const char* pattern)
{
    const char* point = std::strchr(pattern, '.');
    return point ? static_cast<int>(std::strlen(point + 1)) : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::reader in(data, size);
    const auto which = in.take<std::uint8_t>();
    const char* pattern = patterns[which % 6];
    const auto f = in.take<float>();
    const auto d = in.take<double>();
    if (std::isfinite(f)) {
        const std::string text = vapomir::format_number(f, pattern);
        fuzz::require_clean_text(text, "float pattern");
        check_number(f, std::strtod(text.c_str(), nullptr), decimals_of(pattern), 1e-6);
    }
    if (std::isfinite(d)) {
        const std::string text = vapomir::format_number(d, pattern);
        fuzz::require_clean_text(text, "double pattern");
        check_number(d, std::strtod(text.c_str(), nullptr), decimals_of(pattern), 1e-14);
    }
    const auto v = in.take<std::int16_t>();
    fuzz::require(!vapomir::date_label(v, false).empty(), "daily label empty");
    fuzz::require(!vapomir::date_label(v, true).empty(), "monthly label empty");
    const auto month = vapomir::month_for_day(v);
    fuzz::require(month >= 1 && month <= 12, "month out of range");
    return 0;
}
