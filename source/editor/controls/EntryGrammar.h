#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace quill
{

// Typed numbers: the one grammar every value box and timing label accepts. Plain functions, so that the
// accepted and rejected texts can be listed and checked directly.

// A decimal number with an optional unit suffix (case-insensitive, spaces allowed), a decimal comma, a
// typographic minus and one leading "+". Nothing else may follow; the result is finite.
std::optional<double> parseNumberWithUnit(const juce::String& text, const juce::String& unit);

// A time in milliseconds: "ms" or no suffix means milliseconds, a trailing "s" means seconds.
std::optional<double> parseMilliseconds(const juce::String& text);

// What a timing label makes of its typed text, given the cycle length captured when editing began.
struct TimingEntry
{
    enum class Outcome
    {
        percent,    // value holds the percentage of the cycle (not yet limited)
        notANumber, // "Enter %, ms, or s"
        needsTempo  // a time was typed but there is no cycle length: "Host tempo needed"
    };
    Outcome outcome = Outcome::notANumber;
    double value = 0.0;

    juce::String message() const;
};

TimingEntry parseTimingEntry(const juce::String& text, double cycleSeconds);

// Cycle length for converting times, in seconds; 0 when there is none. divisionIndex is the Sync
// Division item (0 = 1/8, 1 = 1/4, 2 = 1/2, 3 = 1 Bar, anything else = no selection). Kick Curve plays
// at 120 BPM when the host gives no tempo.
double timingCycleSeconds(double hostBpm, bool kickCurve, int divisionIndex, double beatsPerBar) noexcept;

// Limits in percent for the hold-end or full-volume label, from the curve's current hold end h and full
// volume r (fractions): each stays one percent of the cycle clear of the other.
juce::Range<double> timingLimits(bool isFullVolume, double holdFraction, double returnFraction) noexcept;

// "125 ms", "1.250 s", "12.50 s"...
juce::String formatTimingDuration(double seconds);

// "25.0%", or "25.0%  /  125 ms" when the cycle length is known.
juce::String timingDisplayText(double fraction, double cycleSeconds);

} // namespace quill
