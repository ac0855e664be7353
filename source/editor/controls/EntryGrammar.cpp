#include "editor/controls/EntryGrammar.h"

#include <charconv>
#include <cmath>
#include <string>

namespace quill
{

namespace
{
// The strict core: optional "-", digits with an optional point and exponent, nothing left over.
std::optional<double> parseDecimal(const juce::String& text)
{
    const std::string s = text.toStdString();
    size_t start = (!s.empty() && s[0] == '-') ? 1 : 0;
    if (start >= s.size())
        return std::nullopt;
    // from_chars would also read "inf" and "nan"; only digits or a point may start the number.
    const auto first = s[start];
    if (!((first >= '0' && first <= '9') || first == '.'))
        return std::nullopt;
    double value = 0.0;
    const auto* end = s.data() + s.size();
    const auto result = std::from_chars(s.data(), end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}
} // namespace

std::optional<double> parseNumberWithUnit(const juce::String& text, const juce::String& unit)
{
    auto t = text.trim();
    if (unit.isNotEmpty() && t.endsWithIgnoreCase(unit))
        t = t.dropLastCharacters(unit.length()).trim();

    const juce::juce_wchar typographicMinus = 0x2212;
    if (t[0] == typographicMinus)
        t = "-" + t.substring(1);

    if (t.containsChar(','))
    {
        if (t.containsChar('.') || t.indexOfChar(',') != t.lastIndexOfChar(','))
            return std::nullopt;
        t = t.replaceCharacter(',', '.');
    }

    if (t.startsWithChar('+'))
    {
        t = t.substring(1);
        if (t.startsWithChar('-') || t.startsWithChar('+'))
            return std::nullopt;
    }
    return parseDecimal(t);
}

std::optional<double> parseMilliseconds(const juce::String& text)
{
    const auto t = text.trim();
    if (t.endsWithIgnoreCase("ms") || !t.endsWithIgnoreCase("s"))
        return parseNumberWithUnit(t, "ms");
    const auto seconds = parseNumberWithUnit(t, "s");
    if (!seconds)
        return std::nullopt;
    const auto ms = *seconds * 1000.0;
    return std::isfinite(ms) ? std::optional<double>(ms) : std::nullopt;
}

juce::String TimingEntry::message() const
{
    switch (outcome)
    {
    case Outcome::notANumber:
        return "Enter %, ms, or s";
    case Outcome::needsTempo:
        return "Host tempo needed";
    case Outcome::percent:
        break;
    }
    return {};
}

TimingEntry parseTimingEntry(const juce::String& text, double cycleSeconds)
{
    const auto t = text.trim();
    TimingEntry entry;
    if (t.endsWithIgnoreCase("s"))
    {
        const auto ms = parseMilliseconds(t);
        if (!ms)
            return entry;
        if (!(cycleSeconds > 0.0))
        {
            entry.outcome = TimingEntry::Outcome::needsTempo;
            return entry;
        }
        const auto percent = *ms / (cycleSeconds * 10.0);
        if (!std::isfinite(percent))
            return entry;
        entry.outcome = TimingEntry::Outcome::percent;
        entry.value = percent;
        return entry;
    }
    if (const auto percent = parseNumberWithUnit(t, "%"))
    {
        entry.outcome = TimingEntry::Outcome::percent;
        entry.value = *percent;
    }
    return entry;
}

double timingCycleSeconds(double hostBpm, bool kickCurve, int divisionIndex, double beatsPerBar) noexcept
{
    auto bpm = hostBpm;
    if (kickCurve && !(std::isfinite(bpm) && bpm > 0.0))
        bpm = 120.0;
    if (!(std::isfinite(bpm) && bpm > 0.0))
        return 0.0;
    double beats = 0.0;
    switch (divisionIndex)
    {
    case 0:
        beats = 0.5;
        break;
    case 1:
        beats = 1.0;
        break;
    case 2:
        beats = 2.0;
        break;
    case 3:
        beats = beatsPerBar;
        break;
    default:
        return 0.0;
    }
    const auto seconds = beats * 60.0 / bpm;
    return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
}

juce::Range<double> timingLimits(bool isFullVolume, double holdFraction, double returnFraction) noexcept
{
    if (isFullVolume)
    {
        const auto lo = std::round((holdFraction + 0.01) * 1000.0) / 10.0;
        return {lo, juce::jmax(99.5, lo)};
    }
    const auto lo = 0.2;
    const auto hi = juce::jmin(std::round((returnFraction - 0.01) * 1000.0) / 10.0, 98.5);
    return {lo, juce::jmax(hi, lo)};
}

juce::String formatTimingDuration(double seconds)
{
    const auto ms = std::round(seconds * 1000.0);
    if (ms < 1000.0)
        return juce::String((juce::int64)ms) + " ms";
    if (ms < 10000.0)
        return juce::String(seconds, 3) + " s";
    if (seconds < 99.995)
        return juce::String(seconds, 2) + " s";
    if (seconds < 999.95)
        return juce::String(seconds, 1) + " s";
    if (seconds < 99999.5)
        return juce::String((juce::int64)std::round(seconds)) + " s";
    return juce::String(seconds, 1, true) + " s";
}

juce::String timingDisplayText(double fraction, double cycleSeconds)
{
    auto text = juce::String(fraction * 100.0, 1) + "%";
    if (cycleSeconds > 0.0)
        text << "  /  " << formatTimingDuration(cycleSeconds * fraction);
    return text;
}

} // namespace quill
