/*
 * Checks the CSV reader and writer through temporary files. For reading, text goes into a file and
 * comes back as one string per record, with its line number and either its fields or the reader's
 * error, so a whole run is compared as one list. The same input is read with several block sizes
 * and must give the same list. For writing, a callback drives the writer and the finished file is
 * compared as text. Float formatting is checked against std::to_chars over a wide sample of bit
 * patterns.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "station/csv_reader.h"
#include "station/csv_writer.h"

using namespace vapomir::files;

namespace {

// Lets unique_ptr close the file. The deleter is not called for a null pointer, and a file from
// tmpfile is removed when it is closed.
struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<std::FILE, file_closer>;

file_ptr file_with(const std::string& text)
{
    file_ptr f(std::tmpfile());
    std::fwrite(text.data(), 1, text.size(), f.get());
    // The stream is at its end after writing; it must be repositioned before the same stream can
    // be read.
    std::rewind(f.get());
    return f;
}

// Each record as "line:field|field|...", or "line!error" for a malformed one.
std::vector<std::string> read_all(const std::string& text, char delimiter = ',', std::size_t fields = 0,
                                  std::size_t buffer_bytes = csv_reader::default_buffer_bytes,
                                  std::size_t max_record_bytes = csv_reader::default_max_record_bytes)
{
    // Declared before the reader, so it is closed only after the reader that uses it is gone.
    auto f = file_with(text);
    csv_reader reader(f.get(), delimiter, buffer_bytes, max_record_bytes);
    // With 0 records may differ in length, as "12345" followed by "1,2" does in the cap cases; any
    // other number is the count each record must have.
    reader.set_field_count(fields);
    csv_record rec;
    std::vector<std::string> out;
    for (;;) {
        const auto st = reader.next(rec);
        // Both results end the loop without a mark in the list, so a read error would show only as
        // missing records.
        if (st == csv_status::end || st == csv_status::read_error)
            break;
        std::string line = std::to_string(rec.line);
        // A malformed record does not end the reading: its line number and reason are listed, and
        // the next call goes on behind it.
        if (st == csv_status::malformed) {
            out.push_back(line + "!" + reader.error());
            continue;
        }
        line += ":";
        for (std::size_t i = 0; i < rec.fields.size(); ++i)
            line += (i ? "|" : "") + std::string(rec.fields[i]);
        out.push_back(line);
    }
    return out;
}

using lines = std::vector<std::string>;

} // namespace

struct reader_case {
    const char* what;
    std::string input;
    char delimiter;
    lines expected;
};

class CsvReaderCases : public testing::TestWithParam<reader_case> {};

TEST_P(CsvReaderCases, Reads)
{
    const auto& c = GetParam();
    EXPECT_EQ(read_all(c.input, c.delimiter), c.expected) << c.what;
    // Tiny blocks put every quote, delimiter and line end on a block edge somewhere.
    for (std::size_t block : {1u, 2u, 3u, 5u})
        EXPECT_EQ(read_all(c.input, c.delimiter, 0, block), c.expected) << c.what << ", block " << block;
}

INSTANTIATE_TEST_SUITE_P(
    Csv, CsvReaderCases,
    testing::Values(
        reader_case{"plain fields, no newline at the end", "a,b\n1,2", ',', {"1:a|b", "2:1|2"}},
        reader_case{"empty fields keep their place", ",x,\n", ',', {"1:|x|"}},
        reader_case{"CRLF line ends", "a,b\r\n1,2\r\n", ',', {"1:a|b", "2:1|2"}},
        reader_case{"byte-order mark dropped", "\xEF\xBB\xBF" "day,tmax\n1,2\n", ',', {"1:day|tmax", "2:1|2"}},
        reader_case{"blank lines skipped, numbering kept", "a\n\n\r\nb\n", ',', {"1:a", "4:b"}},
        reader_case{"quoted delimiter and doubled quote", "\"x,y\",\"say \"\"hi\"\"\"\n", ',',
                    {"1:x,y|say \"hi\""}},
        reader_case{"quoted line break joins lines", "\"one\r\ntwo\",3\n4,5\n", ',', {"1:one\ntwo|3", "3:4|5"}},
        reader_case{"a quote inside an unquoted field is text", "ab\"c,d\n", ',', {"1:ab\"c|d"}},
        reader_case{"semicolon", "a;\"b;c\";d\n", ';', {"1:a|b;c|d"}},
        reader_case{"tab", "a\tb,c\n", '\t', {"1:a|b,c"}},
        reader_case{"text after a closing quote", "\"a\"b,c\n1,2\n", ',',
                    {"1!unexpected text after a closing quote", "2:1|2"}},
        // The quote on line 2 never closes: its lines are read again as records.
        reader_case{"unbalanced quote at the end", "a,b\n1,\"2\n3,4\n5,6\n", ',',
                    {"1:a|b", "2!unbalanced quote", "3:3|4", "4:5|6"}}));

TEST(CsvReader, WrongFieldCountIsReportedAndReadingGoesOn)
{
    EXPECT_EQ(read_all("a,b\n1\n1,2,3\n4,5\n", ',', 2),
              (lines{"1:a|b", "2!expected 2 fields, found 1", "3!expected 2 fields, found 3", "4:4|5"}));
}

TEST(CsvReader, QuoteClosedLinesLaterWithWrongFieldsIsAnUnbalancedQuote)
{
    // The quote of line 2 is closed by the stray one of line 4; the lines in
    // between must not be lost.
    EXPECT_EQ(read_all("d,t\n1,\"2\n3,4\n5,6\",9\n7,8\n", ',', 2),
              (lines{"1:d|t", "2!unbalanced quote", "3:3|4", "4!expected 2 fields, found 3", "5:7|8"}));
}

struct capped_case {
    const char* what;
    std::string input;
    // Counted in bytes, with the quotes and any line break inside them but without the line end.
    std::size_t cap;
    lines expected;
};

class CsvReaderCap : public testing::TestWithParam<capped_case> {};

TEST_P(CsvReaderCap, LongerLinesAreReportedAndSkipped)
{
    const auto& c = GetParam();
    EXPECT_EQ(read_all(c.input, ',', 0, csv_reader::default_buffer_bytes, c.cap), c.expected) << c.what;
    // Blocks shorter than the cap, and blocks cutting a long line anywhere.
    for (std::size_t block : {1u, 2u, 3u, 4u, 5u, 7u})
        EXPECT_EQ(read_all(c.input, ',', 0, block, c.cap), c.expected) << c.what << ", block " << block;
}

INSTANTIATE_TEST_SUITE_P(
    Csv, CsvReaderCap,
    testing::Values(
        capped_case{"a line of the cap's length is read", "12345\n1,2\n", 5, {"1:12345", "2:1|2"}},
        capped_case{"line end, CR and byte-order mark do not count",
                    "\xEF\xBB\xBF" "1,345\r\n12345\r\n", 5, {"1:1|345", "2:12345"}},
        capped_case{"one byte over: reported with its number, the next line read",
                    "a,b\n123456\n1,2\n", 5, {"1:a|b", "2!line longer than 5 bytes", "3:1|2"}},
        capped_case{"the first line", "123456\r\n1,2\n", 5, {"1!line longer than 5 bytes", "2:1|2"}},
        capped_case{"the last line, without a line end", "1,2\n1234567890", 5,
                    {"1:1|2", "2!line longer than 5 bytes"}},
        capped_case{"a long line inside quotes", "\"1,2,3,4\"\n\"1\"\n", 5,
                    {"1!line longer than 5 bytes", "2:1"}},
        capped_case{"a quoted record within the cap, line break counted", "\"ab\ncd\"\n", 7, {"1:ab\ncd"}},
        // Past the cap a quote is taken as never closed: its lines are read again.
        capped_case{"a quoted record over the cap", "\"ab\ncd\"\n", 6, {"1!unbalanced quote", "2:cd\""}},
        capped_case{"a long line swallowed by an open quote is still reported",
                    "\"ab\n1234567\nx\"\n1\n", 5,
                    {"1!unbalanced quote", "2!line longer than 5 bytes", "3:x\"", "4:1"}}));

TEST(CsvReader, RecordsAcrossBlockBoundariesAreWhole)
{
    // Lines of varying length put every kind of line (plain, quoted) across the
    // edge of the reading block somewhere.
    std::string text;
    lines expected;
    for (int i = 0; i < 80000; ++i) {
        // Up to six x before the number vary the length. Row 0 is quoted and expected as
        // "1:0,q|0"; row 8 is plain with a CRLF and expected as "9:x8|8".
        const std::string a = std::string(static_cast<std::size_t>(i % 7), 'x') + std::to_string(i);
        if (i % 5 == 0) {
            text += "\"" + a + ",q\"," + std::to_string(i) + "\n";
            expected.push_back(std::to_string(i + 1) + ":" + a + ",q|" + std::to_string(i));
        } else {
            text += a + "," + std::to_string(i) + "\r\n";
            expected.push_back(std::to_string(i + 1) + ":" + a + "|" + std::to_string(i));
        }
    }
    // Keeps the input above 1 MiB, so that a shorter loop cannot quietly turn this into a test of
    // a small file.
    ASSERT_GT(text.size(), std::size_t{1} << 20);
    EXPECT_EQ(read_all(text, ',', 2), expected);
}

namespace {

std::string written(const std::function<void(csv_writer&)>& write, char delimiter = ',')
{
    // The inner block ends the writer before the file is read. Nothing here flushes it, so any
    // text it still holds must reach the file by then.
    file_ptr f(std::tmpfile());
    {
        csv_writer w(f.get(), delimiter);
        write(w);
    }
    std::rewind(f.get());
    std::string text;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f.get())) > 0;)
        text.append(buf, n);
    return text;
}

} // namespace

// The delimiter in use decides what is quoted: a;b stays bare in a comma file and is quoted in a
// semicolon one, and the reverse holds for c,d.
TEST(CsvWriter, QuotesOnlyWhereNeeded)
{
    const auto text = written([](csv_writer& w) {
        w.field("plain");
        w.field("a,b");
        w.field("say \"hi\"");
        w.field("two\nlines");
        w.empty_field();
        w.field("a;b");
        w.end_row();
        w.integer(-366);
        w.number(4.25f);
        w.end_row();
    });
    EXPECT_EQ(text, "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",,a;b\n-366,4.25\n");
    EXPECT_EQ(written([](csv_writer& w) { w.field("a;b"); w.field("c,d"); w.end_row(); }, ';'),
              "\"a;b\";c,d\n");
}

// An empty field arrives as a default string_view whose data() is null; copying
// it with memcpy was undefined behaviour (found by the sanitizer run).
TEST(Regression, EmptyFieldWithNullViewIsWrittenAsNothing)
{
    EXPECT_EQ(written([](csv_writer& w) {
        w.field(std::string_view{});
        w.field("x");
        w.end_row();
    }),
              ",x\n");
}

// Nine significant digits are enough to tell any two floats apart, hence 38.7999992 for 38.8f. The
// float nearest 0.0001 lies just below it and so takes the exponent form, and negative zero keeps
// its sign.
TEST(CsvWriter, NumbersReadBackToTheSameFloat)
{
    EXPECT_EQ(written([](csv_writer& w) {
                  for (float v : {0.0f, -0.0f, 1.0f, 38.8f, 100.0f, 4.3996f, 0.0001f, 1e-5f, 123456789.0f, 3e9f})
                      w.number(v);
                  w.end_row();
              }),
              "0,-0,1,38.7999992,100,4.39960003,9.99999975e-05,9.99999975e-06,123456792,3e+09\n");
}

TEST(CsvWriter, FastNumbersMatchToChars)
{
    // Every 4093rd float, plus a dense band around each power of ten where the
    // digit count changes: the text must be what std::to_chars gives for "%.9g".
    std::vector<std::uint32_t> patterns;
    // The counter has 64 bits because a 32-bit one could never exceed the limit and would wrap
    // round for ever. The walk also passes through the negative, infinite and NaN patterns.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFull; bits += 4093)
        patterns.push_back(static_cast<std::uint32_t>(bits));
    for (float p = 1e-5f; p < 1e10f; p *= 10) {
        const auto centre = std::bit_cast<std::uint32_t>(p);
        for (std::uint32_t d = 0; d < 2000; ++d) {
            // Neighbouring patterns are neighbouring floats, so this covers 1000 below the centre
            // and 999 above it. The next line sets the sign bit for the negative twin.
            patterns.push_back(centre - 1000 + d);
            patterns.push_back((centre - 1000 + d) | 0x80000000u);
        }
    }
    int mismatches = 0;
    for (const auto bits : patterns) {
        const float v = std::bit_cast<float>(bits);
        char fast[64], reference[64];
        // write_float9 returns the end of its text, and the string is built from the two pointers,
        // so no terminating zero is needed.
        const std::string a(fast, write_float9(fast, v));
        const std::string b(reference, std::to_chars(reference, reference + 64, v, std::chars_format::general, 9).ptr);
        // Every mismatch is counted but only the first five are printed, which keeps a broad
        // failure readable.
        if (a != b && ++mismatches <= 5)
            ADD_FAILURE() << std::hex << bits << ": " << a << " instead of " << b;
    }
    EXPECT_EQ(mismatches, 0);
}
