#pragma once

#include "engine/DuckCurve.h"

namespace quill::sync
{

// What the Sync envelope view draws from.
struct SyncEnvelopeInputs
{
    DuckCurve curve;
    float depthDb = 24.0f;
    double offsetFraction = 0.0; // of the cycle, -0.5..0.5
    int divisionIndex = 1;
    int numerator = 4, denominator = 4;
    int snapSteps = 0;

    bool sameCurveAs(const SyncEnvelopeInputs& o) const noexcept;
};

} // namespace quill::sync
