#pragma once

#include "editor/controls/ComparisonButtons.h"
#include "editor/editing/ComparisonSlots.h"

#include <optional>

namespace quill
{

// The A/B buttons, the copy button and the reference button, kept in step with the slots, and the reference
// curve the main display draws behind the live one (with the user's choice to show it).
class ComparisonControls
{
public:
    struct Buttons
    {
        ComparisonButton& slotA;
        ComparisonButton& slotB;
        ComparisonCopyButton& copy;
        ReferenceButton& reference;
    };

    ComparisonControls(const ComparisonSlots& slots, Buttons buttons);

    // The slot toggles, the copy button's texts and the reference. True when the reference curve changed
    // (the display must repaint).
    bool update(double nowMs);
    // The reference button and curve alone. True when the reference curve changed.
    bool updateReference();

    bool isReferenceShown() const noexcept { return showReference; }
    void setReferenceShown(bool shown) noexcept { showReference = shown; }
    const std::optional<ReferenceCurve>& getReferenceCurve() const noexcept { return shownReference; }

private:
    const ComparisonSlots& slots;
    Buttons buttons;
    bool showReference = false;
    std::optional<ReferenceCurve> shownReference;
};

} // namespace quill
