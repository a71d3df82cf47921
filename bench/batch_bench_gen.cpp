// Writes a CSV of daily Penman Monteith records for timing vapomir-batch:
// batch_bench_gen ROWS > file.csv, or with "hourly" after ROWS a station's hours
// (date with a time, tmean, rh, radiation, wind). The values vary from row to row
// but are always inside the reading ranges, so every row is calculated in full.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Hours from 2001-01-01 01:00 on, each stamped by its end: a sine of the hour for the sun.
void write_hours(long rows)
{
    std::string out = "date,tmean,rh,radiation,wind\n";
    unsigned seed = 12345;
    const auto next = [&seed](int span) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(span));
    };
    constexpr int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int year = 2001, month = 1, day = 1, hour = 0;
    char line[96];
    for (long i = 0; i < rows; ++i) {
        if (++hour == 24) {
            hour = 0;
            const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
            if (++day > month_days[month - 1] + (month == 2 && leap)) {
                day = 1;
                if (++month > 12) {
                    month = 1;
                    ++year;
                }
            }
        }
        const int sun = hour >= 7 && hour <= 19 ? 12 - (hour > 13 ? hour - 13 : 13 - hour) * 2 : 0; // 0 to 12
        const int tmean = 80 + sun * 10 + next(40);
        const int rs = sun * 24 * (40 + next(60)) / 100; // hundredths of MJ/m2/h
        const int n = std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:00,%d.%d,%d,%d.%02d,%d.%d\n", year,
                                    month, day, hour, tmean / 10, tmean % 10, 30 + next(65), rs / 100, rs % 100,
                                    1 + next(5), next(10));
        out.append(line, static_cast<std::size_t>(n));
        if (out.size() > (1 << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const long rows = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
    if (argc > 2 && std::strcmp(argv[2], "hourly") == 0) {
        write_hours(rows);
        return 0;
    }
    std::string out = "station,day,tmax,tmin,rh,sunshine,wind\n";
    out.reserve(1 << 21);
    unsigned seed = 12345;
    const auto next = [&seed](int span) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(span));
    };
    // Tenths as a decimal text, such as 253 -> "25.3".
    const auto tenths = [&out](int v) {
        char text[16];
        auto* end = std::to_chars(text, text + sizeof text, v / 10).ptr;
        *end++ = '.';
        *end++ = static_cast<char>('0' + v % 10);
        out.append(text, end);
    };
    for (long i = 0; i < rows; ++i) {
        const int day = static_cast<int>(i % 365) + 1;
        const int tmin = 50 + next(150);
        out += "ST01,";
        out += std::to_string(day);
        out += ',';
        tenths(tmin + 50 + next(100));
        out += ',';
        tenths(tmin);
        out += ',';
        tenths(200 + next(700));
        out += ',';
        tenths(next(90)); // sunshine below the shortest day at the bench latitude
        out += ',';
        tenths(500 + next(3000));
        out += '\n';
        if (out.size() > (1 << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
