/*
 * Supplies the Standalone's song position, either from its own tempo, metre and play state or from
 * a followed outside transport. getPosition answers for the coming block and notes what it said;
 * advance then moves on by that note, so the two must be called in turn, once per block, on the
 * same thread. Settings and the values for display cross threads as relaxed atomics. A metre is
 * packed into one word, so its two halves cannot come from different writes.
 */
#include "processor/StandaloneTransport.h"

#include <algorithm>
#include <cmath>

namespace quill
{

void StandaloneTransport::setBpm(double newBpm) noexcept
{
    // A value that is not finite leaves the tempo as it was; a finite one is brought into the
    // range.
    if (std::isfinite(newBpm))
        bpm.store(juce::jlimit(minimumBpm, maximumBpm, newBpm), std::memory_order_relaxed);
}

void StandaloneTransport::setTimeSignature(int numerator, int denominator) noexcept
{
    // A power of two shares no bit with the number below it: 8 & 7 is 0 and passes, 6 & 5 is 4 and
    // fails.
    const bool powerOfTwo = denominator > 0 && denominator <= 32 && (denominator & (denominator - 1)) == 0;
    if (numerator < 1 || numerator > 32 || !powerOfTwo)
        return;
    // 7/8 is stored as 7 * 65536 + 8 = 458760. With a numerator of at least 1 the word is never 0,
    // which leaves 0 free to mean "nothing followed" in shownSignature.
    signature.store(((uint32_t)numerator << 16) | (uint32_t)denominator, std::memory_order_relaxed);
}

std::pair<int, int> StandaloneTransport::getTimeSignature() const noexcept
{
    const auto packed = signature.load(std::memory_order_relaxed);
    return {(int)(packed >> 16), (int)(packed & 0xffffu)};
}

double StandaloneTransport::getShownBpm() const noexcept
{
    // advance() stores 0 here when nothing is followed or the source gave no usable tempo; the own
    // tempo is shown then.
    const double followedTempo = shownFollowedBpm.load(std::memory_order_relaxed);
    return followedTempo > 0.0 ? followedTempo : getBpm();
}

std::pair<int, int> StandaloneTransport::getShownTimeSignature() const noexcept
{
    const auto packed = shownSignature.load(std::memory_order_relaxed);
    if (packed == 0)
        return getTimeSignature();
    return {(int)(packed >> 16), (int)(packed & 0xffffu)};
}

// Changes no member; tempoFollowed, which may be null, reports whether bar, beat and tempo came
// from the source.
juce::AudioPlayHead::PositionInfo StandaloneTransport::positionFrom(const ExternalPosition& e,
                                                                    bool* tempoFollowed) const noexcept
{
    auto [numerator, denominator] = getTimeSignature();
    double tempo = getBpm();
    double ppqNow = 0.0, barStart = 0.0;
    // Bars and beats count only with a metre the processor can use (whole beats per bar, a power-of-two beat
    // type) and a tempo; otherwise the frames place us at our own tempo and metre.
    const int n = std::isfinite(e.beatsPerBar) ? (int)std::lround(e.beatsPerBar) : 0;
    // NaN and infinity become 0, which the range test below refuses.
    const int d = std::isfinite(e.beatType) ? (int)std::lround(e.beatType) : 0;
    // The tolerance accepts 3.0000001 as 3, while 3.5 rounds to 4, lies 0.5 away and is refused.
    const bool metre = n >= 1 && n <= 32 && std::abs(e.beatsPerBar - n) < 1.0e-6 && d >= 1 && d <= 32 &&
                       (d & (d - 1)) == 0 && std::abs(e.beatType - d) < 1.0e-6;
    const bool barBeat = e.hasBarBeat && metre && std::isfinite(e.bpm) && e.bpm > 0.0 &&
                         std::isfinite(e.tick) && std::isfinite(e.ticksPerBeat) && e.ticksPerBeat > 0.0 &&
                         e.bar >= 1 && e.beat >= 1;
    if (barBeat)
    {
        numerator = n;
        denominator = d;
        tempo = juce::jlimit(minimumBpm, maximumBpm, e.bpm);
        const double quarterPerBeat = 4.0 / e.beatType;
        // Bars and beats count from 1, positions in quarter notes from 0. In 6/8, bar 3, beat 4,
        // tick 0: a beat is 0.5 quarters, the bar starts at 2 * 6 * 0.5 = 6, and the position is 6
        // + 3 * 0.5 = 7.5.
        barStart = (double)(e.bar - 1) * e.beatsPerBar * quarterPerBeat;
        // The limit keeps an oversized tick from reaching past the next beat.
        const double beatInBar = (double)(e.beat - 1) + juce::jlimit(0.0, 1.0, e.tick / e.ticksPerBeat);
        ppqNow = barStart + beatInBar * quarterPerBeat;
    }
    else
    {
        // Frames only: the position at the Standalone's own tempo and metre.
        const double seconds = std::isfinite(e.frameRate) && e.frameRate > 0.0
                                   ? (double)std::max<int64_t>(0, e.frame) / e.frameRate
                                   : 0.0;
        // 96000 frames at 48000 Hz are 2 seconds, which at 120 BPM makes 4 quarters; in 3/4 the
        // bar then starts at 3.
        ppqNow = seconds * tempo / 60.0;
        const double quartersPerBar = numerator * 4.0 / denominator;
        // The small addition keeps a position that rounding left just short of a bar line from
        // falling into the bar before.
        barStart = std::floor(ppqNow / quartersPerBar + 1.0e-9) * quartersPerBar;
    }
    const double quartersPerBar = numerator * 4.0 / denominator;
    if (tempoFollowed != nullptr)
        *tempoFollowed = barBeat;

    PositionInfo info;
    info.setBpm(tempo);
    info.setTimeSignature(juce::AudioPlayHead::TimeSignature{numerator, denominator});
    info.setPpqPosition(ppqNow);
    info.setPpqPositionOfLastBarStart(barStart);
    // Counted from 0, so bar 3 gives 2; rounding absorbs a quotient slightly off a whole number.
    info.setBarCount((int64_t)std::llround(barStart / quartersPerBar));
    info.setTimeInSamples(std::max<int64_t>(0, e.frame));
    info.setIsPlaying(e.rolling);
    return info;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> StandaloneTransport::getPosition() const
{
    // If the source has no answer for this block, control falls through to the own transport
    // below.
    if (const auto* source = followed.load(std::memory_order_acquire))
    {
        ExternalPosition external;
        if (source->query(external))
        {
            bool tempoFollowed = false;
            const auto info = positionFrom(external, &tempoFollowed);
            blockFollowed = true;
            // 0 marks a position made from frames alone, so that the display goes back to the own
            // tempo.
            followedBpm = tempoFollowed ? info.getBpm().orFallback(0.0) : 0.0;
            blockRolling = info.getIsPlaying();
            followedPpq = info.getPpqPosition().orFallback(0.0);
            const auto metre = info.getTimeSignature().orFallback(juce::AudioPlayHead::TimeSignature{});
            followedSignature = ((uint32_t)metre.numerator << 16) | (uint32_t)metre.denominator;
            return info;
        }
    }
    blockFollowed = false;
    const auto [numerator, denominator] = getTimeSignature();
    const double quartersPerBar = numerator * 4.0 / denominator;
    // Read once per block: if Play is pressed before advance() runs, the block still ends as it
    // was announced.
    const bool rolling = isPlaying();
    blockRolling = rolling; // what this block was told; advance() moves on by it
    // While stopped the position waits at the start, where Play will begin.
    const double at = rolling && wasPlaying ? ppq : 0.0;
    const double barStart = std::floor(at / quartersPerBar + 1.0e-9) * quartersPerBar;

    PositionInfo info;
    info.setBpm(getBpm());
    info.setTimeSignature(juce::AudioPlayHead::TimeSignature{numerator, denominator});
    info.setPpqPosition(at);
    info.setPpqPositionOfLastBarStart(barStart);
    info.setBarCount((int64_t)std::llround(barStart / quartersPerBar));
    // Follows the same rule as the quarter-note position, so both read 0 in the first block after
    // a start.
    info.setTimeInSamples(rolling && wasPlaying ? samples : 0);
    info.setIsPlaying(rolling);
    return info;
}

// Needs the length and rate of the block that getPosition() last answered for.
void StandaloneTransport::advance(int numSamples, double sampleRate) noexcept
{
    if (blockFollowed)
    {
        // The followed transport keeps its own place; ours waits at bar 1 for when following ends.
        ppq = 0.0;
        samples = 0;
        wasPlaying = false;
        blockFollowed = false;
        // Where the other transport is, also while it is stopped (a located, stopped JACK at bar 7).
        shownPpq.store(followedPpq, std::memory_order_relaxed);
        shownSignature.store(followedSignature, std::memory_order_relaxed);
        shownFollowedBpm.store(followedBpm, std::memory_order_relaxed);
        return;
    }
    const bool rolling = blockRolling;
    // wasPlaying still describes the block before, so this also catches the first rolling block,
    // whose length is then added from 0.
    if (!rolling || !wasPlaying)
    {
        // A stop rewinds; a start begins at bar 1.
        ppq = 0.0;
        samples = 0;
    }
    if (rolling && numSamples > 0 && std::isfinite(sampleRate) && sampleRate > 0.0)
    {
        // 480 samples at 48000 Hz and 120 BPM add 480 * 120 / (60 * 48000) = 0.02 quarters. Adding
        // block by block lets a tempo change act from here on without moving what has been played.
        ppq += numSamples * getBpm() / (60.0 * sampleRate);
        samples += numSamples;
    }
    // Must follow the test above; from the next block on, getPosition() reports the running
    // position instead of 0.
    wasPlaying = rolling;
    shownPpq.store(rolling ? ppq : 0.0, std::memory_order_relaxed);
    // The two zeros send the display back to the own metre and tempo.
    shownSignature.store(0, std::memory_order_relaxed);
    shownFollowedBpm.store(0.0, std::memory_order_relaxed);
}

} // namespace quill
