#pragma once

#include "editor/editing/EditHistory.h"
#include "editor/face/ReferenceCurve.h"
#include "engine/DuckCurve.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace quill
{

class PlinthProcessor;

// Everything the reference button shows, worked out from the slots and the host's bar.
struct ReferenceView
{
    bool available = false; // a valid comparison whose inactive slot is in Sync mode
    bool offScale = false;  // available, but its cycles would be under 4 px apart
    bool enabled = false;
    bool shown = false;
    juce::String label, valueText, title, tooltip;
    std::optional<ReferenceCurve> curve; // set while shown
};

// The two A/B slots: the active one is what the parameters hold, the other is kept in the processor's
// comparison record (saved with the project). Each slot takes its undo history along when switched.
class ComparisonSlots
{
public:
    ComparisonSlots(PlinthProcessor& processor, EditHistory& history);

    bool isActive(bool slotB) const;
    bool activeIsB() const;

    // Makes slot B (or A) the active one: its stored sound goes into the parameters, one complete gesture
    // per changed parameter, and the histories change places. The first switch starts the other slot as
    // a copy. Not an edit step. Returns false when that slot already is active. Open gestures must be
    // finished before.
    bool switchTo(bool slotB);

    // Replaces the inactive slot with the current sound, emptying its history; shows "Copied" either way.
    void copyActiveToInactive(double nowMs);
    bool isShowingCopied(double nowMs) const { return copiedUntilMs > nowMs; }
    // Ends the "Copied" confirmation once its time has passed; true when it just ended.
    bool expireCopied(double nowMs);

    // The slot's tooltip: its mode, depth and the essentials of its curve.
    juce::String summary(bool slotB) const;

    // The reference for a curve area of the given width, with the user's show/hide choice.
    ReferenceView reference(double curveAreaWidth, bool showReference) const;

    static constexpr double copiedMs = 950.0;

private:
    PlinthProcessor& processor;
    EditHistory& history;
    double copiedUntilMs = 0.0;
};

} // namespace quill
