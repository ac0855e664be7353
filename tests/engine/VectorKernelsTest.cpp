// The engine's array passes against the scalar definitions they replace: the cuts bit for bit (the editor
// draws with cutAt, so the curve on screen stays the curve that is heard), the gain laws within a few units
// in the last place, and the audio pass sample for sample.

#include "EngineScenarios.h"

#include "engine/DuckCurve.h"
#include "engine/GainComputer.h"
#include "engine/MultipointPattern.h"
#include "engine/VectorKernels.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace quill
{
namespace
{

// Runs the checks once for every instruction set the kernels are compiled for and this processor has.
template <typename Check> void forEachTarget(Check check)
{
    // Each pass narrows the dispatch to a single target, so the kernels called inside check() run
    // that version and the trace names it in a failure.
    for (const int64_t target : hwy::SupportedAndGeneratedTargets())
    {
        SCOPED_TRACE(hwy::TargetName(target));
        hwy::SetSupportedTargetsForTest(target);
        check();
    }
    // Zero lifts the restriction and returns to normal detection, so later tests are not stuck on
    // the last target. A failed ASSERT inside the lambda returns from the lambda alone, so this
    // line is still reached.
    hwy::SetSupportedTargetsForTest(0);
}

// Thirteen curves: four presets, five custom shapes, three patterns read or built in order, and
// one pattern with deliberately bad points. The tests that sweep curves run all of them on each
// target.
std::vector<DuckCurve> curvesUnderTest()
{
    std::vector<DuckCurve> curves;
    for (int shape = 0; shape < 4; ++shape)
        curves.push_back(makePresetCurve(shape));
    // This curve and the next differ in the last flag alone, so both of its branches are compared
    // on otherwise equal settings. The ones after them push the numbers to the ends, such as 0,
    // 100 and 95.
    curves.push_back(makeCustomCurve(7.0f, 72.0f, true, 30.0f, 80.0f, false));
    curves.push_back(makeCustomCurve(7.0f, 72.0f, true, 30.0f, 80.0f, true));
    curves.push_back(makeCustomCurve(0.0f, 100.0f, true, 95.0f, 0.0f, true));
    curves.push_back(makeCustomCurve(20.0f, 55.0f, true, 70.0f, 100.0f, false));
    curves.push_back(makeCustomCurve(50.0f, 10.0f, false, 50.0f, 50.0f, true));

    DuckCurve patterned;
    patterned.pattern = readPattern(test::twelvePointPattern());
    curves.push_back(patterned);
    patterned.pattern = MultipointPattern{};
    patterned.pattern.enabled = true; // the default four dips
    curves.push_back(patterned);
    // Still enabled from the step above; push_back copied the earlier curves, so changing this one
    // leaves them alone. The two points make one straight ramp over the whole cycle, from a cut of
    // 1 at phase 0 to 0 at phase 1.
    patterned.pattern.count = 2;
    patterned.pattern.points[0] = {0.0f, 1.0f, segmentLinear};
    patterned.pattern.points[1] = {1.0f, 0.0f, segmentLinear};
    curves.push_back(patterned);

    DuckCurve unordered; // straight from an editor, never normalised
    unordered.pattern.enabled = true;
    // The count claims 15 points while twelve are written below. Those are out of order (0.1
    // before 0.05), share a phase (0.5 twice), leave the cycle (1.5 and -0.2) or are NaN, and the
    // segment numbers 7 and -1 lie outside the 0 to 2 used by the rest. Scalar and vector code
    // must still agree on them.
    unordered.pattern.count = 15;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float phases[12] = {0.1f, 0.05f, nan, 0.5f, 0.5f, 1.5f, -0.2f, 0.7f, 0.9f, 0.95f, 0.97f, 0.99f};
    const float cuts[12] = {2.0f, -1.0f, nan, 0.5f, 1.0f, 0.25f, 0.0f, 0.75f, nan, 1.0f, 0.1f, 0.6f};
    const int segments[12] = {0, 1, 2, 7, -1, 2, 1, 0, 2, 1, 2, 1};
    for (size_t k = 0; k < 12; ++k)
        unordered.pattern.points[k] = {phases[k], cuts[k], segments[k]};
    curves.push_back(unordered);
    return curves;
}

// Dense sweeps, every point time and its neighbours, the curve's landmarks, outside the cycle, non-finite.
std::vector<double> phasesFor(const DuckCurve& curve)
{
    std::vector<double> phases;
    // Steps of 0.00005 from -0.0025 to 1.0025, so 50 phases fall before the cycle and 50 after it.
    for (int i = -50; i <= 20050; ++i)
        phases.push_back(static_cast<double>(i) / 20000.0);
    for (const PatternPoint& point : curve.pattern.points)
    {
        // The float phase widens to double without rounding, and the neighbours are then taken in
        // double. They lie one double step away, much closer than the next float, so a comparison
        // that uses < in one version and <= in the other shows up here. A NaN phase simply yields
        // three NaNs.
        const double p = static_cast<double>(point.phase);
        phases.insert(phases.end(), {p, std::nextafter(p, 2.0), std::nextafter(p, -1.0)});
    }
    phases.insert(phases.end(),
                  {0.0, -0.0, 1.0, std::nextafter(1.0, 0.0), std::numeric_limits<double>::denorm_min(),
                   curve.hold, curve.returnPhase, curve.nodePhase, std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()});
    return phases;
}

TEST(VectorKernels, CurveCutsAreThoseOfCutAt)
{
    forEachTarget(
        [&]
        {
            for (const DuckCurve& curve : curvesUnderTest())
            {
                const std::vector<double> phases = phasesFor(curve);
                CurveEvaluator evaluator(curve);
                const VectorCurve lanes = evaluator.vectorCurve();
                // Filled piece by piece below, then compared as a whole, so a run that writes
                // outside its own part can also spoil a neighbour's results.
                std::vector<float> cuts(phases.size());
                // Odd lengths and offsets: the tails of the lanes are handled too.
                for (size_t start = 0; start < phases.size(); start += 97)
                {
                    // 97 is one more than a multiple of 4, 8, 16 and 32, so each run starts one
                    // lane further along than the last and ends in a partial vector. The minimum
                    // shortens the final run to what is left.
                    const int count = static_cast<int>(std::min<size_t>(97, phases.size() - start));
                    vector::curveCuts(lanes, phases.data() + start, count, cuts.data() + start);
                }
                // ASSERT_EQ allows no tolerance, and NaN never equals itself, so even a NaN or
                // infinite phase has to give the same ordinary number from both versions.
                for (size_t i = 0; i < phases.size(); ++i)
                    ASSERT_EQ(cuts[i], cutAt(curve, phases[i])) << "phase " << phases[i];
            }
        });
}

TEST(VectorKernels, SyncCutsFollowTheGrid)
{
    forEachTarget(
        [&]
        {
            struct Grid
            {
                double start, beatsPerSample, cycleLength;
            };
            // Start and step are in beats, the step being BPM / (rate * 60): 120 BPM at 48 kHz
            // gives about 0.0000417. The rows cover a start before zero, a large start where
            // doubles are coarser, a start just short of a cycle boundary with steps big enough to
            // cross several cycles, and a start that is infinite.
            const Grid grids[] = {{0.0, 120.0 / (48000.0 * 60.0), 1.0},
                                  {-0.37, 97.0 / (44100.0 * 60.0), 0.5},
                                  {12345.678, 174.0 / (192000.0 * 60.0), 3.0},
                                  {7.999, 0.01, 2.0},
                                  {std::numeric_limits<double>::infinity(), 0.001, 1.0}};
            for (const DuckCurve& curve : curvesUnderTest())
                for (const Grid& g : grids)
                {
                    CurveEvaluator evaluator(curve);
                    const VectorCurve lanes = evaluator.vectorCurve();
                    // Neither number is a multiple of a vector width: the run begins at sample 333
                    // of the grid, not at its origin, and 1023 leaves a partial vector at the end.
                    constexpr int first = 333;
                    constexpr int count = 1023;
                    std::vector<float> cuts(count);
                    vector::syncCuts(lanes, g.start, g.beatsPerSample, g.cycleLength, first, count,
                                     cuts.data());
                    for (int j = 0; j < count; ++j)
                    {
                        // The position is worked out afresh from the sample index, not summed step
                        // by step, so no error builds up and a run may begin anywhere. In the
                        // fourth grid, sample 333 sits at 3.33 + 7.999 = 11.329 beats; divided by
                        // a cycle of 2 that is 5.6645, so the curve is read at phase 0.6645. A
                        // position that is not finite must give no cut.
                        const double position = static_cast<double>(first + j) * g.beatsPerSample + g.start;
                        const float expected = std::isfinite(position)
                                                   ? cutAt(curve, fractionalPart(position / g.cycleLength))
                                                   : 0.0f;
                        ASSERT_EQ(cuts[static_cast<size_t>(j)], expected) << j;
                    }
                }
        });
}

// Within a few units in the last place of the scalar laws (exp and pow of the C library).
TEST(VectorKernels, GainLawsMatchTheScalarOnes)
{
    forEachTarget(
        [&]
        {
            std::vector<float> cuts;
            // From -0.001 to 1.001 in steps of 0.0001, so the clamping at both ends is exercised
            // as well; NaN and infinity follow.
            for (int i = -10; i <= 10010; ++i)
                cuts.push_back(static_cast<float>(i) / 10000.0f);
            cuts.push_back(std::numeric_limits<float>::quiet_NaN());
            cuts.push_back(std::numeric_limits<float>::infinity());
            const int count = static_cast<int>(cuts.size());

            for (const float depth : {0.0f, 6.0f, 24.0f, 36.0f, 96.0f})
            {
                GainComputer gc;
                // Must come before both calls on gc: neither targetsFor nor targetFor is given a
                // depth, so they depend on what is cached here.
                gc.updateCaches(depth, -30.0f, 100.0f);
                std::vector<float> targets(cuts.size());
                gc.targetsFor(cuts.data(), count, targets.data());
                // The kick kernel takes a depth for each sample, unlike targetsFor. A constant
                // array lets both be checked with the same depth.
                std::vector<float> depths(cuts.size(), depth);
                std::vector<float> kick(cuts.size());
                vector::kickTargets(cuts.data(), depths.data(), count, kick.data());
                for (size_t i = 0; i < cuts.size(); ++i)
                {
                    // The tolerance is relative: 2.5e-7 of the expected gain, which is two to four
                    // float steps depending on where the value lies. It shrinks with the gain, so
                    // deep cuts are held to the same precision as shallow ones, and a NaN on
                    // either side fails.
                    const float scalar = gc.targetFor(cuts[i]);
                    EXPECT_NEAR(targets[i], scalar, 2.5e-7f * scalar)
                        << "cut " << cuts[i] << " depth " << depth;
                    // Written so that NaN fails the comparison and becomes 0, as negative cuts do,
                    // while infinity is held to 1.
                    const float c = cuts[i] > 0.0f ? std::min(cuts[i], 1.0f) : 0.0f;
                    // Decibels to gain: 0.05 is 1/20. A depth of 24 dB at a cut of 0.5 gives
                    // 10^(-0.6), about 0.251.
                    const float power = std::pow(10.0f, -depth * c * 0.05f);
                    EXPECT_NEAR(kick[i], power, 2.5e-7f * power) << "cut " << cuts[i] << " depth " << depth;
                }
            }
        });
}

TEST(VectorKernels, KeyLevelsIgnoreNonFiniteSamples)
{
    forEachTarget(
        [&]
        {
            const float inf = std::numeric_limits<float>::infinity();
            const float nan = std::numeric_limits<float>::quiet_NaN();
            // The level of a sample is the larger magnitude of the two channels, with NaN and
            // infinities counted as 0. The second pair, -0.7 and 0.1, gives 0.7; the third, NaN
            // and 0.3, gives 0.3; the fourth, infinity and NaN, gives 0. Tiny values such as 1e-30
            // have to come through unchanged. Eleven samples leave a tail after vectors of 4 or 8.
            const std::vector<float> left = {0.5f,  -0.7f,  nan,   inf,   -inf, 0.0f,
                                             -0.0f, 1e-30f, 0.25f, -2.0f, 3.0f};
            const std::vector<float> right = {-0.6f, 0.1f,    0.3f, nan,  0.2f, -inf,
                                              0.0f,  -1e-20f, nan,  1.0f, -4.0f};
            const std::vector<float> both = {0.6f, 0.7f,   0.3f,  0.0f, 0.2f, 0.0f,
                                             0.0f, 1e-20f, 0.25f, 2.0f, 4.0f};
            const std::vector<float> leftOnly = {0.5f, 0.7f,   0.0f,  0.0f, 0.0f, 0.0f,
                                                 0.0f, 1e-30f, 0.25f, 2.0f, 3.0f};
            const int n = static_cast<int>(left.size());
            std::vector<float> levels(left.size());
            vector::keyLevels(left.data(), right.data(), n, levels.data());
            EXPECT_EQ(levels, both);
            // A missing right channel leaves the left one alone to set the level. With both
            // missing, zeros must be written, since levels still holds the results of the call
            // before.
            vector::keyLevels(left.data(), nullptr, n, levels.data());
            EXPECT_EQ(levels, leftOnly);
            vector::keyLevels(nullptr, nullptr, n, levels.data());
            EXPECT_EQ(levels, std::vector<float>(left.size(), 0.0f));
        });
}

// Runs of every length around the vector widths, at offsets that leave them unaligned, with signed zeros, one
// pair missing an array and another missing both, and runs with one value that is not finite.
TEST(VectorKernels, RangesOfRunsAreThoseOfTheirValuesWhateverTheirOrder)
{
    forEachTarget(
        [&]
        {
            std::vector<float> data[6];
            unsigned noise = 99u;
            for (int a = 0; a < 6; ++a)
                for (int i = 0; i < 64; ++i)
                {
                    noise = noise * 1664525u + 1013904223u;
                    // The top 24 bits, shifted to run from -2^23 to 2^23 - 1 and divided by 2^23,
                    // give values from -1 up to just below 1. They fit a float exactly: 12582912
                    // becomes 0.5.
                    const float x = static_cast<float>(static_cast<int>(noise >> 8) - (1 << 23)) / 8388608.0f;
                    data[a].push_back(i % 7 == 3 ? -0.0f : (i % 11 == 5 ? 0.0f : x));
                }
            const float inf = std::numeric_limits<float>::infinity();
            const float nan = std::numeric_limits<float>::quiet_NaN();
            for (const int offset : {0, 1, 3})
                for (int count = 1; count <= 40; ++count)
                    for (const float bad : {0.0f, nan, inf, -inf})
                    {
                        std::vector<float> copy[6] = {data[0], data[1], data[2], data[3], data[4], data[5]};
                        // 0 stands for a run with nothing planted; NaN differs from 0, so it is
                        // planted too. The index offset + count / 2 stays inside the run even for
                        // a count of 1. Counts divisible by 3 put it in the second pair, others in
                        // the right array of the first: offset 1 and count 6 write copy[2][4].
                        if (bad != 0.0f)
                            copy[count % 3 == 0 ? 2 : 1][static_cast<size_t>(offset + count / 2)] = bad;
                        // The second pair has no right array, the third none at all.
                        const vector::RangeArrays arrays = {copy[0].data(), copy[1].data(), copy[2].data(),
                                                            nullptr,        nullptr,        nullptr};
                        vector::RunRange ranges[3], sums[3];
                        const bool finite = vector::finiteRanges(arrays, offset, count, ranges);
                        const bool finiteWithSums = vector::finiteRangesSum(arrays, offset, count, sums);
                        SCOPED_TRACE(::testing::Message()
                                     << "offset " << offset << ", count " << count << ", bad " << bad);
                        EXPECT_EQ(finite, bad == 0.0f);
                        EXPECT_EQ(finiteWithSums, bad == 0.0f);
                        // Once a value is not finite, only the returned false is checked; the
                        // ranges are left out of the comparison.
                        if (bad != 0.0f)
                            continue;
                        for (int k = 0; k < 3; ++k)
                        {
                            // These starting values are also the expected answer for the pair
                            // without arrays: a minimum of infinity, a maximum of minus infinity
                            // and a sum of 0.
                            float smallest = inf, largest = -inf;
                            double sum = 0.0;
                            for (const float* values : {arrays[2 * k], arrays[2 * k + 1]})
                                if (values != nullptr)
                                    for (int i = offset; i < offset + count; ++i)
                                    {
                                        // Adding +0 turns -0 into +0. Without it, the zero that
                                        // std::min keeps would depend on which came first, and
                                        // vector lanes visit the values in another order.
                                        const float v = values[i] + 0.0f;
                                        smallest = std::min(smallest, v);
                                        largest = std::max(largest, v);
                                        sum += v;
                                    }
                            for (const vector::RunRange& r : {ranges[k], sums[k]})
                            {
                                // Compared as bytes because == takes -0 and +0 for the same value,
                                // which would hide a result that depends on order.
                                EXPECT_EQ(std::memcmp(&r.minimum, &smallest, sizeof smallest), 0) << k;
                                EXPECT_EQ(std::memcmp(&r.maximum, &largest, sizeof largest), 0) << k;
                            }
                            // The order of the additions is left open, hence a tolerance, but a
                            // float total has steps of about 2.4e-7 once it passes 2, far coarser
                            // than 1e-12, so the kernel has to add in double.
                            EXPECT_NEAR(sums[k].sum, sum, 1e-12) << k;
                        }
                    }
        });
}

TEST(VectorKernels, ApplyGainsLeavesUnityUntouchedAndMeasuresThePeaks)
{
    forEachTarget(
        [&]
        {
            // 37 leaves a remainder after vectors of 4, 8, 16 or 32, so the tail is covered at
            // each of those widths.
            constexpr int n = 37;
            std::vector<float> left(n), right(n), gains(n);
            for (int i = 0; i < n; ++i)
            {
                left[static_cast<size_t>(i)] = 0.01f * static_cast<float>(i) - 0.2f;
                right[static_cast<size_t>(i)] = -0.02f * static_cast<float>(i);
                // Every third gain is exactly 1, which mixes untouched and scaled samples within
                // one vector. The others rise from 0.51 at index 1, which is the smallest gain the
                // meters must report.
                gains[static_cast<size_t>(i)] = i % 3 == 0 ? 1.0f : 0.5f + 0.01f * static_cast<float>(i);
            }
            // Multiplying a signaling NaN, even by 1, turns it into a quiet one and changes its
            // bits, so the byte comparison below can tell skipping from multiplying by one.
            left[5] = std::numeric_limits<float>::signaling_NaN(); // at unity: stays exactly as it was
            gains[5] = 1.0f;
            right[7] = std::numeric_limits<float>::quiet_NaN(); // never a peak
            // applyGains works in place, so the inputs are kept both to restore the buffers for
            // the mono pass and to work out the expected output.
            const std::vector<float> inLeft = left;
            const std::vector<float> inRight = right;

            for (const bool stereo : {true, false})
            {
                left = inLeft;
                right = inRight;
                vector::GainApplication meters;
                std::vector<float> copies[4] = {std::vector<float>(n), std::vector<float>(n),
                                                std::vector<float>(n), std::vector<float>(n)};
                vector::applyGains(left.data(), stereo ? right.data() : nullptr, gains.data(), n, meters,
                                   copies[0].data(), copies[1].data(), copies[2].data(), copies[3].data());
                float inputPeak = 0.0f, outputPeak = 0.0f;
                for (size_t i = 0; i < static_cast<size_t>(n); ++i)
                {
                    const float g = gains[i];
                    // In mono the left sample stands in for the right. It repeats the same
                    // magnitudes, so the expected peaks do not change.
                    const float r = stereo ? inRight[i] : inLeft[i];
                    const float outL = g != 1.0f ? inLeft[i] * g : inLeft[i];
                    const float outR = g != 1.0f ? r * g : r;
                    // Bytes, not ==, because the NaN at index 5 would never compare equal to
                    // itself.
                    EXPECT_EQ(std::memcmp(&left[i], &outL, sizeof outL), 0) << i;
                    // The NaN on the right sits at a gain other than 1, so it is really multiplied
                    // and its exact bits are not prescribed. In mono the kernel never receives the
                    // right buffer.
                    if (stereo && !std::isnan(outR))
                    {
                        EXPECT_EQ(right[i], outR) << i;
                    }
                    EXPECT_EQ(std::memcmp(&copies[0][i], &inLeft[i], sizeof outL), 0) << i;
                    EXPECT_EQ(std::memcmp(&copies[2][i], &outL, sizeof outL), 0) << i;
                    // A comparison with NaN is false, so NaN never becomes the peak. In stereo the
                    // input peak is 0.72, from the right at index 36; in mono it is 0.2, from the
                    // left at index 0.
                    for (const float x : {inLeft[i], r})
                        if (std::abs(x) > inputPeak)
                            inputPeak = std::abs(x);
                    for (const float x : {outL, outR})
                        if (std::abs(x) > outputPeak)
                            outputPeak = std::abs(x);
                }
                EXPECT_EQ(meters.inputPeak, inputPeak);
                EXPECT_EQ(meters.outputPeak, outputPeak);
                EXPECT_EQ(meters.minGain, *std::min_element(gains.begin(), gains.end()));
            }
        });
}

} // namespace
} // namespace quill
