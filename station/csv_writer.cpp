/*
 * Builds rows in one buffer and hands them to the file in blocks. Each field puts the delimiter
 * down first, reserves room for its longest possible text, writes, and only then moves used_
 * forward. Floats go through integer arithmetic where nine digits can be had exactly that way, and
 * through std::to_chars otherwise. A failed output stays failed, and what is written afterwards is
 * dropped.
 */
#include "station/csv_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vapomir::files {

namespace {

constexpr std::uint64_t nine_digits = 1'000'000'000, eight_digits = 100'000'000;

constexpr std::array<std::uint64_t, 19> powers_of_ten = [] {
    std::array<std::uint64_t, 19> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// m * 2^-shift * 10^k rounded to an integer, halves to even: exact, as printf rounds.
// The callers keep m * 10^k below 2^64.
std::uint64_t scaled(std::uint64_t m, int shift, int k)
{
    const std::uint64_t product = m * powers_of_ten[static_cast<std::size_t>(k)];
    // Without a shift there is nothing to round, and half below would shift by -1.
    if (shift == 0)
        return product;
    std::uint64_t q = product >> shift;
    const std::uint64_t rest = product - (q << shift);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    // On a tie only an odd q goes up: 5 shifted by 1 stays 2, while 7 shifted by 1 becomes 4.
    if (rest > half || (rest == half && (q & 1) != 0))
        ++q;
    return q;
}

// The nine digits of |v| and the decimal exponent of the first, for the values
// that "%.9g" writes without an exponent and below 2^24; false for the others.
bool nine_digits_of(float v, std::uint64_t& digits, int& exponent)
{
    const auto bits = std::bit_cast<std::uint32_t>(v);
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    if (biased == 0 || biased == 0xFF)
        return false; // zero, subnormal, infinite or NaN
    const std::uint64_t m = (bits & 0x7FFFFF) | 0x800000; // |v| = m * 2^-shift
    const int shift = 150 - biased;
    if (shift < 0 || shift > 63)
        return false;
    // First guess of the decimal exponent, floor((23 - shift) * log10(2)); may be one too low.
    exponent = ((23 - shift) * 78913) >> 18;
    // For 0.1f the guess is -2 and gives 1000000001 or a neighbour of ten digits, so the exponent
    // rises to -1 and the digits become 100000001. Rounding up to ten digits is mended the same
    // way.
    for (int tries = 0; tries < 3; ++tries) {
        // A guess of -5 leaves here even when the true exponent is -4, as for 0.00011f;
        // std::to_chars then writes the value.
        if (exponent < -4 || exponent > 8)
            return false;
        const int k = 8 - exponent; // at most 12, so m * 10^k stays below 2^64
        digits = scaled(m, shift, k);
        if (digits >= nine_digits)
            ++exponent;
        else if (digits < eight_digits)
            --exponent;
        else
            return true;
    }
    return false;
}

} // namespace

char* write_float9(char* out, float value)
{
    std::uint64_t digits = 0;
    int exponent = 0;
    if (!nine_digits_of(value, digits, exponent))
        return std::to_chars(out, out + 48, value, std::chars_format::general, 9).ptr;
    static constexpr char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    char d[9];
    // Four pairs fill d[8] down to d[1], which leaves one digit for d[0].
    for (int i = 7; i > 0; i -= 2) {
        std::memcpy(d + i, pairs + 2 * (digits % 100), 2);
        digits /= 100;
    }
    d[0] = static_cast<char>('0' + digits);
    int last = 8; // trailing zeros of the fraction are dropped, as "%g" does
    // Stopping at the exponent keeps the zeros of the whole part: 100 has exponent 2 and keeps
    // three digits.
    while (last > 0 && last > exponent && d[last] == '0')
        --last;
    if (value < 0)
        *out++ = '-';
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        // The exponent counts the zeros after the point: 0.03125 has exponent -2, so one zero is
        // written before 3125.
        for (int i = -1; i > exponent; --i)
            *out++ = '0';
        std::memcpy(out, d, static_cast<std::size_t>(last + 1));
        return out + last + 1;
    }
    std::memcpy(out, d, static_cast<std::size_t>(exponent + 1));
    out += exponent + 1;
    if (last > exponent) {
        *out++ = '.';
        std::memcpy(out, d + exponent + 1, static_cast<std::size_t>(last - exponent));
        out += last - exponent;
    }
    return out;
}

// Goes through the text because plain widening keeps more digits: 0.1f gives 0.100000001 here, not
// 0.10000000149.
double value_as_written(float v)
{
    char text[48];
    const char* end = write_float9(text, v);
    double value = 0;
    std::from_chars(text, end, value);
    return value;
}

csv_writer::csv_writer(std::FILE* out, char delimiter, std::size_t flush_bytes)
    : out_(out), delimiter_(delimiter), buffer_(flush_bytes + 4096), flush_bytes_(flush_bytes)
{
}

// The result of this last flush is lost, so a caller who must know calls flush() first; out_ must
// still be open here and is not closed.
csv_writer::~csv_writer()
{
    flush();
}

// May move the buffer, so a pointer from room() holds only until the next call of room().
void csv_writer::grow(std::size_t n)
{
    buffer_.resize(std::max(buffer_.size() * 2, used_ + n));
}

void csv_writer::separate()
{
    if (row_started_) {
        *room(1) = delimiter_;
        ++used_;
    }
    // Set even when the field is empty, so an empty first field still gets its delimiter before
    // the second.
    row_started_ = true;
}

void csv_writer::field(std::string_view text)
{
    separate();
    const bool needs_quotes = std::ranges::any_of(
        text, [this](char c) { return c == delimiter_ || c == '"' || c == '\n' || c == '\r'; });
    if (!needs_quotes) {
        if (text.empty())
            return; // an empty view may carry a null pointer, which memcpy must not get
        std::memcpy(room(text.size()), text.data(), text.size());
        used_ += text.size();
        return;
    }
    // The longest case is a text of nothing but quotes, each doubled, plus the two around it.
    char* out = room(2 * text.size() + 2);
    char* const begin = out;
    *out++ = '"';
    for (const char c : text) {
        if (c == '"')
            *out++ = '"';
        *out++ = c;
    }
    *out++ = '"';
    used_ += static_cast<std::size_t>(out - begin);
}

void csv_writer::number(float value)
{
    separate();
    char* begin = room(48);
    used_ += static_cast<std::size_t>(write_float9(begin, value) - begin);
}

void csv_writer::number(double value)
{
    separate();
    char* begin = room(32);
    used_ += static_cast<std::size_t>(std::to_chars(begin, begin + 32, value).ptr - begin);
}

void csv_writer::integer(long value)
{
    separate();
    char* begin = room(24);
    used_ += static_cast<std::size_t>(std::to_chars(begin, begin + 24, value).ptr - begin);
}

void csv_writer::end_row()
{
    *room(1) = '\n';
    ++used_;
    row_started_ = false;
    // Tested only at the end of a row, so a long row grows the buffer instead of being split here.
    if (used_ >= flush_bytes_)
        flush();
}

bool csv_writer::flush()
{
    if (used_ > 0 && !failed_)
        failed_ = std::fwrite(buffer_.data(), 1, used_, out_) != used_;
    // Emptied after a failure too, or the buffer would keep growing for the rest of the run.
    used_ = 0;
    if (!failed_)
        failed_ = std::fflush(out_) != 0;
    return !failed_;
}

} // namespace vapomir::files
