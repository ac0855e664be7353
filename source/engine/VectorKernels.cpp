// The engine's array passes, compiled by Highway for each instruction set it knows (SSE4, AVX2, AVX-512 and
// a portable fallback) and chosen at run time for the processor the plug-in finds itself on. The build
// itself stays at the x86-64 baseline.

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/VectorKernels.cpp"
#include <hwy/foreach_target.h> // before highway.h: includes this file once per target

#include <hwy/highway.h>

#include <hwy/contrib/math/math-inl.h>

#include "engine/DuckCurve.h"
#include "engine/VectorKernels.h"

#include <algorithm>
#include <cmath>
#include <limits>

HWY_BEFORE_NAMESPACE();
namespace quill
{
namespace HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// The lerp of curves and patterns is a fused multiply-add; where the instruction set has none, the lanes
// would round twice, so those curves go through the scalar evaluator instead.
#if HWY_TARGET == HWY_AVX2 || HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
constexpr bool fusedMultiplyAdd = true;
#else
constexpr bool fusedMultiplyAdd = false;
#endif

using DD = hn::ScalableTag<double>;
using DF = hn::Rebind<float, DD>; // the same lanes in single precision
using DI = hn::Rebind<int64_t, DD>;
using VD = hn::Vec<DD>;
using VF = hn::Vec<DF>;
using MD = hn::Mask<DD>;

// A mask of double lanes as a mask of the same lanes in single precision.
HWY_INLINE hn::Mask<DF> SingleMask(MD m)
{
    const DD dd;
    const DF df;
    return hn::Gt(hn::DemoteTo(df, hn::IfThenElseZero(m, hn::Set(dd, 1.0))), hn::Zero(df));
}

// clampValue(x, 0, 1), which lets a NaN through.
HWY_INLINE VD Clamp01(VD x)
{
    const DD dd;
    const VD zero = hn::Zero(dd);
    const VD one = hn::Set(dd, 1.0);
    return hn::IfThenElse(hn::Lt(x, zero), zero, hn::IfThenElse(hn::Lt(one, x), one, x));
}

template <class D, class V> HWY_INLINE V Smoothstep(D d, V t)
{
    return hn::Mul(hn::Mul(t, t), hn::Sub(hn::Set(d, 3), hn::Mul(hn::Set(d, 2), t)));
}

// lerp(a, b, t) of EngineMath.h, lane by lane.
HWY_INLINE VD Lerp(VD a, VD b, VD t)
{
    const DD dd;
    const VD zero = hn::Zero(dd);
    const VD one = hn::Set(dd, 1.0);
    const MD oppositeEnds =
        hn::Or(hn::And(hn::Le(a, zero), hn::Ge(b, zero)), hn::And(hn::Ge(a, zero), hn::Le(b, zero)));
    const VD plainForm = hn::Add(hn::Mul(t, b), hn::Mul(hn::Sub(one, t), a));
    const VD x = hn::MulAdd(t, hn::Sub(b, a), a);
    const MD pastOne = hn::Gt(t, one);
    const MD rising = hn::Gt(b, a);
    const MD useMax = hn::Eq(hn::VecFromMask(dd, pastOne), hn::VecFromMask(dd, rising));
    const VD limited =
        hn::IfThenElse(useMax, hn::IfThenElse(hn::Lt(b, x), x, b), hn::IfThenElse(hn::Lt(x, b), x, b));
    return hn::IfThenElse(oppositeEnds, plainForm, hn::IfThenElse(hn::Eq(t, one), b, limited));
}

HWY_INLINE VD Hermite(const VectorCurve::Piece& piece, VD phase)
{
    const DD dd;
    const VD one = hn::Set(dd, 1.0);
    const VD length = hn::Set(dd, piece.length);
    // As for the plain return: lanes outside the piece need no division (a quotient of a number larger than
    // the divisor is at least 1 after rounding).
    const VD fromStart = hn::Sub(phase, hn::Set(dd, piece.start));
    const MD before = hn::Lt(fromStart, hn::Zero(dd));
    const MD past = hn::Gt(fromStart, length);
    const VD t = hn::AllTrue(dd, hn::Or(before, past)) ? hn::IfThenZeroElse(before, one)
                                                       : Clamp01(hn::Div(fromStart, length));
    const VD oneMinusT = hn::Sub(one, t);
    const VD bend =
        hn::Mul(hn::Mul(hn::Mul(length, t), oneMinusT),
                hn::Sub(hn::Mul(hn::Set(dd, piece.m0), oneMinusT), hn::Mul(hn::Set(dd, piece.m1), t)));
    return hn::Add(Lerp(hn::Set(dd, piece.y0), hn::Set(dd, piece.y1), Smoothstep(dd, t)), bend);
}

// The cut of a curve without pattern at finite phases.
HWY_INLINE VF CurveLanes(const VectorCurve& c, VD phase)
{
    const DD dd;
    const DF df;
    const VF oneF = hn::Set(df, 1.0f);

    VF rest;
    if (c.kind == VectorCurve::node)
    {
        // Each lane on its side of the node; a vector on one side only needs that piece.
        const MD after = hn::Ge(phase, hn::Set(dd, c.nodePhase));
        VD cut;
        if (hn::AllTrue(dd, after))
            cut = Hermite(c.afterNode, phase);
        else if (hn::AllFalse(dd, after))
            cut = Hermite(c.beforeNode, phase);
        else
            cut = hn::IfThenElse(after, Hermite(c.afterNode, phase), Hermite(c.beforeNode, phase));
        rest = hn::DemoteTo(df, cut);
    }
    else
    {
        // Lanes before the hold have t = 0 and lanes past the return t = 1 without the division (a quotient
        // of a number larger than the divisor is at least 1 after rounding); most vectors lie all in one.
        const VD fromHold = hn::Sub(phase, hn::Set(dd, c.hold));
        const VD returnLength = hn::Set(dd, c.returnLength);
        const MD before = hn::Lt(fromHold, hn::Zero(dd));
        const MD past = hn::Gt(fromHold, returnLength);
        VD t;
        if (hn::AllTrue(dd, hn::Or(before, past)))
            t = hn::IfThenZeroElse(before, hn::Set(dd, 1.0));
        else
            t = Clamp01(hn::Div(fromHold, returnLength));
        const VF s = Smoothstep(df, hn::DemoteTo(df, t));
        rest = c.invert ? s : hn::Sub(oneF, s);
    }

    // The attack covers a sliver of the cycle: only the vectors that reach into it pay for it.
    const MD inAttack = hn::Lt(phase, hn::Set(dd, c.attack));
    if (hn::AllFalse(dd, inAttack))
        return rest;
    const VF attackS = Smoothstep(df, hn::DemoteTo(df, Clamp01(hn::Div(phase, hn::Set(dd, c.attack)))));
    const VF attackCut = c.invert ? hn::Sub(oneF, attackS) : attackS;
    return hn::IfThenElse(SingleMask(inAttack), attackCut, rest);
}

// The cut of an ordered pattern at finite phases: the segment of each lane is one plus the number of points
// (from the second on) that lie below its phase.
HWY_INLINE VF PatternLanes(const VectorCurve& c, VD phase, int& hint)
{
    const DD dd;
    const DF df;
    const DI di;
    const VD zero = hn::Zero(dd);
    const VD one = hn::Set(dd, 1.0);
    const int n = c.patternCount;
    const double* phases = c.patternPhases.data();
    const double* cuts = c.patternCuts.data();

    // The segment of the first lane, searched from where the last vector's ended (phases move forward).
    const double first = hn::GetLane(phase);
    int i = hint;
    if (i > 1 && !(phases[i - 1] < first))
        i = 1;
    while (i < n && phases[i] < first)
        ++i;
    hint = i;

    VD end, endPhase, startPhase, endCut, startCut, segment;
    MD inSegment = hn::Lt(hn::Set(dd, i > 1 ? phases[i - 1] : -1.0), phase);
    if (i < n)
        inSegment = hn::And(inSegment, hn::Ge(hn::Set(dd, phases[i]), phase));
    if (hn::AllTrue(dd, inSegment))
    {
        // All lanes in that segment, as nearly all are: its values for every lane, without gathering.
        const int e = std::min(i, n - 1);
        end = hn::Set(dd, static_cast<double>(i));
        endPhase = hn::Set(dd, phases[e]);
        startPhase = hn::Set(dd, phases[e - 1]);
        endCut = hn::Set(dd, cuts[e]);
        startCut = hn::Set(dd, cuts[e - 1]);
        segment = hn::Set(dd, c.patternSegments[static_cast<size_t>(e - 1)]);
    }
    else
    {
        // The segment's end point is one plus the number of points (from the second on) below the phase.
        VD counts[2] = {one, zero};
        for (int k = 1; k < n; ++k)
            counts[k & 1] =
                hn::Add(counts[k & 1], hn::IfThenElseZero(hn::Lt(hn::Set(dd, phases[k]), phase), one));
        end = hn::Add(counts[0], counts[1]);
        const auto endIndex = hn::Min(hn::ConvertTo(di, end), hn::Set(di, static_cast<int64_t>(n - 1)));
        const auto startIndex = hn::Sub(endIndex, hn::Set(di, 1));
        endPhase = hn::GatherIndex(dd, phases, endIndex);
        startPhase = hn::GatherIndex(dd, phases, startIndex);
        endCut = hn::GatherIndex(dd, cuts, endIndex);
        startCut = hn::GatherIndex(dd, cuts, startIndex);
        segment = hn::GatherIndex(dd, c.patternSegments.data(), startIndex);
    }

    // A step holds its start value: no position within the segment is needed.
    VD shape = zero;
    if (!hn::AllTrue(dd, hn::Eq(segment, zero)))
    {
        const VD t = Clamp01(hn::Div(hn::Sub(phase, startPhase), hn::Sub(endPhase, startPhase)));
        shape = hn::IfThenElse(hn::Eq(segment, zero), zero,
                               hn::IfThenElse(hn::Eq(segment, hn::Set(dd, 2.0)), Smoothstep(dd, t), t));
    }
    VD cut = Clamp01(Lerp(startCut, endCut, shape));

    const VD lastCut = hn::Set(dd, cuts[n - 1]);
    cut = hn::IfThenElse(hn::Or(hn::Eq(phase, endPhase), hn::Not(hn::Gt(endPhase, startPhase))), endCut, cut);
    cut = hn::IfThenElse(hn::Eq(end, hn::Set(dd, static_cast<double>(n))), lastCut, cut);
    cut = hn::IfThenElse(hn::Ge(phase, one), lastCut, cut);
    cut = hn::IfThenElse(hn::Le(phase, zero), hn::Set(dd, cuts[0]), cut);
    return hn::DemoteTo(df, cut);
}

bool LanesTake(const VectorCurve& c)
{
    if (c.kind == VectorCurve::plain)
        return true;
    if (!fusedMultiplyAdd)
        return false;
    return c.kind == VectorCurve::node || (c.patternEnabled && c.patternOrdered);
}

// The cut at each lane's phase; 0 where the phase is not finite (or, for a pattern, disabled).
HWY_INLINE VF CutLanes(const VectorCurve& c, VD phase, int& hint)
{
    const DF df;
    const MD finite = hn::IsFinite(phase);
    const VD safe = hn::IfThenElseZero(finite, phase);
    if (c.kind == VectorCurve::pattern && !c.patternEnabled)
        return hn::Zero(df);
    const VF cut = c.kind == VectorCurve::pattern ? PatternLanes(c, safe, hint) : CurveLanes(c, safe);
    return hn::IfThenElseZero(SingleMask(finite), cut);
}

void SyncCuts(const VectorCurve& c, double startPosition, double beatsPerSample, double cycleLength,
              int first, int count, float* cuts)
{
    if (!LanesTake(c))
    {
        for (int j = 0; j < count; ++j)
        {
            const double position = static_cast<double>(first + j) * beatsPerSample + startPosition;
            const double ratio = position / cycleLength;
            cuts[j] = std::isfinite(position) ? c.scalar->cutAt(ratio - std::floor(ratio)) : 0.0f;
        }
        return;
    }
    const DD dd;
    const DF df;
    const size_t lanes = hn::Lanes(dd);
    const VD step = hn::Set(dd, beatsPerSample);
    const VD start = hn::Set(dd, startPosition);
    const VD length = hn::Set(dd, cycleLength);
    // Dividing by a power of two is multiplying by its reciprocal, exactly; the note divisions and the 4/4
    // bar are powers of two.
    int exponent = 0;
    const bool powerOfTwo = std::frexp(cycleLength, &exponent) == 0.5 && std::isnormal(1.0 / cycleLength);
    const VD reciprocal = hn::Set(dd, 1.0 / cycleLength);
    HWY_ALIGN float tail[hn::MaxLanes(df)];
    int hint = 1; // the pattern segment the last vector started in
    for (int j = 0; j < count; j += static_cast<int>(lanes))
    {
        const VD index = hn::Iota(dd, static_cast<double>(first + j));
        const VD position = hn::Add(hn::Mul(index, step), start);
        const VD ratio = powerOfTwo ? hn::Mul(position, reciprocal) : hn::Div(position, length);
        const VD phase = hn::Sub(ratio, hn::Floor(ratio));
        const VF cut = hn::IfThenElseZero(SingleMask(hn::IsFinite(position)), CutLanes(c, phase, hint));
        if (j + static_cast<int>(lanes) <= count)
        {
            hn::StoreU(cut, df, cuts + j);
        }
        else
        {
            hn::Store(cut, df, tail);
            std::copy(tail, tail + (count - j), cuts + j);
        }
    }
}

void CurveCuts(const VectorCurve& c, const double* phases, int count, float* cuts)
{
    if (!LanesTake(c))
    {
        for (int j = 0; j < count; ++j)
            cuts[j] = c.scalar->cutAt(phases[j]);
        return;
    }
    const DD dd;
    const DF df;
    const int lanes = static_cast<int>(hn::Lanes(dd));
    HWY_ALIGN double padded[hn::MaxLanes(dd)];
    HWY_ALIGN float tail[hn::MaxLanes(df)];
    int hint = 1; // the pattern segment the last vector started in
    int j = 0;
    for (; j + lanes <= count; j += lanes)
        hn::StoreU(CutLanes(c, hn::LoadU(dd, phases + j), hint), df, cuts + j);
    if (j < count)
    {
        std::fill(padded, padded + lanes, std::nan(""));
        std::copy(phases + j, phases + count, padded);
        hn::Store(CutLanes(c, hn::Load(dd, padded), hint), df, tail);
        std::copy(tail, tail + (count - j), cuts + j);
    }
}

// exp of single-precision arguments, evaluated in double precision and rounded once.
HWY_INLINE VF ExpRounded(VD x)
{
    const DD dd;
    const DF df;
    return hn::DemoteTo(df, hn::Exp(dd, x));
}

void DecibelTargets(const float* cuts, int count, float depth, float fullDepthGain, float* targets)
{
    const DD dd;
    const DF df;
    const int lanes = static_cast<int>(hn::Lanes(df));
    const VF minusDepth = hn::Set(df, -depth);
    const VF nepers = hn::Set(df, 0.115129255f);
    const VF zero = hn::Zero(df);
    const VF one = hn::Set(df, 1.0f);
    const VF fullDepth = hn::Set(df, fullDepthGain);
    HWY_ALIGN float padded[hn::MaxLanes(df)];
    for (int j = 0; j < count; j += lanes)
    {
        const bool whole = j + lanes <= count;
        if (!whole)
        {
            std::fill(padded, padded + lanes, 0.0f);
            std::copy(cuts + j, cuts + count, padded);
        }
        const VF cut = whole ? hn::LoadU(df, cuts + j) : hn::Load(df, padded);
        const auto some = hn::Gt(cut, zero);
        const auto all = hn::Ge(cut, one);
        VF target = hn::IfThenElse(some, fullDepth, one);
        if (!hn::AllFalse(df, hn::AndNot(all, some))) // a cut strictly between 0 and 1 needs its exponential
        {
            const VF x = hn::Mul(hn::Mul(minusDepth, cut), nepers);
            target =
                hn::IfThenElse(some, hn::IfThenElse(all, fullDepth, ExpRounded(hn::PromoteTo(dd, x))), one);
        }
        if (whole)
        {
            hn::StoreU(target, df, targets + j);
        }
        else
        {
            hn::Store(target, df, padded);
            std::copy(padded, padded + (count - j), targets + j);
        }
    }
}

void KickTargets(const float* cuts, const float* depths, int count, float* targets)
{
    const DD dd;
    const DF df;
    const int lanes = static_cast<int>(hn::Lanes(df));
    const VF zero = hn::Zero(df);
    const VF one = hn::Set(df, 1.0f);
    const VF twentieth = hn::Set(df, 0.05f);
    const VD ln10 = hn::Set(dd, 2.302585092994045684);
    HWY_ALIGN float paddedCuts[hn::MaxLanes(df)];
    HWY_ALIGN float paddedDepths[hn::MaxLanes(df)];
    for (int j = 0; j < count; j += lanes)
    {
        const bool whole = j + lanes <= count;
        if (!whole)
        {
            std::fill(paddedCuts, paddedCuts + lanes, 0.0f);
            std::fill(paddedDepths, paddedDepths + lanes, 0.0f);
            std::copy(cuts + j, cuts + count, paddedCuts);
            std::copy(depths + j, depths + count, paddedDepths);
        }
        VF cut = whole ? hn::LoadU(df, cuts + j) : hn::Load(df, paddedCuts);
        const VF depth = whole ? hn::LoadU(df, depths + j) : hn::Load(df, paddedDepths);
        const auto some = hn::Gt(cut, zero);
        VF target = one; // no cut, no power: nothing plays, or the curve is past its return
        if (!hn::AllFalse(df, some))
        {
            cut = hn::IfThenElse(some, hn::IfThenElse(hn::Lt(one, cut), one, cut), zero);
            const VF exponent = hn::Mul(hn::Mul(hn::Neg(depth), cut), twentieth);
            target = ExpRounded(hn::Mul(hn::PromoteTo(dd, exponent), ln10));
        }
        if (whole)
        {
            hn::StoreU(target, df, targets + j);
        }
        else
        {
            hn::Store(target, df, paddedCuts);
            std::copy(paddedCuts, paddedCuts + (count - j), targets + j);
        }
    }
}

void KeyLevels(const float* left, const float* right, int count, float* levels)
{
    if (left == nullptr)
    {
        std::fill(levels, levels + count, 0.0f);
        return;
    }
    const hn::ScalableTag<float> df;
    const int lanes = static_cast<int>(hn::Lanes(df));
    const auto level = [&](auto x) { return hn::IfThenElseZero(hn::IsFinite(x), hn::Abs(x)); };
    int j = 0;
    for (; j + lanes <= count; j += lanes)
    {
        auto v = level(hn::LoadU(df, left + j));
        if (right != nullptr)
            v = hn::Max(v, level(hn::LoadU(df, right + j)));
        hn::StoreU(v, df, levels + j);
    }
    for (; j < count; ++j)
    {
        const float l = std::isfinite(left[j]) ? std::abs(left[j]) : 0.0f;
        const float r = right != nullptr && std::isfinite(right[j]) ? std::abs(right[j]) : 0.0f;
        levels[j] = std::max(l, r);
    }
}

void ApplyGains(float* left, float* right, const float* gains, int count, vector::GainApplication& meters,
                float* inL, float* inR, float* outL, float* outR)
{
    const hn::ScalableTag<float> df;
    using V = hn::Vec<decltype(df)>;
    const int lanes = static_cast<int>(hn::Lanes(df));
    const V one = hn::Set(df, 1.0f);
    // A larger value replaces the running one; a NaN never does.
    const auto larger = [](V running, V x) { return hn::IfThenElse(hn::Gt(x, running), x, running); };
    V inputPeak = hn::Set(df, meters.inputPeak);
    V outputPeak = hn::Set(df, meters.outputPeak);
    V minGain = hn::Set(df, meters.minGain);
    int j = 0;
    if (left != nullptr)
    {
        for (; j + lanes <= count; j += lanes)
        {
            const V g = hn::LoadU(df, gains + j);
            const auto unity = hn::Eq(g, one);
            const V l = hn::LoadU(df, left + j);
            const V r = right != nullptr ? hn::LoadU(df, right + j) : l;
            const V ol = hn::IfThenElse(unity, l, hn::Mul(l, g));
            const V orr = hn::IfThenElse(unity, r, hn::Mul(r, g));
            hn::StoreU(ol, df, left + j);
            if (right != nullptr)
                hn::StoreU(orr, df, right + j);
            inputPeak = larger(larger(inputPeak, hn::Abs(l)), hn::Abs(r));
            outputPeak = larger(larger(outputPeak, hn::Abs(ol)), hn::Abs(orr));
            minGain = hn::Min(minGain, g);
            if (inL != nullptr)
            {
                hn::StoreU(l, df, inL + j);
                hn::StoreU(r, df, inR + j);
                hn::StoreU(ol, df, outL + j);
                hn::StoreU(orr, df, outR + j);
            }
        }
    }
    meters.inputPeak = hn::GetLane(hn::MaxOfLanes(df, inputPeak));
    meters.outputPeak = hn::GetLane(hn::MaxOfLanes(df, outputPeak));
    meters.minGain = hn::GetLane(hn::MinOfLanes(df, minGain));

    const auto largerOf = [](float running, float x) { return x > running ? x : running; };
    for (; j < count; ++j)
    {
        const float g = gains[j];
        const float l = left != nullptr ? left[j] : 0.0f;
        const float r = right != nullptr ? right[j] : l;
        const float ol = g != 1.0f ? l * g : l;
        const float orr = g != 1.0f ? r * g : r;
        if (left != nullptr)
            left[j] = ol;
        if (right != nullptr)
            right[j] = orr;
        meters.inputPeak = largerOf(largerOf(meters.inputPeak, std::abs(l)), std::abs(r));
        meters.outputPeak = largerOf(largerOf(meters.outputPeak, std::abs(ol)), std::abs(orr));
        meters.minGain = std::min(meters.minGain, g);
        if (inL != nullptr)
        {
            inL[j] = l;
            inR[j] = r;
            outL[j] = ol;
            outR[j] = orr;
        }
    }
}

float MaxValue(const float* values, int count, float runningMax)
{
    const hn::ScalableTag<float> df;
    const int lanes = static_cast<int>(hn::Lanes(df));
    auto largest = hn::Set(df, runningMax);
    int j = 0;
    for (; j + lanes <= count; j += lanes)
        largest = hn::Max(largest, hn::LoadU(df, values + j));
    float result = hn::GetLane(hn::MaxOfLanes(df, largest));
    for (; j < count; ++j)
        result = std::max(result, values[j]);
    return result;
}

float MinValue(const float* values, int count, float runningMin)
{
    const hn::ScalableTag<float> df;
    const int lanes = static_cast<int>(hn::Lanes(df));
    auto smallest = hn::Set(df, runningMin);
    int j = 0;
    for (; j + lanes <= count; j += lanes)
    {
        const auto x = hn::LoadU(df, values + j);
        smallest = hn::IfThenElse(hn::Lt(x, smallest), x, smallest);
    }
    float result = hn::GetLane(hn::MinOfLanes(df, smallest));
    for (; j < count; ++j)
        result = std::min(result, values[j]);
    return result;
}

bool FiniteMinimum(const float* values, int count, float& minimum)
{
    const hn::ScalableTag<float> df;
    const int lanes = static_cast<int>(hn::Lanes(df));
    auto finite = hn::Eq(hn::Zero(df), hn::Zero(df));
    auto smallest = hn::Set(df, minimum);
    int j = 0;
    for (; j + lanes <= count; j += lanes)
    {
        const auto x = hn::LoadU(df, values + j);
        finite = hn::And(finite, hn::IsFinite(x));
        smallest = hn::IfThenElse(hn::Lt(x, smallest), x, smallest);
    }
    bool result = hn::AllTrue(df, finite);
    float m = hn::GetLane(hn::MinOfLanes(df, smallest));
    for (; j < count; ++j)
    {
        result = result && std::isfinite(values[j]);
        m = std::min(m, values[j]);
    }
    minimum = m;
    return result;
}

// The lanes' running range of FiniteRangeOf.
struct RangeLanes
{
    VF smallest;
    VF largest;
    hn::Mask<DF> finite;
    VD sum;
};

// With the sum, a value that is not finite shows in it (a double sum of finite floats cannot overflow), so
// only the range without it tests each value.
template <bool withSum> HWY_INLINE void TakeLanes(RangeLanes& r, VF x, VF summed)
{
    const DD dd;
    r.smallest = hn::Min(r.smallest, x);
    r.largest = hn::Max(r.largest, x);
    if constexpr (withSum)
        r.sum = hn::Add(r.sum, hn::PromoteTo(dd, summed));
    else
        r.finite = hn::And(r.finite, hn::IsFinite(x));
}

// Runs of level samples are short (a waveform point or a scope bin is a few to a hundred samples), so the
// lanes are those of a double vector, whose sums take the floats as they come; the last lanes of a run are
// one load ending at the run's end, overlapping lanes already taken, which the extremes do not mind and the
// sum leaves out.
template <bool withSum>
HWY_INLINE bool FiniteRangeOf(const float* a, const float* b, int count, vector::RunRange& range)
{
    const DD dd;
    const DF df;
    const int lanes = static_cast<int>(hn::Lanes(dd));
    const VF zero = hn::Zero(df);
    RangeLanes r{hn::Set(df, std::numeric_limits<float>::infinity()),
                 hn::Set(df, -std::numeric_limits<float>::infinity()), hn::Eq(zero, zero), hn::Zero(dd)};
    float scalarSmallest = std::numeric_limits<float>::infinity();
    float scalarLargest = -std::numeric_limits<float>::infinity();
    bool scalarFinite = true;
    double scalarSum = 0.0;

    const float* const arrays[2] = {a, b};
    for (const float* values : arrays)
    {
        if (values == nullptr)
            continue;
        if (count < lanes)
        {
            for (int j = 0; j < count; ++j)
            {
                const float v = values[j] + 0.0f; // -0 becomes +0
                scalarSmallest = std::min(scalarSmallest, v);
                scalarLargest = std::max(scalarLargest, v);
                if constexpr (withSum)
                    scalarSum += static_cast<double>(v);
                else
                    scalarFinite = scalarFinite && std::isfinite(v);
            }
            continue;
        }
        int j = 0;
        for (; j + lanes <= count; j += lanes)
        {
            const VF x = hn::Add(hn::LoadU(df, values + j), zero);
            TakeLanes<withSum>(r, x, x);
        }
        if (j < count)
        {
            const VF x = hn::Add(hn::LoadU(df, values + count - lanes), zero);
            const auto taken = hn::FirstN(df, static_cast<size_t>(lanes - (count - j)));
            TakeLanes<withSum>(r, x, hn::IfThenZeroElse(taken, x));
        }
    }

    range.minimum = std::min(hn::GetLane(hn::MinOfLanes(df, r.smallest)), scalarSmallest);
    range.maximum = std::max(hn::GetLane(hn::MaxOfLanes(df, r.largest)), scalarLargest);
    if constexpr (withSum)
    {
        range.sum = hn::GetLane(hn::SumOfLanes(dd, r.sum)) + scalarSum;
        return std::isfinite(range.sum);
    }
    else
    {
        return hn::AllTrue(df, r.finite) && scalarFinite;
    }
}

template <bool withSum>
HWY_INLINE bool FiniteRangesOf(const vector::RangeArrays& arrays, int offset, int count,
                               vector::RunRange (&ranges)[3])
{
    bool finite = true;
    for (int k = 0; k < 3; ++k)
    {
        const float* const a = arrays[2 * k];
        const float* const b = arrays[2 * k + 1];
        finite = FiniteRangeOf<withSum>(a != nullptr ? a + offset : nullptr,
                                        b != nullptr ? b + offset : nullptr, count, ranges[k]) &&
                 finite;
    }
    return finite;
}

bool FiniteRanges(const vector::RangeArrays& arrays, int offset, int count, vector::RunRange (&ranges)[3])
{
    return FiniteRangesOf<false>(arrays, offset, count, ranges);
}

bool FiniteRangesSum(const vector::RangeArrays& arrays, int offset, int count, vector::RunRange (&ranges)[3])
{
    return FiniteRangesOf<true>(arrays, offset, count, ranges);
}

} // namespace HWY_NAMESPACE
} // namespace quill
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace quill
{

namespace vector
{

HWY_EXPORT(SyncCuts);
HWY_EXPORT(CurveCuts);
HWY_EXPORT(DecibelTargets);
HWY_EXPORT(KickTargets);
HWY_EXPORT(KeyLevels);
HWY_EXPORT(ApplyGains);
HWY_EXPORT(MaxValue);
HWY_EXPORT(MinValue);
HWY_EXPORT(FiniteMinimum);
HWY_EXPORT(FiniteRanges);
HWY_EXPORT(FiniteRangesSum);

void syncCuts(const VectorCurve& curve, double startPosition, double beatsPerSample, double cycleLength,
              int first, int count, float* cuts) noexcept
{
    HWY_DYNAMIC_DISPATCH(SyncCuts)(curve, startPosition, beatsPerSample, cycleLength, first, count, cuts);
}

void curveCuts(const VectorCurve& curve, const double* phases, int count, float* cuts) noexcept
{
    HWY_DYNAMIC_DISPATCH(CurveCuts)(curve, phases, count, cuts);
}

void decibelTargets(const float* cuts, int count, float depth, float fullDepthGain, float* targets) noexcept
{
    HWY_DYNAMIC_DISPATCH(DecibelTargets)(cuts, count, depth, fullDepthGain, targets);
}

void kickTargets(const float* cuts, const float* depths, int count, float* targets) noexcept
{
    HWY_DYNAMIC_DISPATCH(KickTargets)(cuts, depths, count, targets);
}

void keyLevels(const float* left, const float* right, int count, float* levels) noexcept
{
    HWY_DYNAMIC_DISPATCH(KeyLevels)(left, right, count, levels);
}

void applyGains(float* left, float* right, const float* gains, int count, GainApplication& meters, float* inL,
                float* inR, float* outL, float* outR) noexcept
{
    HWY_DYNAMIC_DISPATCH(ApplyGains)(left, right, gains, count, meters, inL, inR, outL, outR);
}

void chooseInstructionSet() noexcept
{
    // The first call through any dispatch table chooses the target for all of them.
    const float none = 0.0f;
    HWY_DYNAMIC_DISPATCH(MaxValue)(&none, 0, 0.0f);
}

float maxValue(const float* values, int count, float runningMax) noexcept
{
    return HWY_DYNAMIC_DISPATCH(MaxValue)(values, count, runningMax);
}

float minValue(const float* values, int count, float runningMin) noexcept
{
    return HWY_DYNAMIC_DISPATCH(MinValue)(values, count, runningMin);
}

bool finiteMinimum(const float* values, int count, float& minimum) noexcept
{
    return HWY_DYNAMIC_DISPATCH(FiniteMinimum)(values, count, minimum);
}

bool finiteRanges(const RangeArrays& arrays, int offset, int count, RunRange (&ranges)[3]) noexcept
{
    return HWY_DYNAMIC_DISPATCH(FiniteRanges)(arrays, offset, count, ranges);
}

bool finiteRangesSum(const RangeArrays& arrays, int offset, int count, RunRange (&ranges)[3]) noexcept
{
    return HWY_DYNAMIC_DISPATCH(FiniteRangesSum)(arrays, offset, count, ranges);
}

} // namespace vector
} // namespace quill
#endif
