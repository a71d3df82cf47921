/*
 * Splits a stream of bytes into records along two paths. A line that lies whole in the block and
 * holds no quote becomes views straight into the block; the others are copied out line by line and
 * run through a small state machine that gathers unescaped cells. Both paths advance the same
 * position and line count, so a record can take either one. Lines swallowed by a quote that turns
 * out wrong are queued and read again before the block goes on.
 */
#include "station/csv_reader.h"

#include <cstring>

namespace vapomir::files {

namespace {
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
} // namespace

csv_reader::csv_reader(std::FILE* in, char delimiter, std::size_t buffer_bytes, std::size_t max_record_bytes)
    : in_(in), delimiter_(delimiter), max_record_bytes_(max_record_bytes), buffer_(buffer_bytes)
{
    cells_.reserve(256);
    spans_.reserve(32);
}

// Overwrites the whole block, so it may run only once pos_ has reached end_; views into the old
// block die here. A short block is still handed out: the end or an error is settled only when a
// read gives nothing.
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

bool csv_reader::read_line(raw_line& line)
{
    // Lines given back were already numbered and stripped, so they skip everything below; counting
    // them again would shift every later line number.
    if (!pending_.empty()) {
        line = std::move(pending_.front());
        pending_.pop_front();
        return true;
    }
    line.text.clear();
    line.too_long = false;
    bool got_any = false;
    read_line_from_blocks(line, got_any);
    // A last line without a line end still counts, since got_any is set by its first byte. A line
    // cut off by a read error is dropped rather than passed on as whole.
    if (!got_any || failed_)
        return false;
    line.number = ++line_no_;
    if (!line.too_long && line.text.ends_with('\r'))
        line.text.pop_back();
    if (first_line_) {
        first_line_ = false;
        if (std::string_view(line.text).starts_with(byte_order_mark))
            line.text.erase(0, byte_order_mark.size());
    }
    // The block loop allows for bytes stripped since, so the exact cap is tested here. With a cap
    // of 10, a later line of 11 bytes without a carriage return gets past the loop and is refused
    // here, while 10 bytes and a carriage return are kept.
    if (line.text.size() > max_record_bytes_) {
        line.too_long = true;
        line.text.clear();
    }
    return true;
}

void csv_reader::read_line_from_blocks(raw_line& line, bool& got_any)
{
    // Room for a byte-order mark and a carriage return, which do not count; the
    // bytes of a longer line are passed over without being kept.
    const std::size_t limit = max_record_bytes_ + 1 + (first_line_ ? byte_order_mark.size() : 0);
    for (;;) {
        if (pos_ == end_ && !fill_buffer())
            return;
        got_any = true;
        const char* start = buffer_.data() + pos_;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
        const std::size_t piece = newline ? static_cast<std::size_t>(newline - start) : end_ - pos_;
        if (!line.too_long && line.text.size() + piece > limit) {
            line.too_long = true;
            line.text.clear();
        }
        // Once too long, the flag stays set while the rest of the line is passed over, even across
        // blocks; the cleared text alone would let later pieces in again.
        if (!line.too_long)
            line.text.append(start, piece);
        pos_ += piece;
        if (newline) {
            ++pos_;
            return;
        }
    }
}

char csv_reader::sniff_delimiter()
{
    // Only loads the block and does not move pos_, so the line looked at is still read as the
    // first record. Empty input falls through to the comma.
    if (pos_ == end_)
        fill_buffer();
    const std::string_view block(buffer_.data() + pos_, end_ - pos_);
    const std::string_view first = block.substr(0, block.find('\n'));
    for (const char c : {',', ';', '\t'})
        if (first.find(c) != std::string_view::npos)
            return c;
    return ',';
}

// Spans hold offsets because cells_ may move in memory as it grows; views are made only when the
// record is complete.
void csv_reader::end_field()
{
    spans_.emplace_back(field_begin_, cells_.size() - field_begin_);
    field_begin_ = cells_.size();
}

// The state comes from the caller and outlives the call, so a quoted field resumes at the start of
// the next line. In "a""b" the second quote leads to quote_in_quoted, the third adds one quote and
// returns to quoted, and the cell becomes a"b.
bool csv_reader::parse_line(state& st)
{
    const char* s = line_.text.data();
    const std::size_t n = line_.text.size();
    std::size_t i = 0;
    while (i < n) {
        switch (st) {
        case state::field_start:
            if (s[i] == '"') {
                st = state::quoted;
                ++i;
                break;
            }
            st = state::unquoted;
            [[fallthrough]];
        case state::unquoted: {
            // A quote inside an unquoted field is an ordinary character.
            std::size_t stop = i;
            while (stop < n && s[stop] != delimiter_)
                ++stop;
            cells_.append(s + i, stop - i);
            i = stop;
            if (i < n) {
                end_field();
                st = state::field_start;
                ++i;
            }
            break;
        }
        case state::quoted: {
            std::size_t stop = i;
            while (stop < n && s[stop] != '"')
                ++stop;
            cells_.append(s + i, stop - i);
            i = stop;
            if (i < n) {
                st = state::quote_in_quoted;
                ++i;
            }
            break;
        }
        case state::quote_in_quoted:
            if (s[i] == '"') {
                cells_.push_back('"');
                st = state::quoted;
            } else if (s[i] == delimiter_) {
                end_field();
                st = state::field_start;
            } else {
                error_ = "unexpected text after a closing quote";
                return true;
            }
            ++i;
            break;
        }
    }
    if (st == state::quoted)
        return false;
    // The last field has no delimiter after it and is closed here; after a trailing delimiter this
    // adds an empty one, so "a," gives two fields.
    end_field();
    return true;
}

void csv_reader::give_back_continuation_lines()
{
    // Pushed to the front from last to first, which keeps their order and puts them before lines
    // already waiting: held 5 and 6 with 7 pending gives 5, 6, 7.
    for (auto it = held_.rbegin(); it != held_.rend(); ++it)
        pending_.push_front(std::move(*it));
    held_.clear();
}

bool csv_reader::next_plain_line(csv_record& rec)
{
    for (;;) {
        // Lines given back come first, the first line may carry a byte-order mark, and an empty
        // block must be refilled: all three are left to read_line. A false return consumes nothing
        // but blank lines, so the other path starts at the right place.
        if (!pending_.empty() || first_line_ || pos_ == end_)
            return false;
        const char* start = buffer_.data() + pos_;
        const std::size_t available = end_ - pos_;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', available));
        if (!newline)
            return false; // the line goes on in the next block
        std::string_view line(start, static_cast<std::size_t>(newline - start));
        if (line.find('"') != std::string_view::npos)
            return false;
        const bool crlf = line.ends_with('\r');
        if (line.size() - crlf > max_record_bytes_)
            return false; // the slow path reports it
        pos_ += line.size() + 1;
        ++line_no_;
        if (crlf)
            line.remove_suffix(1);
        if (line.empty())
            continue;
        rec.line = line_no_;
        rec.fields.clear();
        for (;;) {
            const auto cut = line.find(delimiter_);
            rec.fields.push_back(line.substr(0, cut));
            if (cut == std::string_view::npos)
                return true;
            line.remove_prefix(cut + 1);
        }
    }
}

bool csv_reader::has_field_count(const csv_record& rec)
{
    if (field_count_ == 0 || rec.fields.size() == field_count_)
        return true;
    error_ = "expected " + std::to_string(field_count_) + " fields, found " + std::to_string(rec.fields.size());
    return false;
}

csv_status csv_reader::unbalanced_quote(csv_record& rec, long start)
{
    // The quote most likely never closed: the lines it took in are read again as records.
    error_ = "unbalanced quote";
    give_back_continuation_lines();
    rec.line = start;
    return csv_status::malformed;
}

csv_status csv_reader::too_long_line(csv_record& rec, long number)
{
    error_ = "line longer than " + std::to_string(max_record_bytes_) + " bytes";
    rec.line = number;
    return csv_status::malformed;
}

csv_status csv_reader::next(csv_record& rec)
{
    error_.clear();
    // Most lines hold no quote and lie whole in the block read: their fields are
    // taken where they lie, without a copy.
    if (next_plain_line(rec))
        return has_field_count(rec) ? csv_status::record : csv_status::malformed;
    // A too-long line also has an empty text, so the flag is tested as well, or it would be
    // skipped as blank without a report.
    do {
        if (!read_line(line_))
            return failed_ ? csv_status::read_error : csv_status::end;
    } while (line_.text.empty() && !line_.too_long);
    const long start = line_.number;
    if (line_.too_long)
        return too_long_line(rec, start);

    cells_.clear();
    spans_.clear();
    held_.clear();
    field_begin_ = 0;
    std::size_t record_bytes = line_.text.size();
    state st = state::field_start;
    while (!parse_line(st)) {
        if (!read_line(line_))
            return failed_ ? csv_status::read_error : unbalanced_quote(rec, start);
        // Held before the cap is tested, so the line that breaks the cap is read again too, and if
        // it is itself too long it is then reported under its own number.
        held_.push_back(line_);
        // A quoted field may span lines, but not without end.
        record_bytes += 1 + line_.text.size();
        if (line_.too_long || record_bytes > max_record_bytes_)
            return unbalanced_quote(rec, start);
        // read_line took the line end off; the break belongs to the quoted cell and goes back in
        // as a single line feed, even for CRLF input.
        cells_.push_back('\n');
    }
    rec.line = start;
    rec.fields.clear();
    for (const auto& [offset, length] : spans_)
        rec.fields.emplace_back(cells_.data() + offset, length);
    const bool well_formed = error_.empty() && has_field_count(rec);
    // The lines after the first may be good records caught by a stray quote, so they are given
    // back and "unbalanced quote" replaces the first reason.
    if (!well_formed && !held_.empty())
        return unbalanced_quote(rec, start);
    return well_formed ? csv_status::record : csv_status::malformed;
}

} // namespace vapomir::files
