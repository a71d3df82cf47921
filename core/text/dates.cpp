/*
 * Converts between calendar dates, day numbers and text. The arithmetic goes through sys_days, so
 * month lengths and leap years come from std::chrono and not from tables. Labels turn a number
 * into a date in or around a fixed common year and hand it to format_date. Text is read in two
 * steps: read_fields matches it against a format and fills a date_fields, then to_date_time checks
 * the ranges and the calendar. date_format_problem shares field_of with the reader, so both accept
 * the same codes.
 */
#include "core/text/dates.h"

#include <cmath>

#include "core/text/format.h"
#include "core/text/text_number.h"

namespace vapomir {

using namespace std::chrono;

namespace {

int full_year(int y)
{
    if (y >= 0 && y < 30)
        return 2000 + y;
    if (y >= 30 && y < 100)
        return 1900 + y;
    // Years from 100 up, and negative ones, pass through unchanged.
    return y;
}

} // namespace

std::int16_t days_in_month(std::int16_t m, std::int16_t y)
{
    // December is answered here because m + 1 below would be 13, which is no valid month.
    if (m == 12)
        return 31;
    // The century matters for February: 0 becomes 2000, a leap year, and gives 29 days.
    const year yr{full_year(y)};
    const sys_days first{yr / month(static_cast<unsigned>(m)) / 1};
    const sys_days next{yr / month(static_cast<unsigned>(m + 1)) / 1};
    return static_cast<std::int16_t>((next - first).count());
}

std::int16_t day_of_year(year_month_day d)
{
    // Counting from 31 December of the year before makes 1 January 1 and not 0.
    const sys_days eve{(d.year() - years(1)) / December / 31};
    return static_cast<std::int16_t>((sys_days(d) - eve).count());
}

std::int64_t days_since_epoch(year_month_day d)
{
    return sys_days(d).time_since_epoch().count();
}

std::int64_t days_since_epoch(int y, int m, int d)
{
    // The day is not checked against the month: 30 February 2023 counts on to 2 March.
    return days_since_epoch(year{y} / month{unsigned(m)} / day{unsigned(d)});
}

year_month_day date_of_days_since_epoch(std::int64_t n)
{
    return year_month_day{sys_days{days{n}}};
}

year_month_day date_of_day_number(int n)
{
    // Day numbers are labelled in the common year 2002, so 366 reads as 1 January.
    return year_month_day{sys_days{year{2001} / December / 31} + days{n}};
}

std::int16_t month_for_day(int n)
{
    return static_cast<std::int16_t>(static_cast<unsigned>(date_of_day_number(n).month()));
}

namespace {

// The 15th of month m of 1999; months outside 1-12 roll into the next or previous years.
year_month_day mid_month_date(int m)
{
    const int from_january = m - 1;
    // Division truncates toward zero, so negative offsets are rounded down by hand to keep
    // month_no within 1-12. Month 0 gives shift -1 and December 1998; month 13 gives shift 1 and
    // January 2000.
    const int year_shift = from_january >= 0 ? from_january / 12 : -((11 - from_january) / 12);
    const int month_no = from_january - year_shift * 12 + 1;
    return year{1999 + year_shift} / month{static_cast<unsigned>(month_no)} / 15;
}

} // namespace

std::string date_label(int v, bool monthly)
{
    if (monthly)
        return format_date(mid_month_date(v), "mmmm");
    // Day 60 gives "01/Mar", as the labelling year has no 29 February.
    return format_date(date_of_day_number(v), "dd/mmm");
}

std::int16_t mid_month_day(int m)
{
    return day_of_year(mid_month_date(m));
}

std::int16_t startup_day_no(const local_time& now)
{
    const year_month_day today{year{now.year} / month{static_cast<unsigned>(now.month)} /
                               day{static_cast<unsigned>(now.day)}};
    const double seconds = now.hour * 3600.0 + now.minute * 60.0 + now.second;
    // Days since 00:00 on 31 December of the previous year, less one, ties to even.
    const double elapsed = day_of_year(today) + seconds / 86400.0;
    // Ties go to even under the default rounding mode: noon on 1 January is 0.5 and gives 0, noon
    // on 2 January is 1.5 and gives 2.
    return static_cast<std::int16_t>(std::nearbyint(elapsed - 1));
}

namespace {

// A date field left at -1 was not in the format; a time field that is missing stays 0, so a date
// alone means 0:00.
struct date_fields {
    int year = -1, month = -1, day = -1, day_of_year = -1, hour = 0, minute = 0, second = 0;
};

// Reads `min`-`max` digits at `at` into `value`.
bool read_digits(std::string_view text, std::size_t& at, std::size_t min, std::size_t max, int& value)
{
    std::size_t n = 0;
    value = 0;
    // Stops at max digits even if more follow, so adjacent fields such as %Y%m%d can be split.
    while (n < max && at + n < text.size() && text[at + n] >= '0' && text[at + n] <= '9')
        value = value * 10 + (text[at + n++] - '0');
    at += n;
    return n >= min;
}

// Gives the member of f that a code fills, with its digit limits, or null for an unknown code. The
// pointer is valid only as long as f.
int* field_of(date_fields& f, char code, std::size_t& min, std::size_t& max)
{
    min = 1;
    max = 2;
    switch (code) {
    case 'Y': min = max = 4; return &f.year;
    case 'm': return &f.month;
    case 'd': return &f.day;
    case 'H': return &f.hour;
    case 'M': return &f.minute;
    case 'S': return &f.second;
    case 'j': max = 3; return &f.day_of_year;
    default: return nullptr;
    }
}

std::optional<date_fields> read_fields(std::string_view text, std::string_view format)
{
    date_fields f;
    std::size_t at = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Literal characters, with "%%" standing for one "%" in the text; the second "%" of the
        // pair is skipped below.
        if (format[i] != '%' || i + 1 == format.size() || format[i + 1] == '%') {
            if (at == text.size() || text[at] != format[i])
                return std::nullopt;
            ++at;
            i += format[i] == '%';
            continue;
        }
        std::size_t min = 0, max = 0;
        int* field = field_of(f, format[++i], min, max);
        if (!field || !read_digits(text, at, min, max, *field))
            return std::nullopt;
    }
    // Text left over after the format is a mismatch, so "2024-01-05x" does not pass as a date.
    if (at != text.size())
        return std::nullopt;
    return f;
}

std::optional<date_time> to_date_time(const date_fields& f)
{
    if (f.hour > 23 || f.minute > 59 || f.second > 59 || f.year < 0)
        return std::nullopt;
    year_month_day date;
    // A day of the year, when read, takes precedence over month and day.
    if (f.day_of_year >= 0) {
        const year y{f.year};
        // Checked before the addition, which would otherwise carry day 366 of 2023 into 1 January
        // 2024.
        if (f.day_of_year < 1 || f.day_of_year > (y.is_leap() ? 366 : 365))
            return std::nullopt;
        date = year_month_day{sys_days{y / January / 1} + days{f.day_of_year - 1}};
    } else {
        date = year{f.year} / month{static_cast<unsigned>(f.month)} / day{static_cast<unsigned>(f.day)};
    }
    // Turns away days such as 30 February, which read_fields accepts as plain digits.
    if (!date.ok())
        return std::nullopt;
    return date_time{date, f.hour, f.minute, f.second};
}

// The ISO layouts, the date alone first.
constexpr std::string_view iso_formats[] = {"%Y-%m-%d",       "%Y-%m-%d %H:%M", "%Y-%m-%d %H:%M:%S",
                                            "%Y-%m-%dT%H:%M", "%Y-%m-%dT%H:%M:%S"};

} // namespace

