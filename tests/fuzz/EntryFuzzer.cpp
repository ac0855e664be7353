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
#include "processor/Utf8Text.h"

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
    if (!quill::isWellFormedUtf8(reinterpret_cast<const char*>(data), size))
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
