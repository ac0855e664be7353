/*
 * Turns text into a number, or into an empty optional unless std::from_chars succeeds and uses up
 * every character. Float and double share one template, while integers go straight to from_chars.
 */
#include "processor/StrictNumbers.h"

#include <charconv>
#include <cmath>

namespace quill
{

namespace
{

template <typename Real> std::optional<Real> parseStrictReal(std::string_view text) noexcept
{
    if (text.empty())
        return std::nullopt;

    // from_chars would also take "inf", "nan" and friends; only digits, a point and an exponent may appear.
    for (const char c : text)
    {
        const bool allowed =
            (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!allowed)
            return std::nullopt;
    }
    // The loop lets a plus through because an exponent may carry one, as in 1e+5, so a leading
    // plus is turned away here.
    if (text.front() == '+')
        return std::nullopt;

    Real value = 0;
    const auto* first = text.data();
    const auto* last = text.data() + text.size();
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // Each test catches a different failure: 1e999 is out of range, and 1.5e parses as 1.5 but
    // leaves the e unread.
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<float> parseStrictFloat(std::string_view text) noexcept
{
    return parseStrictReal<float>(text);
}

std::optional<double> parseStrictDouble(std::string_view text) noexcept
{
    return parseStrictReal<double>(text);
}

std::optional<int> parseStrictInt(std::string_view text) noexcept
{
    if (text.empty())
        return std::nullopt;
    int value = 0;
    const auto* last = text.data() + text.size();
    const auto result = std::from_chars(text.data(), last, value, 10);
    // Here "1.5" stops at the point and 2147483648 reports overflow, so both give no value.
    if (result.ec != std::errc() || result.ptr != last)
        return std::nullopt;
    return value;
}

} // namespace quill
