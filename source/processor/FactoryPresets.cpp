#include "processor/FactoryPresets.h"

#include <cmath>

namespace quill
{
namespace
{

// Every preset carries the same four-dip pattern, switched off, ready for the multi-point editor.
#define PLINTH_FACTORY_PATTERN \
    0.0f, 0.0f, 0.0f, \
    2.0f, 100.0f, 2.0f, \
    23.0f, 0.0f, 0.0f, \
    27.0f, 100.0f, 2.0f, \
    48.0f, 0.0f, 0.0f, \
    52.0f, 100.0f, 2.0f, \
    73.0f, 0.0f, 0.0f, \
    77.0f, 100.0f, 2.0f, \
    98.0f, 0.0f, 1.0f, \
    100.0f, 0.0f, 1.0f, \
    100.0f, 0.0f, 1.0f, \
    100.0f, 0.0f, 1.0f

// Columns: mode, division, shape, depth, recovery, threshold, customShape, syncHold, syncReturn,
// syncOffset, syncNodeEnabled, syncNodePosition, syncNodeDepth, syncInvert, kickBehavior,
// patternEnabled, patternCount, then the pattern.
const std::array<FactoryPreset, numFactoryPresets> presets {{
    {"sync-gentle-quarter-v1",
     "Gentle Quarter",
     "Light quarter-note breathing; no external key needed.",
     {0.0f, 1.0f, 1.0f, 6.0f, 100.0f, -30.0f, 1.0f, 3.0f, 62.0f, 0.0f, 0.0f, 50.0f, 50.0f, 0.0f, 0.0f, 0.0f, 10.0f,
      PLINTH_FACTORY_PATTERN}},
    {"sync-tight-eighth-v1",
     "Tight Eighth",
     "Short eighth-note dips with space between hits.",
     {0.0f, 0.0f, 0.0f, 12.0f, 100.0f, -30.0f, 1.0f, 3.0f, 36.0f, 0.0f, 0.0f, 50.0f, 50.0f, 0.0f, 0.0f, 0.0f, 10.0f,
      PLINTH_FACTORY_PATTERN}},
    {"sync-deep-quarter-v1",
     "Deep Quarter",
     "Deep quarter-note pump; reduce Depth for a subtler mix.",
     {0.0f, 1.0f, 1.0f, 24.0f, 100.0f, -30.0f, 1.0f, 8.0f, 78.0f, 0.0f, 0.0f, 50.0f, 50.0f, 0.0f, 0.0f, 0.0f, 10.0f,
      PLINTH_FACTORY_PATTERN}},
    {"sync-long-half-v1",
     "Long Half",
     "Slow half-note recovery for sustained material.",
     {0.0f, 2.0f, 2.0f, 12.0f, 100.0f, -30.0f, 1.0f, 12.0f, 94.0f, 0.0f, 0.0f, 50.0f, 50.0f, 0.0f, 0.0f, 0.0f, 10.0f,
      PLINTH_FACTORY_PATTERN}},
    {"sync-early-return-v1",
     "Early Return",
     "Quarter-note duck with a quick first lift and softer final return.",
     {0.0f, 1.0f, 1.0f, 18.0f, 100.0f, -30.0f, 1.0f, 5.0f, 80.0f, 0.0f, 1.0f, 30.0f, 20.0f, 0.0f, 0.0f, 0.0f, 10.0f,
      PLINTH_FACTORY_PATTERN}},
    {"sync-late-return-v1",
     "Late Return",
     "Hold the cut longer, then lift near the end of each quarter.",
     {0.0f, 1.0f, 1.0f, 18.0f, 100.0f, -30.0f, 1.0f, 8.0f, 92.0f, 0.0f, 1.0f, 70.0f, 85.0f, 0.0f, 0.0f, 0.0f, 10.0f,
      PLINTH_FACTORY_PATTERN}},
    {"kick-follow-gentle-v1",
     "Kick Follow Gentle",
     "Follow an external kick with 6 dB maximum cut. Set Threshold for your key level.",
     {1.0f, 1.0f, 1.0f, 6.0f, 100.0f, -30.0f, 0.0f, 7.0f, 72.0f, 0.0f, 0.0f, 50.0f, 50.0f, 0.0f, 0.0f, 0.0f, 10.0f,
      PLINTH_FACTORY_PATTERN}},
    {"kick-follow-fast-v1",
     "Kick Follow Fast",
     "Short 55 ms recovery after the external key releases. Calibrate Threshold.",
     {1.0f, 1.0f, 0.0f, 12.0f, 55.0f, -30.0f, 0.0f, 7.0f, 72.0f, 0.0f, 0.0f, 50.0f, 50.0f, 0.0f, 0.0f, 0.0f, 10.0f,
      PLINTH_FACTORY_PATTERN}},
    {"kick-curve-tight-v1",
     "Kick Curve Tight",
     "Each external kick triggers a short quarter-note shape. Requires key routing.",
     {1.0f, 1.0f, 0.0f, 18.0f, 100.0f, -30.0f, 1.0f, 3.0f, 40.0f, 0.0f, 0.0f, 50.0f, 50.0f, 0.0f, 1.0f, 0.0f, 10.0f,
      PLINTH_FACTORY_PATTERN}},
    {"kick-curve-long-v1",
     "Kick Curve Long",
     "Each external kick triggers a long quarter-note shape. Edits apply to the next hit.",
     {1.0f, 1.0f, 2.0f, 18.0f, 100.0f, -30.0f, 1.0f, 12.0f, 92.0f, 0.0f, 0.0f, 50.0f, 50.0f, 0.0f, 1.0f, 0.0f, 10.0f,
      PLINTH_FACTORY_PATTERN}},
}};

#undef PLINTH_FACTORY_PATTERN

} // namespace

const std::array<FactoryPreset, numFactoryPresets>& getFactoryPresets() noexcept
{
    return presets;
}

int findMatchingPreset(const std::function<float(int)>& current, const std::function<float(int, float)>& normalise)
{
    for (int p = 0; p < numFactoryPresets; ++p)
    {
        bool matches = true;
        for (int i = 0; i < numParameters && matches; ++i)
        {
            const float difference = std::abs(current(i) - normalise(i, presets[(size_t) p].values[(size_t) i]));
            matches = difference <= 0.00001f;
        }
        if (matches)
            return p;
    }
    return -1;
}

} // namespace quill
