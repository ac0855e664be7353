#include "engine/MultipointPattern.h"

#include "engine/EngineMath.h"
#include "engine/EngineTypes.h"

#include <cmath>

namespace quill
{

namespace
{

// Snaps a percentage to its parameter step, in single precision as the parameter itself stores it.
float quantisePercentToFraction(float percent, float step) noexcept
{
    if (!std::isfinite(percent))
        return percent; // normalisation replaces it
    const float clamped = clampValue(percent, 0.0f, 100.0f);
    return std::floor(clamped / step + 0.5f) * step * 0.01f;
}

float spreadPhase(int index, int count) noexcept
{
    return static_cast<float>(index) / static_cast<float>(count - 1);
}

} // namespace

MultipointPattern readPattern(float patternEnabled, float patternCount,
                              const std::array<float, 3 * maxPatternPoints>& pointValues) noexcept
{
    MultipointPattern pattern;
    if (!(patternEnabled >= 0.5f))
        return pattern;

    if (std::isfinite(patternCount))
        pattern.count = static_cast<int>(nearestInteger(clampValue(patternCount, 2.0f, 12.0f)));

    for (int k = 0; k < maxPatternPoints; ++k)
    {
        PatternPoint& point = pattern.points[static_cast<size_t>(k)];
        const float phase = pointValues[static_cast<size_t>(3 * k)];
        const float cut = pointValues[static_cast<size_t>(3 * k + 1)];
        const float segment = pointValues[static_cast<size_t>(3 * k + 2)];

        point.phase = quantisePercentToFraction(phase, 0.01f);
        point.cut = quantisePercentToFraction(cut, 0.1f);
        point.segment = std::isfinite(segment)
                            ? static_cast<int>(nearestInteger(clampValue(segment, 0.0f, 2.0f)))
                            : static_cast<int>(segmentLinear);
    }

    pattern.enabled = true;
    return normalisePattern(pattern);
}

MultipointPattern readPattern(const RawParameters& parameters) noexcept
{
    return readPattern(parameters.patternEnabled, parameters.patternCount, parameters.points);
}

MultipointPattern normalisePattern(const MultipointPattern& source) noexcept
{
    MultipointPattern pattern = source;
    const int count = clampValue(pattern.count, minPatternPoints, maxPatternPoints);
    pattern.count = count;

    for (int k = 0; k < maxPatternPoints; ++k)
    {
        PatternPoint& point = pattern.points[static_cast<size_t>(k)];
        if (!std::isfinite(point.phase))
            point.phase = k < count ? spreadPhase(k, count) : 1.0f;
        else
            point.phase = clampValue(point.phase, 0.0f, 1.0f);

        point.cut = std::isfinite(point.cut) ? clampValue(point.cut, 0.0f, 1.0f) : 0.0f;

        if (static_cast<unsigned>(point.segment) > static_cast<unsigned>(segmentSmooth))
            point.segment = segmentLinear;
    }

    // The latest time each point may take so that the points after it still fit at the minimum spacing.
    std::array<float, maxPatternPoints> limits{};
    limits[static_cast<size_t>(count - 1)] = 1.0f;
    for (int k = count - 2; k >= 0; --k)
        limits[static_cast<size_t>(k)] = largestFloatNotAbove(
            static_cast<double>(limits[static_cast<size_t>(k + 1)]) - minPatternPointSpacing);

    pattern.points[0].phase = 0.0f;
    for (int k = 1; k <= count - 2; ++k)
    {
        const float previous = pattern.points[static_cast<size_t>(k - 1)].phase;
        const float lower = smallestFloatNotBelow(static_cast<double>(previous) + minPatternPointSpacing);
        float& phase = pattern.points[static_cast<size_t>(k)].phase;
        const float limit = limits[static_cast<size_t>(k)];
        phase = phase > limit ? limit : (phase < lower ? lower : phase);
    }
    pattern.points[static_cast<size_t>(count - 1)].phase = 1.0f;
    return pattern;
}

float patternCutAt(const MultipointPattern& pattern, double phase) noexcept
{
    return PatternEvaluator(pattern).cutAt(phase);
}

void PatternEvaluator::prepare(const MultipointPattern& pattern) noexcept
{
    enabled = pattern.enabled;
    count = clampValue(pattern.count, minPatternPoints, maxPatternPoints);
    segmentHint = 1;

    // Read defensively: the pattern may come from the editor without normalisation.
    for (int k = 0; k < count; ++k)
    {
        const PatternPoint& point = pattern.points[static_cast<size_t>(k)];
        const float p = point.phase;
        phases[static_cast<size_t>(k)] =
            static_cast<double>(std::isfinite(p) ? clampValue(p, 0.0f, 1.0f) : spreadPhase(k, count));
        cuts[static_cast<size_t>(k)] =
            std::isfinite(point.cut) ? static_cast<double>(clampValue(point.cut, 0.0f, 1.0f)) : 0.0;
        segments[static_cast<size_t>(k)] = point.segment;
    }

    ordered = true;
    for (int k = 2; k < count; ++k)
        if (phases[static_cast<size_t>(k)] < phases[static_cast<size_t>(k - 1)])
            ordered = false;
}

} // namespace quill
