#pragma once

#include <optional>
#include <string_view>

namespace quill
{

// Saved-state numbers are read strictly: the whole text must be the number, so that a damaged value
// is noticed instead of being half-read.

// Decimal float in fixed or scientific notation: optional leading "-", no "+", no spaces, no hex.
// Non-finite results are rejected.
std::optional<float> parseStrictFloat(std::string_view text) noexcept;
// The same in double precision.
std::optional<double> parseStrictDouble(std::string_view text) noexcept;

// Optional "-" followed by decimal digits that fit a 32-bit signed integer.
std::optional<int> parseStrictInt(std::string_view text) noexcept;

} // namespace quill
