#pragma once
// Small helpers shared by the fuzz targets: read typed values from the input
// and stop loudly when an invariant is broken.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace fuzz {

class reader {
public:
    reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <typename T> T take()
    {
        T value{};
        const std::size_t n = size_ < sizeof(T) ? size_ : sizeof(T);
        std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }

    // A text of up to max_len bytes, its length taken from the input.
    std::string text(std::size_t max_len)
    {
        std::size_t len = take<std::uint8_t>() % (max_len + 1);
        if (len > size_)
            len = size_;
        std::string s(reinterpret_cast<const char*>(data_), len);
        data_ += len;
        size_ -= len;
        return s;
    }

    std::string rest()
    {
        std::string s(reinterpret_cast<const char*>(data_), size_);
        data_ += size_;
        size_ = 0;
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// The detail defaults to "" rather than {}: printf must never be handed a null %s.
inline void require(bool ok, const char* what, std::string_view detail = "")
{
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s [%.*s]\n", what, static_cast<int>(detail.size()), detail.data());
        std::abort();
    }
}

// No number text may ever show a NaN or an infinity.
inline void require_clean_text(std::string_view text, const char* what)
{
    for (std::string_view bad : {"nan", "NaN", "inf", "Inf", "NAN", "INF"})
        require(text.find(bad) == std::string_view::npos, what, text);
}

} // namespace fuzz
