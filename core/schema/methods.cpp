/*
 * Searches method_table to turn a key, list name or number into a method index, and gathers keys
 * or details rows across its methods.
 */
#include "core/schema/methods.h"

#include <charconv>

#include "core/text/text_number.h"

namespace vapomir {

std::string_view method_name(std::int16_t method)
{
    // Index 5 gives an empty text here, although any_method_name(5) finds a standard method's
    // name.
    return method >= 0 && method < method_count ? any_method_name(method) : std::string_view{};
}

std::optional<std::int16_t> method_by_name(std::string_view text)
{
    for (std::size_t i = 0; i < method_table.size(); ++i)
        if (same_name(text, method_table[i].key) || same_name(text, method_table[i].name))
            return static_cast<std::int16_t>(i);
    return std::nullopt;
}

std::optional<std::int16_t> method_of_text(std::string_view text)
{
    text = trimmed(text);
    if (const auto method = method_by_name(text))
        return method;
    unsigned index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // Digits must fill the whole text: "7" passes, "7a" leaves a rest, "-1" fails for an unsigned
    // index and "8" is past the table.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty() || index >= method_table.size())
        return std::nullopt;
    return static_cast<std::int16_t>(index);
}

std::string method_key_list()
{
    std::string list;
    for (const method_info& m : method_table)
        list.append(list.empty() ? "" : ", ").append(m.key);
    return list;
}

details_mask family_details(method_family family)
{
    details_mask rows = 0;
    for (const method_info& m : method_table)
        if (m.family == family)
            rows |= m.details;
    return rows & ~row_bit(details_row::method);
}

} // namespace vapomir
