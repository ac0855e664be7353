#include "processor/Utf8Text.h"

namespace quill
{

bool isWellFormedUtf8(const char* text, std::size_t length) noexcept
{
    if (text == nullptr)
        return length == 0;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (i < length)
    {
        const unsigned c = s[i];
        std::size_t extra = 0;
        unsigned lo = 0x80, hi = 0xbf; // the allowed range of the first continuation byte
        if (c == 0)
            return false;
        if (c < 0x80)
            extra = 0;
        else if (c >= 0xc2 && c <= 0xdf)
            extra = 1;
        else if (c >= 0xe0 && c <= 0xef)
        {
            extra = 2;
            lo = c == 0xe0 ? 0xa0 : 0x80; // E0 80..9F would be an overlong form
            hi = c == 0xed ? 0x9f : 0xbf; // ED A0..BF would be a surrogate
        }
        else if (c >= 0xf0 && c <= 0xf4)
        {
            extra = 3;
            lo = c == 0xf0 ? 0x90 : 0x80; // F0 80..8F would be an overlong form
            hi = c == 0xf4 ? 0x8f : 0xbf; // F4 90.. would lie above U+10FFFF
        }
        else
            return false; // a continuation byte, C0/C1 (overlong) or F5..FF
        if (length - i - 1 < extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
        {
            const unsigned b = s[i + k];
            if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xbf))
                return false;
        }
        i += extra + 1;
    }
    return true;
}

} // namespace quill
