#pragma once

#include "processor/ParameterIds.h"

#include <array>
#include <functional>

namespace quill
{

// A complete factory starting point: real-world values of all 53 parameters in preset (layout) order.
struct FactoryPreset
{
    const char* id;
    const char* name;
    const char* description;
    std::array<float, numParameters> values;
};

inline constexpr int numFactoryPresets = 10;

const std::array<FactoryPreset, numFactoryPresets>& getFactoryPresets() noexcept;

// The first preset whose every value, normalised by normalise(parameterIndex, realValue), lies within
// 0.00001 of the current normalised value current(parameterIndex); -1 when none matches. Indices are in
// preset order.
int findMatchingPreset(const std::function<float(int)>& current,
                       const std::function<float(int, float)>& normalise);

} // namespace quill
