// libFuzzer target for everything a person types: the value boxes' numbers with their units, the timing
// labels' percent / ms / s entries with the cycle length they convert with, and the scope overview's typed
// view end. The first bytes choose the host tempo, the division and the meter that set the cycle length
// (any double, NaN and infinities included, as a host may send them); the rest is the typed text, read as
// UTF-8 so that typographic minus signs arrive too. Only well-formed UTF-8 is typed: a text editor never
// hands out anything else, and the framework's strings assume it (a broken lead byte or an overlong NUL makes
// their own length scans and copies run past the end). A result is either a rejection or a finite number
// inside what the caller can take; anything else aborts.
#include "editor/controls/EntryGrammar.h"
#include "editor/scope/ScopeTexts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

[[noreturn]] void violated(const char* what, const juce::String& text)
{
    std::fprintf(stderr, "invariant violated: %s for \"%s\"\n", what, text.toRawUTF8());
    std::abort();
}

// Well-formed UTF-8 without NUL: no stray continuation bytes, no overlong forms, no surrogates, nothing
// above U+10FFFF.
bool isWellFormedText(const unsigned char* s, size_t n)
{
    size_t i = 0;
    while (i < n)
    {
        const unsigned c = s[i];
        size_t extra = 0;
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
            lo = c == 0xe0 ? 0xa0 : 0x80;
            hi = c == 0xed ? 0x9f : 0xbf;
        }
        else if (c >= 0xf0 && c <= 0xf4)
        {
            extra = 3;
            lo = c == 0xf0 ? 0x90 : 0x80;
            hi = c == 0xf4 ? 0x8f : 0xbf;
        }
        else
            return false;
        if (n - i - 1 < extra)
            return false;
        for (size_t k = 1; k <= extra; ++k)
        {
            const unsigned b = s[i + k];
            if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xbf))
                return false;
        }
        i += extra + 1;
    }
    return true;
}

double takeDouble(const uint8_t*& data, size_t& size)
{
    double value = 0.0;
    if (size >= sizeof value)
    {
        std::memcpy(&value, data, sizeof value);
        data += sizeof value;
        size -= sizeof value;
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t choices = 0;
    if (size > 0)
    {
        choices = data[0];
        ++data;
        --size;
    }
    const double hostBpm = takeDouble(data, size);
    const double beatsPerBar = takeDouble(data, size);
    if (!isWellFormedText(data, size))
        return -1; // not something a text editor can hand out; keep it out of the corpus
    const auto text = juce::String::fromUTF8(reinterpret_cast<const char*>(data), (int)size);

    for (const char* unit : {"", "dB", "%", "ms", "s"})
        if (const auto value = quill::parseNumberWithUnit(text, unit); value && !std::isfinite(*value))
            violated("a number that is not finite", text);
    if (const auto ms = quill::parseMilliseconds(text); ms && !std::isfinite(*ms))
        violated("a time that is not finite", text);
    if (const auto end = quill::scope::parseOverviewValue(text); end && !std::isfinite(*end))
        violated("an overview value that is not finite", text);

    const bool kickCurve = (choices & 1) != 0;
    const int division = (choices >> 1) % 6 - 1; // -1 .. 4: the four items and two that are none
    const double cycle = quill::timingCycleSeconds(hostBpm, kickCurve, division, beatsPerBar);
    if (!std::isfinite(cycle) || cycle < 0.0)
        violated("a cycle length that is not finite and positive", text);

    const auto entry = quill::parseTimingEntry(text, cycle);
    if (entry.outcome == quill::TimingEntry::Outcome::percent)
    {
        if (!std::isfinite(entry.value))
            violated("a timing entry that is not finite", text);
        const auto limits = quill::timingLimits((choices & 0x80) != 0, 0.2, 0.7);
        const double limited = limits.clipValue(entry.value);
        if (!std::isfinite(limited) || limited < 0.0 || limited > 100.0)
            violated("a timing entry outside the cycle once limited", text);
        (void)quill::timingDisplayText(limited / 100.0, cycle);
    }
    (void)entry.message();
    if (std::isfinite(hostBpm))
        (void)quill::formatTimingDuration(std::abs(hostBpm));
    return 0;
}
