#pragma once

#include "editor/scope/KickScopePainter.h"

namespace quill::scope
{

// The Kick scope's status row above the plot: while frozen, the "Frozen scope" badge, its status line and
// the hit counter; while live, the next-hit capture's progress.
void paintStatusRow(juce::Graphics& g, const ScopePaintState& s, const juce::String& frozenStatus);

} // namespace quill::scope
