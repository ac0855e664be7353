#pragma once

#include "engine/DuckCurve.h"

#include <juce_core/juce_core.h>

namespace quill
{

// The inactive slot's Sync curve, as the main display draws it behind the live one.
struct ReferenceCurve
{
    DuckCurve curve;
    float depthDb = 0.0f;
    double offsetFraction = 0.0; // of the reference's own cycle
    double cycleWidth = 0.0;     // pixels of one reference cycle in the curve area
    int repeats = 0;             // how many cycles fit the curve area
    juce::String letter;

    bool operator==(const ReferenceCurve& o) const;
    bool operator!=(const ReferenceCurve& o) const { return !(*this == o); }
};

} // namespace quill
