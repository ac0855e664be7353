#pragma once

#include <cstdint>
#include <cstring>

namespace quill
{

// Published words pair a 32-bit tag (upper half) with a 32-bit payload (lower half), so that a single
// 64-bit store hands over both and the reader can tell which write a payload belongs to.

constexpr std::uint32_t quietNaNBits = 0x7FC00000u;

inline std::uint32_t floatBits(float value) noexcept
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float floatFromBits(std::uint32_t bits) noexcept
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

constexpr std::uint64_t packTaggedWord(std::uint32_t tag, std::uint32_t payload) noexcept
{
    return (static_cast<std::uint64_t>(tag) << 32) | payload;
}

inline std::uint64_t packTaggedFloat(std::uint32_t tag, float value) noexcept
{
    return packTaggedWord(tag, floatBits(value));
}

constexpr std::uint32_t wordTag(std::uint64_t word) noexcept
{
    return static_cast<std::uint32_t>(word >> 32);
}

inline float wordFloat(std::uint64_t word) noexcept
{
    return floatFromBits(static_cast<std::uint32_t>(word));
}

} // namespace quill
