/*
 * Builds CSV rows in memory and hands them to the stream in blocks of about a megabyte. The value
 * methods call separate() first, which puts the delimiter between fields, and end_row() closes the
 * row and calls flush() once enough has gathered. A failed write or fflush sets failed_, which
 * nothing resets, and flush() then leaves the stream alone.
 */
#include "batch/csv_writer.h"

#include <charconv>

namespace vapomir::batch {

namespace {
constexpr std::size_t flush_size = 1 << 20;
}

csv_writer::csv_writer(std::FILE* out, char delimiter) : out_(out), delimiter_(delimiter)
{
    buffer_.reserve(flush_size + 4096);
}

csv_writer::~csv_writer()
{
    // The last rows go out here, so out_ must still be open.
    flush();
}

void csv_writer::separate()
{
    if (row_started_)
        buffer_.push_back(delimiter_);
    row_started_ = true;
}

void csv_writer::field(std::string_view text)
{
    separate();
    const char specials[] = {delimiter_, '"', '\n', '\r'};
    const bool needs_quotes = text.find_first_of(std::string_view(specials, sizeof specials)) != std::string_view::npos;
    if (!needs_quotes) {
        buffer_.append(text);
        return;
    }
    buffer_.push_back('"');
    for (const char c : text) {
        // Quotes inside a quoted field are doubled: a"b comes out as "a""b".
        if (c == '"')
            buffer_.push_back('"');
        buffer_.push_back(c);
    }
    buffer_.push_back('"');
}

void csv_writer::number(float value)
{
    separate();
    char text[32];
    const auto res = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9);
    buffer_.append(text, res.ptr);
}

void csv_writer::integer(long value)
{
    separate();
    char text[24];
    const auto res = std::to_chars(text, text + sizeof text, value);
    buffer_.append(text, res.ptr);
}

void csv_writer::end_row()
{
    buffer_.push_back('\n');
    row_started_ = false;
    if (buffer_.size() >= flush_size)
        flush();
}

bool csv_writer::flush()
{
    if (!buffer_.empty() && !failed_) {
        failed_ = std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size();
        buffer_.clear();
    }
    if (!failed_)
        failed_ = std::fflush(out_) != 0;
    return !failed_;
}

} // namespace vapomir::batch
