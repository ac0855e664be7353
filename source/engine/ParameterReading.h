#pragma once

#include "engine/EngineMath.h"
#include "engine/ParameterDeclarations.h"

#include <cmath>

namespace quill
{

// How the engine interprets the raw parameter values it reads once per block.

// Switches and two-way choices: on from half-way.
inline bool isSwitchOn(float raw) noexcept
{
    return raw >= 0.5f;
}

// A choice index: rounded to nearest with ties to even, clamped to the choice count. A non-finite value,
// which a host can send through automation, falls back to the parameter's default index.
inline int readChoiceIndex(float raw, int numChoices, int fallbackIndex) noexcept
{
    if (!std::isfinite(raw))
        return fallbackIndex;
    return static_cast<int>(nearestInteger(clampValue(raw, 0.0f, static_cast<float>(numChoices - 1))));
}

// The index of the choice parameter at a place of the preset order, its default when the value is not finite.
inline int readChoiceAt(int place, float raw) noexcept
{
    const auto& row = declarationAt(place);
    return readChoiceIndex(raw, row.numChoices(), static_cast<int>(row.defaultValue));
}

inline int readDivisionIndex(float raw) noexcept
{
    return readChoiceAt(presetPlace::division, raw);
}
inline int readShapeIndex(float raw) noexcept
{
    return readChoiceAt(presetPlace::shape, raw);
}

} // namespace quill