std::optional<date_time> read_date_time(std::string_view text, std::string_view format)
{
    text = trimmed(text);
    if (!format.empty()) {
        const auto f = read_fields(text, format);
        return f ? to_date_time(*f) : std::nullopt;
    }
    // ISO dates keep two-digit months, days and times.
    const bool two_digits = text.size() >= 10 && text[4] == '-' && text[7] == '-' &&
                            (text.size() == 10 || (text.size() >= 16 && text[13] == ':'));
    if (!two_digits)
        return std::nullopt;
    // Each layout must fit the whole text, so at most one can match, and its result is final even
    // when the day is not in the calendar.
    for (const auto iso : iso_formats)
        if (const auto f = read_fields(text, iso))
            return to_date_time(*f);
    return std::nullopt;
}

std::string date_format_problem(std::string_view format)
{
    bool has[128] = {};
    for (std::size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        const char code = format[++i];
        std::size_t min = 0, max = 0;
        // Only a target for field_of, which is called here just to learn whether the code is
        // known.
        date_fields f;
        if (code != '%' && !field_of(f, code, min, max))
            return std::string("%") + code + " is not a date field (%Y %m %d %H %M %S %j)";
        if (code != '%' && has[static_cast<unsigned char>(code)])
            return std::string("%") + code + " appears twice";
        // Codes reaching this line are "%" or ones field_of knows, so the index stays below 128.
        has[static_cast<unsigned char>(code)] = true;
    }
    if (!format.empty() && format.back() == '%' && (format.size() < 2 || format[format.size() - 2] != '%'))
        return "a lone % at the end";
    // The two ways of naming a day may not be mixed; time fields are optional in both.
    const bool by_month = has['Y'] && has['m'] && has['d'] && !has['j'];
    const bool by_day_of_year = has['Y'] && has['j'] && !has['m'] && !has['d'];
    if (!by_month && !by_day_of_year)
        return "a date needs %Y with %m and %d, or %Y with %j";
    return {};
}

} // namespace vapomir
