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

// Positions of the parameters in an EditStep (the history order).
namespace historyPosition
{
inline constexpr int shape = 0;
inline constexpr int syncHold = 1;
inline constexpr int syncReturn = 2;
inline constexpr int depth = 3;
inline constexpr int customShape = 4;
inline constexpr int syncOffset = 5;
inline constexpr int syncNodeEnabled = 6;
inline constexpr int syncNodePosition = 7;
inline constexpr int syncNodeDepth = 8;
inline constexpr int threshold = 9;
inline constexpr int recovery = 10;
inline constexpr int syncInvert = 11;
inline constexpr int mode = 12;
inline constexpr int division = 13;
inline constexpr int kickBehavior = 14;
inline constexpr int patternEnabled = 15;
inline constexpr int patternCount = 16;
inline constexpr int firstPatternPoint = 17;
// Positions below this one keep a parameter attachment of their own in the editor.
inline constexpr int numAttached = 12;
} // namespace historyPosition

} // namespace quill
