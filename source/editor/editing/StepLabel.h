#pragma once

#include "editor/editing/HistoryParameters.h"

namespace quill
{

// What an undo (forUndo) or redo of the step leads to, in words: "Curve restored", "Hold 25.0%  /  Full
// volume 60.0%", "Shape to Custom", "Multi-point envelope"... Values are those the action produces; the
// return is called "Full cut" while the curve is inverted now.
juce::String describeEditStep(const EditStep& step, bool forUndo, const HistoryParameters& parameters);

} // namespace quill
