#pragma once

#include "engine/EngineMath.h"

#include <array>
#include <cmath>

namespace quill
{

struct RawParameters;

enum PatternSegment : int
{
    segmentStep = 0,
    segmentLinear = 1,
    segmentSmooth = 2
};

// One point of the pattern; the segment kind shapes the way from this point to the next one.
struct PatternPoint
{
    float phase = 0.0f; // 0..1 of the cycle
    float cut = 0.0f;   // 0..1 of the Depth
    int segment = segmentLinear;
};

constexpr int maxPatternPoints = 12;
constexpr int minPatternPoints = 2;

// Up to twelve points that replace the single dip of a curve when enabled. Only the first count points are
// used; the others are carried along so that raising the count brings back what was there.
struct MultipointPattern
{
    bool enabled = false;
    int count = 10;
    std::array<PatternPoint, maxPatternPoints> points{{
        {0.0f, 0.0f, segmentStep},
        {0.02f, 1.0f, segmentSmooth},
        {0.23f, 0.0f, segmentStep},
        {0.27f, 1.0f, segmentSmooth},
        {0.48f, 0.0f, segmentStep},
        {0.52f, 1.0f, segmentSmooth},
        {0.73f, 0.0f, segmentStep},
        {0.77f, 1.0f, segmentSmooth},
        {0.98f, 0.0f, segmentLinear},
        {1.0f, 0.0f, segmentLinear},
        {1.0f, 0.0f, segmentLinear},
        {1.0f, 0.0f, segmentLinear},
    }};
};

// The smallest distance between neighbouring points, as a fraction of the cycle.
constexpr double minPatternPointSpacing = 0.001;

// Builds the pattern from the raw parameter values (patternEnabled, patternCount and the 36 point values in
// layout order), quantised to the parameter steps and normalised. A disabled pattern is the default one.
MultipointPattern readPattern(float patternEnabled, float patternCount,
                              const std::array<float, 3 * maxPatternPoints>& pointValues) noexcept;
MultipointPattern readPattern(const RawParameters& parameters) noexcept;

// Enforces: 2..12 points, the first at 0 and the last at 1, the points in between in order and at least
// minPatternPointSpacing apart, cuts in [0, 1] and known segment kinds.
MultipointPattern normalisePattern(const MultipointPattern& pattern) noexcept;

// The cut at a cycle phase; 0 for a disabled pattern or a non-finite phase.
float patternCutAt(const MultipointPattern& pattern, double phase) noexcept;

// The pattern evaluator behind patternCutAt, for callers that read one pattern at many phases: the point
// values are read (clamped, non-finite ones replaced) once in prepare() instead of at every phase, and the
// segment found last is remembered, so a phase that moves forward costs a comparison or two instead of a
// search from the first point. A phase that jumps back, or a pattern whose points are out of order, searches
// from the start again. The results are those of patternCutAt for every pattern and phase, bit for bit.
class PatternEvaluator
{
public:
    PatternEvaluator() noexcept = default; // a disabled pattern
    explicit PatternEvaluator(const MultipointPattern& pattern) noexcept { prepare(pattern); }

    void prepare(const MultipointPattern& pattern) noexcept;

    bool isEnabled() const noexcept { return enabled; }

    // Not const: it remembers the segment it found.
    float cutAt(double phase) noexcept;

private:
    friend class CurveEvaluator; // reads the prepared points into a VectorCurve

    // The first point index i in 1..count-1 whose phase is not below the given one, or count.
    int findSegmentEnd(double phase) noexcept;

    bool enabled = false;
    bool ordered = false; // the phases of points 1..count-1 never decrease, so a remembered segment is valid
    int count = minPatternPoints;
    int segmentHint = 1;
    std::array<double, maxPatternPoints> phases{};
    std::array<double, maxPatternPoints> cuts{};
    std::array<int, maxPatternPoints> segments{};
};

inline int PatternEvaluator::findSegmentEnd(double phase) noexcept
{
    int i = 1;
    if (ordered)
    {
        // Every point before the remembered end lies below the phase as long as the one just before it does.
        i = segmentHint;
        if (i > 1 && !(phases[static_cast<size_t>(i - 1)] < phase))
            i = 1;
    }
    while (i < count && phases[static_cast<size_t>(i)] < phase)
        ++i;
    segmentHint = i;
    return i;
}

inline float PatternEvaluator::cutAt(double phase) noexcept
{
    if (!enabled || !std::isfinite(phase))
        return 0.0f;

    if (phase <= 0.0)
        return static_cast<float>(cuts[0]);
    if (phase >= 1.0)
        return static_cast<float>(cuts[static_cast<size_t>(count - 1)]);

    const int i = findSegmentEnd(phase);
    if (i == count)
        return static_cast<float>(cuts[static_cast<size_t>(count - 1)]);

    const double end = phases[static_cast<size_t>(i)];
    const double start = phases[static_cast<size_t>(i - 1)];
    if (phase == end || !(end > start))
        return static_cast<float>(
            cuts[static_cast<size_t>(i)]); // a step's jump belongs to the next point's time

    const double t = clampValue((phase - start) / (end - start), 0.0, 1.0);
    double shape = t;
    switch (segments[static_cast<size_t>(i - 1)])
    {
    case segmentStep:
        shape = 0.0;
        break;
    case segmentSmooth:
        shape = smoothstep(t);
        break;
    default:
        break;
    }
    return static_cast<float>(
        clampValue(lerp(cuts[static_cast<size_t>(i - 1)], cuts[static_cast<size_t>(i)], shape), 0.0, 1.0));
}

} // namespace quill
