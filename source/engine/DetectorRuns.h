#pragma once

#include "engine/DuckCurve.h"
#include "engine/GainComputer.h"
#include "engine/KickCurveEngine.h"

#include <algorithm>

namespace quill
{

// The detectors as work for the gain smoothing's shadow (see vector::smoothGains): each advances over the
// key levels of a span, a few samples at a time, and keeps what the block needs of every sample.
namespace blockprocess
{

// Sync mode: only the key meter reads the detector.
struct SyncDetector
{
    GainComputer* gc = nullptr;
    const float* keyLevels = nullptr;
    float keyEnvelopeMax = 0.0f;
    int next = 0;

    void advance(int count) noexcept
    {
        float largest = keyEnvelopeMax;
        gc->advanceDetectorRun(keyLevels + next, count,
                               [&largest](int, float envelope, float, bool, bool)
                               { largest = std::max(largest, envelope); });
        keyEnvelopeMax = largest;
        next += count;
    }
};

// Kick Follow: the Follow cut, the envelope, the hit flag and the gate of every sample.
struct FollowDetector
{
    GainComputer* gc = nullptr;
    const float* keyLevels = nullptr;
    float* cuts = nullptr;
    float* envelopes = nullptr;
    bool* hitFlags = nullptr;
    bool* gateFlags = nullptr;
    int next = 0;

    void advance(int count) noexcept
    {
        float* const c = cuts + next;
        float* const e = envelopes + next;
        bool* const h = hitFlags + next;
        bool* const g = gateFlags + next;
        gc->advanceDetectorRun(keyLevels + next, count,
                               [c, e, h, g](int j, float envelope, float cut, bool hit, bool gate)
                               {
                                   c[j] = cut;
                                   e[j] = envelope;
                                   h[j] = hit;
                                   g[j] = gate;
                               });
        next += count;
    }
};

// Kick Curve: the curve engine's detector, with the phase of the playing curve and the depth of every sample.
struct CurveDetector
{
    KickCurveEngine* kick = nullptr;
    const DuckCurve* blockCurve = nullptr;
    float rawDepth = 0.0f;
    double curveSeconds = 0.0;
    const float* keyLevels = nullptr;
    double* phases = nullptr;
    float* depths = nullptr;
    float* envelopes = nullptr;
    bool* hitFlags = nullptr;
    int next = 0;

    void advance(int count) noexcept
    {
        kick->advanceDetector(keyLevels + next, count, *blockCurve, rawDepth, curveSeconds, phases + next,
                              depths + next, envelopes + next, hitFlags + next);
        next += count;
    }
};

} // namespace blockprocess

} // namespace quill
