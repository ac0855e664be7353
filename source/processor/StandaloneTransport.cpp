#include "processor/StandaloneTransport.h"

#include <cmath>

namespace quill
{

void StandaloneTransport::setBpm(double newBpm) noexcept
{
    if (std::isfinite(newBpm))
        bpm.store(juce::jlimit(minimumBpm, maximumBpm, newBpm), std::memory_order_relaxed);
}

void StandaloneTransport::setTimeSignature(int numerator, int denominator) noexcept
{
    const bool powerOfTwo = denominator > 0 && denominator <= 32 && (denominator & (denominator - 1)) == 0;
    if (numerator < 1 || numerator > 32 || !powerOfTwo)
        return;
    signature.store(((uint32_t)numerator << 16) | (uint32_t)denominator, std::memory_order_relaxed);
}

std::pair<int, int> StandaloneTransport::getTimeSignature() const noexcept
{
    const auto packed = signature.load(std::memory_order_relaxed);
    return {(int)(packed >> 16), (int)(packed & 0xffffu)};
}

juce::Optional<juce::AudioPlayHead::PositionInfo> StandaloneTransport::getPosition() const
{
    const auto [numerator, denominator] = getTimeSignature();
    const double quartersPerBar = numerator * 4.0 / denominator;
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
    info.setTimeInSamples(rolling && wasPlaying ? samples : 0);
    info.setIsPlaying(rolling);
    return info;
}

void StandaloneTransport::advance(int numSamples, double sampleRate) noexcept
{
    const bool rolling = blockRolling;
    if (!rolling || !wasPlaying)
    {
        // A stop rewinds; a start begins at bar 1.
        ppq = 0.0;
        samples = 0;
    }
    if (rolling && numSamples > 0 && std::isfinite(sampleRate) && sampleRate > 0.0)
    {
        ppq += numSamples * getBpm() / (60.0 * sampleRate);
        samples += numSamples;
    }
    wasPlaying = rolling;
    shownPpq.store(rolling ? ppq : 0.0, std::memory_order_relaxed);
}

} // namespace quill
