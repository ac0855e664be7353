#pragma once

#include "engine/DuckCurve.h"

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
    float depth = 24.0f;      // raw values; the gain computer applies its own clamps
    float recovery = 100.0f;
    float threshold = -30.0f;
};

} // namespace quill
