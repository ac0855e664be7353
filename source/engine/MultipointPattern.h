#pragma once

#include <array>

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

} // namespace quill
