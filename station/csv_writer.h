#pragma once
// A CSV writer into a reused buffer, flushed in large blocks. Numbers are written
// without regard to the locale.
#include <cstdio>
#include <string_view>
#include <vector>

namespace vapomir::files {

// Writes v as printf's "%.9g" would, without regard to the locale; gives the end.
// Needs room for 48 characters.
char* write_float9(char* out, float v);
// The double that v's 9-digit text reads back as: what a reader of the output gets,
// and what the record window adds up, so its totals are those of the saved file.
double value_as_written(float v);

class csv_writer {
public:
    // Writes in blocks of about flush_bytes (small blocks only make sense for tests and fuzzing).
    static constexpr std::size_t default_flush_bytes = 1 << 20;
    csv_writer(std::FILE* out, char delimiter, std::size_t flush_bytes = default_flush_bytes);
    ~csv_writer();
    csv_writer(const csv_writer&) = delete;
    csv_writer& operator=(const csv_writer&) = delete;

    // A text field, quoted when it holds the delimiter, a quote or a line break.
    void field(std::string_view text);
    void empty_field() { field({}); }
    // A 32-bit value with 9 significant digits, enough to read back the same float.
    void number(float value);
    // A double in the fewest digits that read back to the same value.
    void number(double value);
    void integer(long value);
    void end_row();
    void set_delimiter(char delimiter) { delimiter_ = delimiter; }
    // Writes out what is buffered; false when the output failed.
    bool flush();
    bool failed() const { return failed_; }

private:
    void separate();
    // Space for n more characters at the end of the buffer.
    char* room(std::size_t n)
    {
        if (used_ + n > buffer_.size())
            grow(n);
        return buffer_.data() + used_;
    }
    void grow(std::size_t n);

    std::FILE* out_;
    char delimiter_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    std::size_t flush_bytes_;
    bool row_started_ = false;
    bool failed_ = false;
};

} // namespace vapomir::files
