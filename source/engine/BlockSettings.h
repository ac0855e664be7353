#pragma once

#include "engine/DuckCurve.h"
#include "engine/ParameterDeclarations.h"

namespace quill
{

enum EngineMode : int
{
    modeSync = 0,
    modeKick = 1
};

// What one block's parameters say, built once per block and read by the gain computer at every sample.
struct BlockSettings
{
    int mode = modeSync;
    DuckCurve curve;          // with the block's pattern
    double cycleLength = 1.0; // quarter-note beats
    // Raw values; the gain computer applies its own clamps.
    float depth = parameterDefault(presetPlace::depth);
    float recovery = parameterDefault(presetPlace::recovery);
    float threshold = parameterDefault(presetPlace::threshold);
};

} // namespace quill
