#pragma once
// A streaming CSV reader: quoted fields, embedded line breaks, a byte-order mark,
// LF or CRLF line ends. One record is held at a time, and a record is never held
// beyond a cap, so memory stays flat whatever the input.
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vapomir::files {

struct csv_record {
    std::vector<std::string_view> fields; // valid until the next call of next()
    long line = 0;                        // line number where the record starts
};

enum class csv_status { record, end, malformed, read_error };

class csv_reader {
public:
    // Reads in blocks of buffer_bytes (small blocks only make sense for tests and fuzzing).
    static constexpr std::size_t default_buffer_bytes = 1 << 20;
    static constexpr std::size_t default_max_record_bytes = 1 << 20;
    // A line longer than max_record_bytes (line end left out) is malformed and
    // skipped unread; so is a quoted record whose lines together come to more.
    csv_reader(std::FILE* in, char delimiter, std::size_t buffer_bytes = default_buffer_bytes,
               std::size_t max_record_bytes = default_max_record_bytes);

    // The next record. Blank lines are skipped. On `malformed` the record is
    // dropped, error() says why and rec.line where, and the next call carries on
    // after it. A record that spans lines and comes out malformed, or grows past
    // the cap, is taken for an unbalanced quote, and the lines after its first are
    // read again.
    csv_status next(csv_record& rec);
    const std::string& error() const { return error_; }
    // The delimiter the first line of the input suggests, before any record is read: a
    // comma when it holds one, else a semicolon or a tab when it holds one, else a comma.
    char sniff_delimiter();
    void set_delimiter(char delimiter) { delimiter_ = delimiter; }
    // From now on a record with another number of fields is malformed; 0 allows any.
    void set_field_count(std::size_t n) { field_count_ = n; }

private:
    enum class state { field_start, unquoted, quoted, quote_in_quoted };
    // A physical line; one longer than the cap keeps only its number.
    struct raw_line {
        long number = 0;
        std::string text;
        bool too_long = false;
    };

    // The next line, from the lines given back first; false at the end of the input.
    bool read_line(raw_line& line);
    void read_line_from_blocks(raw_line& line, bool& got_any);
    // A record from a line without quotes that lies whole in the buffer, or false.
    bool next_plain_line(csv_record& rec);
    bool fill_buffer();
    // Parses line_ into the record's fields; false when it ends inside a quoted
    // field. Text after a closing quote sets error_.
    bool parse_line(state& st);
    void end_field();
    void give_back_continuation_lines();
    bool has_field_count(const csv_record& rec);
    csv_status unbalanced_quote(csv_record& rec, long start);
    csv_status too_long_line(csv_record& rec, long number);

    std::FILE* in_;
    char delimiter_;
    std::size_t max_record_bytes_;
    std::size_t field_count_ = 0;
    std::vector<char> buffer_;
    std::size_t pos_ = 0, end_ = 0;
    bool eof_ = false, failed_ = false, first_line_ = true;
    long line_no_ = 0;
    std::deque<raw_line> pending_; // lines to read again

    raw_line line_;     // the physical line being parsed
    std::string cells_; // unescaped field contents of the record, back to back
    std::vector<std::pair<std::size_t, std::size_t>> spans_; // (offset, length) in cells_
    std::size_t field_begin_ = 0;
    // Raw continuation lines of a multi-line record, kept to be re-read if its quote never closes.
    std::vector<raw_line> held_;
    std::string error_;
};

} // namespace vapomir::files
