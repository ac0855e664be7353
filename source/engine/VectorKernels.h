#pragma once

#include <array>

namespace quill
{

class CurveEvaluator;

// A curve prepared for evaluation many samples at a time: the values CurveEvaluator works out once per
// curve, in plain arrays. The cuts are those of cutAt, bit for bit, on processors with fused multiply-adds;
// elsewhere the curves whose lerp needs one (a node, a pattern) are read through the scalar evaluator.
struct VectorCurve
{
    enum Kind : int
    {
        plain = 0,
        node = 1,
        pattern = 2,
    };

    // One cubic Hermite piece, its end values and slopes already inverted if need be.
    struct Piece
    {
        double start = 0.0;
        double length = 1.0;
        double y0 = 0.0;
        double y1 = 0.0;
        double m0 = 0.0;
        double m1 = 0.0;
    };

    int kind = plain;
    bool invert = false;
    double attack = 0.0;
    double hold = 0.0;
    double returnLength = 1.0;
    double nodePhase = 0.0;
    Piece beforeNode;
    Piece afterNode;

    bool patternEnabled = false;
    bool patternOrdered = false; // points 1.. never go back: the segment is a count of the points passed
    int patternCount = 2;
    std::array<double, 12> patternPhases{};
    std::array<double, 12> patternCuts{};
    std::array<double, 12> patternSegments{}; // the segment kinds as numbers, for the lanes

    CurveEvaluator* scalar = nullptr; // the same curve, for what the lanes do not take
};

namespace vector
{

// Picks the instruction set for every kernel now rather than at the first call, which would otherwise come
// on the audio thread. Call from prepare.
void chooseInstructionSet() noexcept;

// The Sync cut of samples first .. first + count - 1 of a block: the curve at the fractional part of
// ((first + j) x beatsPerSample + startPosition) / cycleLength, 0 where the position is not finite.
void syncCuts(const VectorCurve& curve, double startPosition, double beatsPerSample, double cycleLength,
              int first, int count, float* cuts) noexcept;

// The curve at each phase (a NaN phase gives 0, as cutAt does).
void curveCuts(const VectorCurve& curve, const double* phases, int count, float* cuts) noexcept;

// The Follow and Sync gain law: 1 where the cut is not above 0, fullDepthGain where it is 1 or more, else
// exp(-depth x cut x ln(10) / 20) computed in single precision as the scalar law does.
void decibelTargets(const float* cuts, int count, float depth, float fullDepthGain, float* targets) noexcept;

// The Kick Curve gain law: 10 ^ (-depth x cut x 0.05) with the cut limited to [0, 1] (a NaN cut to 0).
void kickTargets(const float* cuts, const float* depths, int count, float* targets) noexcept;

// The key level of each sample: the larger absolute value of the two channels, a non-finite sample
// counting as 0. right may be null; left may be null (no key: every level is 0).
void keyLevels(const float* left, const float* right, int count, float* levels) noexcept;

// What the applied gains do to the audio and the meters of a chunk.
struct GainApplication
{
    float inputPeak = 0.0f;  // running, before the gain; NaN samples are passed over
    float outputPeak = 0.0f; // running, after the gain
    float minGain = 1.0f;    // running
};

// Multiplies left (and right, when not null) by the gains in place, except where a gain is exactly 1, which
// leaves the samples untouched. The input and output copies are written when not null (for a mono program
// the right copies repeat the left channel).
void applyGains(float* left, float* right, const float* gains, int count, GainApplication& meters, float* inL,
                float* inR, float* outL, float* outR) noexcept;

// The largest value of an array of envelopes (never negative) and a running maximum.
float maxValue(const float* values, int count, float runningMax) noexcept;

// The smallest value of an array and a running minimum, as std::min keeps it: a NaN never replaces it.
float minValue(const float* values, int count, float runningMin) noexcept;

// Whether every value of an array is finite, and minValue() of the same values into minimum.
bool finiteMinimum(const float* values, int count, float& minimum) noexcept;

// The smallest and largest of a run of level samples, and their sum in double precision.
struct RunRange
{
    float minimum = 0.0f;
    float maximum = 0.0f;
    double sum = 0.0;
};

// The ranges of three pairs of level arrays over samples offset .. offset + count - 1: range k of arrays 2k
// and 2k + 1, either of which may be null (a pair of nulls gives an empty range: +inf, -inf, 0). Each value
// is taken with -0 as +0, so that neither extreme depends on the order the values come in; finiteRangesSum
// adds their sums. Returns false, leaving the ranges unspecified, when one of the values is not finite.
using RangeArrays = const float* [6];
bool finiteRanges(const RangeArrays& arrays, int offset, int count, RunRange (&ranges)[3]) noexcept;
bool finiteRangesSum(const RangeArrays& arrays, int offset, int count, RunRange (&ranges)[3]) noexcept;

} // namespace vector

} // namespace quill
