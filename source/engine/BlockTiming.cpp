/*
 * Turns the host's clock report and two raw parameters into one self-contained timing record per
 * block. Missing or unusable host values fall back to defaults first, then the cycle length
 * follows from the bar, and the position from both. Nothing is kept between calls, so the same
 * input gives the same timing.
 */
#include "engine/BlockTiming.h"

#include "engine/EngineTypes.h"
#include "engine/ParameterReading.h"

#include <cmath>

namespace quill
{

namespace
{
constexpr double fallbackCurveTempo = 120.0;
constexpr int barDivision = 3;
} // namespace

double cycleLengthForDivision(int divisionIndex, double beatsPerBar) noexcept
{
    // Lengths are in quarter notes, so 1/8 is 0.5. Index 1 and any unexpected index share the
    // default of one beat.
    switch (divisionIndex)
    {
    case 0:
        return 0.5;
    case 2:
        return 2.0;
    case barDivision:
        return beatsPerBar;
    default:
        return 1.0;
    }
}

BlockTiming deriveBlockTiming(const HostPosition& host, double hostSampleRate, float rawDivision,
                              float rawSyncOffset) noexcept
{
    BlockTiming timing;
    const bool present = host.present;
    timing.positionPresent = present;
    timing.tempoKnown = present && host.hasBpm && std::isfinite(host.bpm) && host.bpm > 0.0;
    timing.bpm = timing.tempoKnown ? host.bpm : 0.0;
    timing.hasPpq = present && host.hasPpq;
    timing.ppq = timing.hasPpq ? host.ppq : 0.0;
    timing.playing = present && host.playing;
    timing.offline = host.offline;

    // A signature with a zero or negative part is ignored and 4/4 stays, which also keeps the
    // division below away from zero.
    if (present && host.hasTimeSignature && host.numerator > 0 && host.denominator > 0)
    {
        timing.numerator = host.numerator;
        timing.denominator = host.denominator;
    }
    // 6/8 gives 6 * 4 / 8 = 3 quarter notes.
    timing.beatsPerBar =
        static_cast<double>(timing.numerator) * 4.0 / static_cast<double>(timing.denominator);

    const int division = readDivisionIndex(rawDivision);
    timing.cycleLength = cycleLengthForDivision(division, timing.beatsPerBar);

    // Shorter divisions keep origin 0 and count from the start of the timeline.
    if (division == barDivision && present && host.hasLastBarStart && std::isfinite(host.lastBarStart))
        timing.barOrigin = host.lastBarStart;

    // A host rate that is not a usable number would turn every position into inf or NaN; follow no grid then.
    const bool usableRate = std::isfinite(hostSampleRate) && hostSampleRate > 0.0;
    timing.synced = present && timing.playing && timing.tempoKnown && timing.hasPpq &&
                    std::isfinite(timing.ppq) && usableRate;

    // The offset moves the duck later by a share of the cycle without moving the grid.
    const double offsetBeats = static_cast<double>(finiteOr(rawSyncOffset, 0.0f)) * 0.01 * timing.cycleLength;
    // At 120 BPM and 48000 Hz a sample is 120 / 2880000 beats. With ppq 9, bar start 8 and an
    // offset of 25 on a 4-beat cycle, the start is (9 - 8) - 1 = 0. The position is not wrapped
    // and can be negative.
    if (timing.synced)
    {
        timing.beatsPerSample = timing.bpm / (hostSampleRate * 60.0);
        timing.blockStartPosition = (timing.ppq - timing.barOrigin) - offsetBeats;
    }
    else
    {
        timing.blockStartPosition = -offsetBeats;
    }

    // Without a tempo the two durations differ: cycleSeconds reports 0, while curveSeconds stays
    // usable, 0.5 for a one-beat cycle.
    timing.cycleSeconds =
        timing.tempoKnown ? static_cast<float>(timing.cycleLength * 60.0 / timing.bpm) : 0.0f;
    timing.curveSeconds = timing.cycleLength * 60.0 / (timing.tempoKnown ? timing.bpm : fallbackCurveTempo);
    return timing;
}

} // namespace quill
