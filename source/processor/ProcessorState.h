#pragma once

#include "processor/ParameterIds.h"

#include <array>

namespace quill
{

// The sound of the inactive A/B slot: normalised values in snapshot order. Only a valid record is saved.
struct ComparisonState
{
    std::array<float, numParameters> values {};
    bool valid = false;
    bool activeIsB = false;

    bool operator==(const ComparisonState& o) const noexcept
    {
        return values == o.values && valid == o.valid && activeIsB == o.activeIsB;
    }
};

// Editor choices that outlive the editor and travel with the project.
struct EditorSettings
{
    int width = 0; // 0 = the default width
    int snap = 0;
    int patternSnap = 0;
    int scopeMs = 2000;
    bool showReference = false;
    int waveform = 0;
    int kickWaveform = 0;

    bool operator==(const EditorSettings& o) const noexcept
    {
        return width == o.width && snap == o.snap && patternSnap == o.patternSnap && scopeMs == o.scopeMs
               && showReference == o.showReference && waveform == o.waveform && kickWaveform == o.kickWaveform;
    }
    bool operator!=(const EditorSettings& o) const noexcept { return !(*this == o); }
};

} // namespace quill
