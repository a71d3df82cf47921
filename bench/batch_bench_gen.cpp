// Writes a CSV of daily Penman Monteith records for timing vapomir-batch:
// batch_bench_gen ROWS > file.csv. The values vary from row to row but are
// always inside the reading ranges, so every row is calculated in full.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const long rows = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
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
