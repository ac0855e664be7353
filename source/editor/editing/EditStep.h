#pragma once

#include "processor/ParameterIds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace quill
{

// The float tolerance of the edit history: a value counts as unchanged when JUCE's approximatelyEqual
// says so. Two non-finite values count as equal only when they are the very same bits.
inline bool sameHistoryValue(float a, float b) noexcept
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return std::memcmp(&a, &b, sizeof(float)) == 0;
    return std::abs(a - b) <= std::numeric_limits<float>::epsilon() * std::max(a, b) ||
           std::abs(a - b) < std::numeric_limits<float>::min();
}

// One parameter's part of an undo step: normalised values before and after the action.
struct EditEntry
{
    float before = 0.0f;
    float after = 0.0f;
    bool changed = false;
};

// One undo step: an entry per parameter, in history order (historyOrder in ParameterIds.h).
struct EditStep
{
    std::array<EditEntry, numParameters> entries{};

    bool hasChanges() const noexcept
    {
        for (const auto& e : entries)
            if (e.changed)
                return true;
        return false;
    }

    // Forgets entries whose value came back to where it started.
    void dropUnchangedEntries() noexcept
    {
        for (auto& e : entries)
            if (e.changed && sameHistoryValue(e.before, e.after))
                e.changed = false;
    }

    // Notes that the parameter at position went from `from` to `to`. The first change of an entry sets both
    // ends; a later one moves `after`, and restarts `before` when the parameter moved in between (host
    // automation), so the step never claims a value it did not see.
    void note(int position, float from, float to) noexcept
    {
        auto& e = entries[(size_t)position];
        if (!e.changed)
        {
            e.before = from;
            e.changed = true;
        }
        else if (!sameHistoryValue(e.after, from))
        {
            e.before = from;
        }
        e.after = to;
    }

    bool operator==(const EditStep& o) const noexcept
    {
        for (size_t i = 0; i < entries.size(); ++i)
        {
            const auto& a = entries[i];
            const auto& b = o.entries[i];
            if (a.changed != b.changed || (a.changed && (a.before != b.before || a.after != b.after)))
                return false;
        }
        return true;
    }
    bool operator!=(const EditStep& o) const noexcept { return !(*this == o); }
};

// Positions of the parameters in an EditStep (the history order), from the parameter table.
namespace historyPosition
{
inline constexpr int shape = historyPlaceOf(presetPlace::shape);
inline constexpr int syncHold = historyPlaceOf(presetPlace::syncHold);
inline constexpr int syncReturn = historyPlaceOf(presetPlace::syncReturn);
inline constexpr int depth = historyPlaceOf(presetPlace::depth);
inline constexpr int customShape = historyPlaceOf(presetPlace::customShape);
inline constexpr int syncOffset = historyPlaceOf(presetPlace::syncOffset);
inline constexpr int syncNodeEnabled = historyPlaceOf(presetPlace::syncNodeEnabled);
inline constexpr int syncNodePosition = historyPlaceOf(presetPlace::syncNodePosition);
inline constexpr int syncNodeDepth = historyPlaceOf(presetPlace::syncNodeDepth);
inline constexpr int threshold = historyPlaceOf(presetPlace::threshold);
inline constexpr int recovery = historyPlaceOf(presetPlace::recovery);
inline constexpr int syncInvert = historyPlaceOf(presetPlace::syncInvert);
inline constexpr int mode = historyPlaceOf(presetPlace::mode);
inline constexpr int division = historyPlaceOf(presetPlace::division);
inline constexpr int kickBehavior = historyPlaceOf(presetPlace::kickBehavior);
inline constexpr int patternEnabled = historyPlaceOf(presetPlace::patternEnabled);
inline constexpr int patternCount = historyPlaceOf(presetPlace::patternCount);
inline constexpr int firstPatternPoint = historyPlaceOf(presetPlace::firstPatternPoint);
// Positions below this one keep a parameter attachment of their own in the editor.
inline constexpr int numAttached = 12;
} // namespace historyPosition

} // namespace quill
