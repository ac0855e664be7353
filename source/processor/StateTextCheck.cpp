#include "processor/StateTextCheck.h"

#include <cstring>

namespace quill
{
namespace
{

constexpr int maxDepth = 32;

bool isValidUtf8(const unsigned char* s, std::size_t n) noexcept
{
    std::size_t i = 0;
    while (i < n)
    {
        const unsigned char c = s[i];
        std::size_t extra = 0;
        if (c < 0x80)
            extra = 0;
        else if (c >= 0xc2 && c <= 0xdf)
            extra = 1;
        else if (c >= 0xe0 && c <= 0xef)
            extra = 2;
        else if (c >= 0xf0 && c <= 0xf4)
            extra = 3;
        else
            return false;
        if (extra > 0 && i + extra >= n)
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((s[i + k] & 0xc0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

class Scanner
{
public:
    Scanner(const char* t, std::size_t n) noexcept : text(t), length(n) {}

    bool document() noexcept
    {
        skipSpace();
        if (startsWith("<?xml"))
        {
            const char* end = find("?>");
            if (end == nullptr)
                return false;
            pos = static_cast<std::size_t>(end - text) + 2;
            skipSpace();
        }
        if (!element(0))
            return false;
        skipSpace();
        return pos == length;
    }

private:
    bool element(int depth) noexcept
    {
        if (depth >= maxDepth || !accept('<'))
            return false;
        const std::size_t nameStart = pos;
        if (!name())
            return false;
        const std::size_t nameLength = pos - nameStart;

        for (;;)
        {
            const bool spaced = skipSpace();
            if (accept('/'))
                return accept('>');
            if (accept('>'))
                break;
            if (!spaced || !attribute())
                return false;
        }

        for (;;)
        {
            skipSpace();
            if (startsWith("</"))
            {
                pos += 2;
                if (length - pos < nameLength || std::memcmp(text + pos, text + nameStart, nameLength) != 0)
                    return false;
                pos += nameLength;
                skipSpace();
                return accept('>');
            }
            if (!element(depth + 1))
                return false;
        }
    }

    bool attribute() noexcept
    {
        if (!name())
            return false;
        skipSpace();
        if (!accept('='))
            return false;
        skipSpace();
        if (pos >= length || (text[pos] != '"' && text[pos] != '\''))
            return false;
        const char quote = text[pos++];
        while (pos < length && text[pos] != quote)
        {
            if (text[pos] == '<')
                return false;
            ++pos;
        }
        return accept(quote);
    }

    bool name() noexcept
    {
        const auto first = [](char c)
        { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; };
        const auto rest = [&](char c) { return first(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; };
        if (pos >= length || !first(text[pos]))
            return false;
        ++pos;
        while (pos < length && rest(text[pos]))
            ++pos;
        return true;
    }

    bool skipSpace() noexcept
    {
        const std::size_t start = pos;
        while (pos < length &&
               (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r' || text[pos] == '\n'))
            ++pos;
        return pos > start;
    }

    bool accept(char c) noexcept
    {
        if (pos < length && text[pos] == c)
        {
            ++pos;
            return true;
        }
        return false;
    }

    bool startsWith(const char* s) const noexcept
    {
        const std::size_t n = std::strlen(s);
        return length - pos >= n && std::memcmp(text + pos, s, n) == 0;
    }

    const char* find(const char* s) const noexcept
    {
        const std::size_t n = std::strlen(s);
        for (std::size_t i = pos; i + n <= length; ++i)
            if (std::memcmp(text + i, s, n) == 0)
                return text + i;
        return nullptr;
    }

    const char* text;
    std::size_t length;
    std::size_t pos = 0;
};

} // namespace

bool isReadableStateText(const char* text, std::size_t length) noexcept
{
    if (text == nullptr)
        return false;
    // The stored text may end with its terminating zero.
    while (length > 0 && text[length - 1] == '\0')
        --length;
    if (length == 0 || std::memchr(text, '\0', length) != nullptr)
        return false;
    return isValidUtf8(reinterpret_cast<const unsigned char*>(text), length) &&
           Scanner(text, length).document();
}

} // namespace quill
