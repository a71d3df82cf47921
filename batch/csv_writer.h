#pragma once
// A CSV writer into a reused buffer, flushed in large blocks. Numbers are written
// without regard to the locale.
#include <cstdio>
#include <string>
#include <string_view>

namespace vapomir::batch {

class csv_writer {
public:
    csv_writer(std::FILE* out, char delimiter);
    ~csv_writer();
    csv_writer(const csv_writer&) = delete;
    csv_writer& operator=(const csv_writer&) = delete;

    // A text field, quoted when it holds the delimiter, a quote or a line break.
    void field(std::string_view text);
    void empty_field() { field({}); }
    // A 32-bit value with 9 significant digits, enough to read back the same float.
    void number(float value);
    void integer(long value);
    void end_row();
    // Writes out what is buffered; false when the output failed.
    bool flush();
    bool failed() const { return failed_; }

private:
    void separate();

    std::FILE* out_;
    char delimiter_;
    std::string buffer_;
    bool row_started_ = false;
    bool failed_ = false;
};

} // namespace vapomir::batch
