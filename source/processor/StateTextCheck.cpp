/*
 * Decides whether text has the narrow XML shape accepted for a saved state, without building
 * anything from it. isReadableStateText() trims and checks the bytes, then a recursive-descent
 * Scanner walks them once. The scanner's methods share one cursor, pos, which moves only forward
 * and never passes length. A failed element or attribute ends the whole scan, so nothing has to
 * put the cursor back.
 */
#include "processor/StateTextCheck.h"

#include "processor/Utf8Text.h"

#include <cstring>

namespace quill
{
namespace
{

// Bounds the recursion of element(), and with it the stack used. The root is depth 0, so a 33rd
// nested level fails.
constexpr int maxDepth = 32;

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
        // Anything left after the root, such as a second element, makes the text unacceptable.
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
            // White space must come before each attribute, so a="1"b="2" is refused, but it is
            // optional before the closing of the tag.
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
                // Only the opening name's length is compared, and the accept('>') below catches a
                // longer one: for <a>, the text </ab> matches the a and then fails on the b.
                if (length - pos < nameLength || std::memcmp(text + pos, text + nameStart, nameLength) != 0)
                    return false;
                pos += nameLength;
                skipSpace();
                return accept('>');
            }
            // Whatever is not a closing tag must be a child element. Plain text or the end of the
            // input fails there on the missing '<', which also ends this loop.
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
        // Fails when the text ran out before the matching quote; the other kind of quote may stand
        // inside the value.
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
        // Since pos never passes length, this unsigned subtraction cannot wrap.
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

    // Borrowed, not owned, and read only up to length, so it needs no terminating zero.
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
    // Trimming has to come first because the UTF-8 check refuses any zero byte. Text made of zeros
    // alone is down to length 0 here and is refused.
    return length > 0 && isWellFormedUtf8(text, length) && Scanner(text, length).document();
}

} // namespace quill
