// A reference model of what the block process means, sample by sample: the curves, the pattern, the host
// clock, both detectors, the Follow recovery, the gain law, the de-click smoothing and the bypass fade,
// written plainly in double precision and never optimised. Every scenario runs through the engine and the
// model; the applied gains must agree within 0.001 dB and the events within one sample (the engine's float
// recurrences may cross a slowly falling line one sample away from the model's). The worst gain error and
// the worst event offset of each scenario are printed.
//
// Only the per-block building of the curve and the pattern from the parameters (makeCustomCurve,
// makePresetCurve, readPattern) is shared with the engine: the model evaluates them itself.

#include "EngineScenarios.h"

#include "engine/DuckCurve.h"
#include "engine/MultipointPattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace quill::test
{
namespace
{

namespace model
{

double clamp(double x, double low, double high)
{
    return std::min(std::max(x, low), high);
}

double smoothstep(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

double decibelsToGain(double decibels)
{
    return std::pow(10.0, decibels / 20.0);
}

// A choice parameter: round to nearest (ties to even), clamp to the choices; a non-finite value falls back.
int choice(float raw, int count, int fallback)
{
    if (!std::isfinite(raw))
        return fallback;
    return static_cast<int>(std::nearbyint(clamp(raw, 0.0, count - 1.0)));
}

double patternCut(const MultipointPattern& pattern, double phase)
{
    if (!pattern.enabled || !std::isfinite(phase))
        return 0.0;
    const int n = std::min(std::max(pattern.count, 2), 12);
    const auto cutOf = [&](int k)
    {
        const double c = pattern.points[static_cast<size_t>(k)].cut;
        return std::isfinite(c) ? clamp(c, 0.0, 1.0) : 0.0;
    };
    const auto phaseOf = [&](int k)
    {
        const double p = pattern.points[static_cast<size_t>(k)].phase;
        return std::isfinite(p) ? clamp(p, 0.0, 1.0) : static_cast<double>(static_cast<float>(k) / (n - 1));
    };
    if (phase <= 0.0)
        return cutOf(0);
    if (phase >= 1.0)
        return cutOf(n - 1);

    int i = 1;
    while (i < n && phaseOf(i) < phase)
        ++i;
    if (i == n)
        return cutOf(n - 1);

    const double end = phaseOf(i);
    const double start = phaseOf(i - 1);
    if (phase == end || end <= start)
        return cutOf(i); // a step's jump belongs to the next point
    const double t = clamp((phase - start) / (end - start), 0.0, 1.0);
    double shape = t;
    if (pattern.points[static_cast<size_t>(i - 1)].segment == segmentStep)
        shape = 0.0;
    else if (pattern.points[static_cast<size_t>(i - 1)].segment == segmentSmooth)
        shape = smoothstep(t);
    return clamp(cutOf(i - 1) + (cutOf(i) - cutOf(i - 1)) * shape, 0.0, 1.0);
}

double curveCut(const DuckCurve& curve, double phase)
{
    if (curve.pattern.enabled)
        return patternCut(curve.pattern, phase);
    if (!std::isfinite(phase))
        return 0.0;

    // The attack: a normal curve ramps its cut in over 0.14 % of the cycle, an inverted one releases it
    // over its hold (within 0.14 % and 0.6 %).
    const double attack = curve.invert ? clamp(curve.hold, 0.0014, 0.006) : 0.0014;
    if (phase < attack)
    {
        const double s = smoothstep(clamp(phase / attack, 0.0, 1.0));
        return curve.invert ? 1.0 - s : s;
    }

    if (curve.nodeEnabled)
    {
        // One cubic Hermite piece on each side of the node.
        const bool after = phase >= curve.nodePhase;
        const double a = after ? curve.nodePhase : curve.hold;
        const double b = after ? curve.returnPhase : curve.nodePhase;
        double y0 = after ? curve.nodeLevel : 1.0;
        double y1 = after ? 0.0 : curve.nodeLevel;
        double m0 = after ? curve.nodeSlope : 0.0;
        double m1 = after ? 0.0 : curve.nodeSlope;
        if (curve.invert)
        {
            y0 = 1.0 - y0;
            y1 = 1.0 - y1;
            m0 = -m0;
            m1 = -m1;
        }
        const double length = b - a;
        const double t = clamp((phase - a) / length, 0.0, 1.0);
        const double s = smoothstep(t);
        return y0 + (y1 - y0) * s + length * t * (1.0 - t) * (m0 * (1.0 - t) - m1 * t);
    }

    const double s = smoothstep(clamp((phase - curve.hold) / (curve.returnPhase - curve.hold), 0.0, 1.0));
    return curve.invert ? s : 1.0 - s;
}

// The host clock of one block.
struct Clock
{
    Clock(const HostPosition& host, double rate, const RawParameters& params)
    {
        const bool present = host.present;
        tempoKnown = present && host.hasBpm && std::isfinite(host.bpm) && host.bpm > 0.0;
        const double bpm = tempoKnown ? host.bpm : 0.0;
        int numerator = 4;
        int denominator = 4;
        if (present && host.hasTimeSignature && host.numerator > 0 && host.denominator > 0)
        {
            numerator = host.numerator;
            denominator = host.denominator;
        }
        const double beatsPerBar = numerator * 4.0 / denominator;
        const int division = choice(params.division, 4, 1);
        const double lengths[4] = {0.5, 1.0, 2.0, beatsPerBar};
        cycleLength = lengths[division];
        double barOrigin = 0.0;
        if (division == 3 && present && host.hasLastBarStart && std::isfinite(host.lastBarStart))
            barOrigin = host.lastBarStart;
        synced = present && host.playing && tempoKnown && host.hasPpq && std::isfinite(host.ppq);
        const double offset = std::isfinite(params.syncOffset) ? params.syncOffset : 0.0;
        const double offsetBeats = offset * 0.01 * cycleLength;
        beatsPerSample = synced ? bpm / (rate * 60.0) : 0.0;
        start = synced ? (host.ppq - barOrigin) - offsetBeats : -offsetBeats;
        curveSeconds = cycleLength * 60.0 / (tempoKnown ? bpm : 120.0);
    }

    double position(int i) const { return start + i * beatsPerSample; }

    // The Sync cycle phase of sample i, or a negative value where no grid applies.
    double phase(int i) const
    {
        const double p = position(i);
        if (!synced || !std::isfinite(p) || !std::isfinite(cycleLength) || cycleLength <= 0.0)
            return -1.0;
        return p / cycleLength - std::floor(p / cycleLength);
    }

    bool tempoKnown = false;
    bool synced = false;
    double cycleLength = 1.0;
    double beatsPerSample = 0.0;
    double start = 0.0;
    double curveSeconds = 0.5;
};

// The always-running detector with the Follow behaviour, the Sync curve, the gain law and the smoothing.
struct GainComputer
{
    void prepare(double hostRate)
    {
        rate = (hostRate > 0.0 && hostRate <= 768000.0) ? hostRate : 48000.0;
        decay = std::exp(-1.0 / std::max(1.0, rate * 0.012));
        slowCoefficient = onePole(0.009);
        smoothingA = onePole(0.00022);
        smoothingB = onePole(0.0003);
        closeSamples = std::max(1, static_cast<int>(std::round(rate * 0.006)));
        lockoutSamples = std::max(1, static_cast<int>(std::round(rate * 0.020)));
        resetDetector(1.0);
    }
    double onePole(double seconds) const { return 1.0 - std::exp(-1.0 / std::max(1.0, rate * seconds)); }

    void resetDetector(double startGain)
    {
        envelope = slowEnvelope = 0.0;
        recoveryProgress = 1.0;
        belowCount = lockout = 0;
        open = hit = false;
        gain = std::isfinite(startGain) ? clamp(startGain, 0.0, 1.0) : 1.0;
    }

    void readParameters(float rawDepth, float rawThreshold, float rawRecovery)
    {
        depth = std::isfinite(rawDepth) ? std::min(std::abs(static_cast<double>(rawDepth)), 96.0) : 24.0;
        const double threshold = std::isfinite(rawThreshold) ? clamp(rawThreshold, -120.0, 0.0) : -30.0;
        openLevel = decibelsToGain(threshold);
        closeLevel = openLevel * 0.5011872;
        const double recovery = std::isfinite(rawRecovery) ? clamp(rawRecovery, 0.0, 5000.0) : 100.0;
        recoveryStep = 1.0 / std::max(1.0, recovery * rate * 0.001);
    }

    // The detector and the Follow cut for one sample of the key.
    double detect(double keyLevel)
    {
        const double k = std::isfinite(keyLevel) ? std::max(keyLevel, 0.0) : 0.0;
        const double previous = envelope;
        envelope = std::max(previous * decay, k);
        if (envelope < 1e-8)
            envelope = 0.0;
        if (lockout > 0)
            --lockout;
        if (!open)
            hit = envelope >= openLevel;
        else // a re-trigger: rising, loud, well above the recent level, after the lockout
            hit = lockout == 0 && k >= openLevel && k > previous && k > 1.75 * slowEnvelope;
        slowEnvelope += (envelope - slowEnvelope) * slowCoefficient;
        if (slowEnvelope < 1e-8)
            slowEnvelope = 0.0;
        if (hit)
        {
            lockout = lockoutSamples;
            open = true;
        }
        if (envelope >= closeLevel)
            belowCount = 0;
        else if (open)
            open = ++belowCount < closeSamples;
        else
            belowCount = 0;

        if (open)
        {
            recoveryProgress = 0.0;
            return 1.0;
        }
        recoveryProgress = std::min(1.0, recoveryProgress + recoveryStep);
        return 1.0 - smoothstep(recoveryProgress);
    }

    double smooth(double cut, bool slower)
    {
        double target = 1.0;
        if (cut >= 1.0)
            target = decibelsToGain(-depth);
        else if (cut > 0.0)
            target = decibelsToGain(-depth * cut);
        gain += (target - gain) * (slower ? smoothingB : smoothingA);
        if (std::abs(target - gain) < 1e-6)
            gain = target;
        return gain;
    }

    double rate = 48000.0;
    double decay = 0.0, slowCoefficient = 0.0, smoothingA = 0.0, smoothingB = 0.0;
    int closeSamples = 1, lockoutSamples = 1;
    double depth = 24.0, openLevel = 0.0, closeLevel = 0.0, recoveryStep = 0.0;
    double envelope = 0.0, slowEnvelope = 0.0, recoveryProgress = 1.0, gain = 1.0;
    int belowCount = 0, lockout = 0;
    bool open = false, hit = false;
};

// Kick Curve: its own detector, and one played copy of the curve per accepted hit.
struct KickCurve
{
    void prepare(double hostRate)
    {
        rate = (std::isfinite(hostRate) && hostRate > 0.0) ? hostRate : 48000.0;
        decay = std::exp(-1.0 / (rate * 0.012));
        smoothing = 1.0 - std::exp(-1.0 / (rate * 0.00022));
        armSamples = static_cast<int>(std::trunc(rate * 0.006));
        lockoutSamples = static_cast<int>(std::trunc(rate * 0.02));
        reset(1.0);
    }

    void reset(double startGain)
    {
        envelope = 0.0;
        gain = std::isfinite(startGain) ? clamp(startGain, 0.0, 1.0) : 1.0;
        progress = 1.0;
        belowCount = lockout = 0;
        armed = true;
        active = hit = false;
    }

    double step(double keyLevel, float rawThreshold, const DuckCurve& blockCurve, float rawDepth,
                double curveSeconds)
    {
        const double k = std::isfinite(keyLevel) ? std::abs(keyLevel) : 0.0;
        envelope = std::max(envelope * decay, k);
        if (envelope < 1e-8)
            envelope = 0.0;
        const double threshold = std::isfinite(rawThreshold) ? clamp(rawThreshold, -120.0, 0.0) : -30.0;
        const double openLevel = decibelsToGain(threshold);

        hit = false;
        if (lockout > 0)
            --lockout;
        if (k < openLevel * 0.5011872) // 6 ms below the close line re-arms
        {
            belowCount = std::min(belowCount + 1, 1 + armSamples);
            if (belowCount >= armSamples)
                armed = true;
        }
        else
        {
            belowCount = 0;
        }
        if (armed && k >= openLevel)
        {
            armed = false;
            if (lockout == 0)
            {
                curve = blockCurve;
                depth = std::isfinite(rawDepth) ? clamp(rawDepth, 0.0, 96.0) : 24.0;
                const double duration =
                    (std::isfinite(curveSeconds) && curveSeconds > 0.0) ? curveSeconds : 0.5;
                progress = 0.0;
                active = hit = true;
                lockout = lockoutSamples;
                increment = 1.0 / std::max(1.0, rate * duration);
            }
        }

        const double cut = active ? clamp(curveCut(curve, progress), 0.0, 1.0) : 0.0;
        const double target = decibelsToGain(-depth * cut);
        gain += (target - gain) * smoothing;
        if (std::abs(target - gain) < 1e-6)
            gain = target;
        if (active)
        {
            progress += increment;
            if (progress >= 1.0)
                active = false;
        }
        return gain;
    }

    double rate = 48000.0, decay = 0.0, smoothing = 0.0;
    int armSamples = 0, lockoutSamples = 0;
    double envelope = 0.0, gain = 1.0, progress = 1.0, increment = 0.0, depth = 24.0;
    int belowCount = 0, lockout = 0;
    bool armed = true, active = false, hit = false;
    DuckCurve curve = makePresetCurve(shapeSmooth);
};

// The block process: the engines for the mode, the switch between Follow and Curve, the bypass fade.
struct Plugin
{
    explicit Plugin(double hostRate) : rate(hostRate)
    {
        follow.prepare(hostRate);
        kick.prepare(hostRate);
    }

    void reset()
    {
        follow.resetDetector(1.0);
        kick.reset(1.0);
        curveActive = false;
        bypassMix = 1.0;
        bypassMixKnown = false;
    }

    void process(const ScriptBlock& block, long firstSample, Trace& trace)
    {
        const int n = block.numSamples();
        if (n == 0)
            return;
        const RawParameters& p = block.params;
        const Clock clock(block.host, rate, p);
        DuckCurve curve = p.customShape >= 0.5f
                              ? makeCustomCurve(p.syncHold, p.syncReturn, p.syncNodeEnabled >= 0.5f,
                                                p.syncNodePosition, p.syncNodeDepth, p.syncInvert >= 0.5f)
                              : makePresetCurve(choice(p.shape, 3, 1));
        curve.pattern = readPattern(p);
        const bool kickMode = p.mode >= 0.5f;
        const bool curveNow = kickMode && p.kickBehavior >= 0.5f;
        if (curveNow != curveActive)
        {
            const double carried = curveActive ? kick.gain : follow.gain;
            kick.reset(carried);
            follow.resetDetector(carried);
            curveActive = curveNow;
        }
        if (!bypassMixKnown)
        {
            bypassMix = block.bypassed ? 0.0 : 1.0;
            bypassMixKnown = true;
        }
        follow.readParameters(p.depth, p.threshold, p.recovery);
        const bool slowerSmoothing = !kickMode && curve.invert && !curve.pattern.enabled;
        const double bypassStep = 1.0 / std::max(1.0, rate * 0.002);
        if (!kickMode)
            gateReported = false;

        for (int i = 0; i < n; ++i)
        {
            double keyLevel = 0.0;
            for (const auto& channel : block.key)
            {
                const float x = channel[static_cast<size_t>(i)];
                keyLevel = std::max(keyLevel, std::isfinite(x) ? std::abs(static_cast<double>(x)) : 0.0);
            }

            const double followCut = follow.detect(keyLevel);
            const double phase = clock.phase(i);
            const double cut = kickMode ? followCut : (phase >= 0.0 ? curveCut(curve, phase) : 0.0);
            double gain = follow.smooth(cut, slowerSmoothing);
            if (curveActive)
                gain = kick.step(keyLevel, p.threshold, curve, p.depth, clock.curveSeconds);

            bypassMix = clamp(block.bypassed ? bypassMix - bypassStep : bypassMix + bypassStep, 0.0, 1.0);
            if (bypassMix <= 0.0)
                gain = 1.0;
            else if (bypassMix < 1.0)
                gain = (gain - 1.0) * bypassMix + 1.0;
            trace.gain.push_back(static_cast<float>(gain));

            const long sample = firstSample + i;
            if (kickMode)
            {
                if (curveActive ? kick.hit : follow.hit)
                    trace.events.push_back({sample, curveActive ? EventKind::curveStart : EventKind::hit});
                const bool gate = !curveActive && follow.open;
                if (gate != gateReported)
                    trace.events.push_back({sample, gate ? EventKind::gateOpen : EventKind::gateClose});
                gateReported = gate;
            }
            const double syncPhase = kickMode ? -1.0 : phase;
            if (syncPhase >= 0.0 && previousPhase >= 0.0 && syncPhase < previousPhase)
                trace.events.push_back({sample, EventKind::cycleWrap});
            previousPhase = syncPhase;
        }
    }

    double rate;
    GainComputer follow;
    KickCurve kick;
    bool curveActive = false;
    double bypassMix = 1.0;
    bool bypassMixKnown = false;
    bool gateReported = false;
    double previousPhase = -1.0;
};

} // namespace model

Trace runModel(const Script& script)
{
    Trace trace;
    model::Plugin plugin(script.sampleRate);
    plugin.reset();
    long first = 0;
    for (const ScriptBlock& block : script.blocks)
    {
        if (block.resetBefore)
            plugin.reset();
        plugin.process(block, first, trace);
        first += block.numSamples();
    }
    sortEvents(trace.events);
    return trace;
}

// The engine's events that the model has within one sample (same kind), and the largest offset among them.
struct EventMatch
{
    int unmatched = 0;
    long worstOffset = 0;
    std::string firstUnmatched;
};

EventMatch matchEvents(const std::vector<Event>& from, const std::vector<Event>& to)
{
    EventMatch m;
    for (const Event& e : from)
    {
        long best = 2;
        for (const Event& o : to)
            if (o.kind == e.kind && std::abs(o.sample - e.sample) < best)
                best = std::abs(o.sample - e.sample);
        if (best > 1)
        {
            if (m.unmatched++ == 0)
                m.firstUnmatched = std::string(1, static_cast<char>(e.kind)) + "@" + std::to_string(e.sample);
        }
        else
        {
            m.worstOffset = std::max(m.worstOffset, best);
        }
    }
    return m;
}

class EngineReferenceModel : public ::testing::TestWithParam<int>
{
};

TEST_P(EngineReferenceModel, EngineFollowsTheModel)
{
    const Script script = allScenarios()[static_cast<size_t>(GetParam())].make();
    const Trace engine = runEngine(script);
    const Trace reference = runModel(script);

    const EventMatch engineInModel = matchEvents(engine.events, reference.events);
    const EventMatch modelInEngine = matchEvents(reference.events, engine.events);
    EXPECT_EQ(engineInModel.unmatched, 0)
        << "engine event without a model event: " << engineInModel.firstUnmatched;
    EXPECT_EQ(modelInEngine.unmatched, 0)
        << "model event without an engine event: " << modelInEngine.firstUnmatched;

    ASSERT_EQ(engine.gain.size(), reference.gain.size());
    double worstDb = 0.0;
    size_t worstAt = 0;
    for (size_t i = 0; i < engine.gain.size(); ++i)
    {
        const double error =
            std::abs(20.0 * std::log10(static_cast<double>(engine.gain[i]) / reference.gain[i]));
        if (!(error <= worstDb)) // a NaN counts as the worst
        {
            worstDb = error;
            worstAt = i;
        }
    }
    EXPECT_LE(worstDb, 0.001) << "at sample " << worstAt << ": engine " << engine.gain[worstAt] << ", model "
                              << reference.gain[worstAt];

    const long worstOffset = std::max(engineInModel.worstOffset, modelInEngine.worstOffset);
    std::cout << "[ " << script.name << " ] worst gain error " << worstDb << " dB (sample " << worstAt
              << "), " << engine.events.size() << " events, worst event offset " << worstOffset
              << " samples\n";
    RecordProperty("worstGainErrorDb", std::to_string(worstDb));
    RecordProperty("worstEventOffset", std::to_string(worstOffset));
}

std::string scenarioName(const ::testing::TestParamInfo<int>& info)
{
    return allScenarios()[static_cast<size_t>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(, EngineReferenceModel, ::testing::Range(0, static_cast<int>(allScenarios().size())),
                         scenarioName);

} // namespace
} // namespace quill::test
