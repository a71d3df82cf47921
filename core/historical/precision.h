#pragma once
// Where a quantity is held at 32 bits, and what happens when it cannot be.
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace vapomir {

// What made a calculation fail, as the step that failed knows it.
enum class calc_fault {
    invalid_operation,       // NaN, infinity or a value beyond the float range
    negative_vapour_pressure, // a square root of a negative vapour pressure
    reading_out_of_range,    // a derived reading beyond what a reading can hold
    unknown_method,          // a method index outside the list
};

// An invalid operation inside a calculation, carrying its cause; calc_eto turns it
// into an error outcome, nothing else sees it.
class calc_error : public std::runtime_error {
public:
    explicit calc_error(const std::string& what, calc_fault cause = calc_fault::invalid_operation)
        : std::runtime_error(what), cause_(cause)
    {
    }
    calc_fault cause() const noexcept { return cause_; }

private:
    calc_fault cause_;
};

// The throws of the checks below, out of line: a check is then a comparison and a
// branch, small enough to be inlined into every step (a calculation holds some forty
// values), where a throw in its body had link-time inlining call it instead.
[[noreturn, gnu::cold, gnu::noinline]] inline void throw_calc_error(const char* what, calc_fault cause)
{
    throw calc_error(what, cause);
}

// Every expression is worked out in double; this is the one place where a
// quantity is rounded to the 32-bit float that holds it.
inline float hold(double x)
{
    // One comparison: NaN fails it, and an infinity is beyond the float range too.
    if (!(std::fabs(x) <= static_cast<double>(std::numeric_limits<float>::max())))
        throw_calc_error("a value could not be represented", calc_fault::invalid_operation);
    return static_cast<float>(x);
}

// For typed numbers only: a value beyond the float range becomes an infinity,
// which every range check then rejects (a plain cast would be undefined).
inline float to_float_saturating(double x)
{
    constexpr double big = static_cast<double>(std::numeric_limits<float>::max());
    if (std::fabs(x) <= big) // the usual case, in one comparison (false for NaN)
        return static_cast<float>(x);
    if (std::isnan(x))
        return std::numeric_limits<float>::quiet_NaN();
    return x > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

// x rounded to the nearest whole number, ties to even, as std::nearbyint gives it in
// the default rounding mode, for |x| up to 2^22: adding and taking away 1.5 * 2^23
// leaves no bits below the unit, so the float addition itself rounds. Without SSE4.1
// nearbyint is a call into the maths library; this is two additions.
inline float nearest_even_small(float x)
{
    constexpr float shift = 12582912.0f; // 1.5 * 2^23
    return (x + shift) - shift;
}

// Nearest 16-bit integer, ties to even (the default rounding mode, not std::round).
inline std::int16_t to_int16_even(double x)
{
    // nearbyint by the addition of 1.5 * 2^52, as nearest_even_small does in float: exact
    // up to 2^51, and beyond it (infinities and NaN too) still far outside a reading's range.
    constexpr double shift = 6755399441055744.0;
    const double r = (x + shift) - shift;
    if (!(r >= -32768.0 && r <= 32767.0))
        throw_calc_error("a value is outside the range of a reading", calc_fault::reading_out_of_range);
    return static_cast<std::int16_t>(r);
}

} // namespace vapomir
