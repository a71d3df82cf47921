/*
 * Splits a delimited text stream into records whose quoted fields may run over several lines.
 * next() takes a line from read_line(), which refills the buffer as needed, and hands it to
 * parse_line(); while a quote stays open, further lines join the same record. Field text gathers
 * in cells_ and its bounds in spans_. The views given out point into cells_, so they last only
 * until the next call.
 */
#include "batch/csv_reader.h"

#include <cstring>

namespace vapomir::batch {

namespace {
constexpr std::size_t buffer_size = 1 << 20;
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
} // namespace

csv_reader::csv_reader(std::FILE* in, char delimiter)
    : in_(in), delimiter_(delimiter), buffer_(buffer_size)
{
    cells_.reserve(256);
    spans_.reserve(32);
}

// Call it only when pos_ has reached end_, as it overwrites the buffer. A short read is still
// used; a count of 0 marks the end, and ferror() tells a failure from the end of the input.
bool csv_reader::fill_buffer()
{
    if (eof_)
        return false;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), in_);
    pos_ = 0;
    if (end_ == 0) {
        eof_ = true;
        failed_ = std::ferror(in_) != 0;
        return false;
    }
    return true;
}

bool csv_reader::read_line(std::string& line, long& number)
{
    line.clear();
    // Lines given back come first. They are already stripped and numbered, so line_no_ must not
    // advance again.
    if (!pending_.empty()) {
        number = pending_.front().first;
        line = std::move(pending_.front().second);
        pending_.pop_front();
        return true;
    }
    bool got_any = false;
    for (;;) {
        if (pos_ == end_ && !fill_buffer())
            break;
        got_any = true;
        const char* start = buffer_.data() + pos_;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
        if (newline) {
            line.append(start, newline);
            pos_ += static_cast<std::size_t>(newline - start) + 1;
            break;
        }
        // The line runs past the buffer: keep this part and go round for the rest.
        line.append(start, end_ - pos_);
        pos_ = end_;
    }
    // A last line without a newline still counts, but one cut short by a read error is dropped.
    if (!got_any || failed_)
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (first_line_) {
        first_line_ = false;
        if (std::string_view(line).starts_with(byte_order_mark))
            line.erase(0, byte_order_mark.size());
    }
    number = ++line_no_;
    return true;
}

void csv_reader::end_field()
{
    // Offsets, not pointers, because cells_ can move in memory while it grows.
    spans_.emplace_back(field_begin_, cells_.size() - field_begin_);
    field_begin_ = cells_.size();
}

// True when the record is finished or malformed, false when a quote is still open; st carries that
// into the next line. The line a,"b ""c""", gives three fields: a, then b "c", then an empty one.
bool csv_reader::parse_line(state& st)
{
    for (const char c : line_) {
        switch (st) {
        case state::field_start:
            if (c == '"')
                st = state::quoted;
            else if (c == delimiter_)
                end_field();
            else {
                cells_.push_back(c);
                st = state::unquoted;
            }
            break;
        case state::unquoted:
            // A quote inside an unquoted field is an ordinary character.
            if (c == delimiter_) {
                end_field();
                st = state::field_start;
            } else
                cells_.push_back(c);
            break;
        case state::quoted:
            if (c == '"')
                st = state::quote_in_quoted;
            else
                cells_.push_back(c);
            break;
        case state::quote_in_quoted:
            if (c == '"') {
                cells_.push_back('"');
                st = state::quoted;
            } else if (c == delimiter_) {
                end_field();
                st = state::field_start;
            } else {
                error_ = "unexpected text after a closing quote";
                return true;
            }
            break;
        }
    }
    if (st == state::quoted)
        return false;
    end_field();
    return true;
}

void csv_reader::give_back_continuation_lines()
{
    for (auto it = held_.rbegin(); it != held_.rend(); ++it)
        pending_.push_front(std::move(*it));
    held_.clear();
}

csv_status csv_reader::next(csv_record& rec)
{
    error_.clear();
    long start = 0;
    // Skips empty lines between records; inside a quoted field an empty line is kept.
    do {
        if (!read_line(line_, start))
            return failed_ ? csv_status::read_error : csv_status::end;
    } while (line_.empty());

    cells_.clear();
    spans_.clear();
    held_.clear();
    field_begin_ = 0;
    std::size_t held_bytes = 0;
    state st = state::field_start;
    while (!parse_line(st)) {
        long number = 0;
        // The size is tested before the next line is read, so the held lines can pass the limit by
        // one line.
        if (held_bytes > max_record_bytes || !read_line(line_, number)) {
            if (failed_)
                return csv_status::read_error;
            error_ = "unbalanced quote";
            give_back_continuation_lines();
            rec.line = start;
            return csv_status::malformed;
        }
        held_bytes += line_.size();
        held_.emplace_back(number, line_);
        // Puts back the line break that read_line() removed, as a plain newline even where the
        // file has a carriage return before it.
        cells_.push_back('\n');
    }
    rec.line = start;
    if (!error_.empty())
        return csv_status::malformed;
    // The views are made only now that cells_ has stopped growing.
    rec.fields.clear();
    for (const auto& [offset, length] : spans_)
        rec.fields.emplace_back(cells_.data() + offset, length);
    return csv_status::record;
}

} // namespace vapomir::batch
