#include "ConformanceSupport.h"

#include <cmath>
#include <thread>

namespace conformance
{

const std::vector<ModeSetup>& allModes()
{
    static const std::vector<ModeSetup> modes{
        {"SyncReady", {{"mode", 0.0f}, {"shape", 0.0f}, {"depth", 36.0f}}},
        {"SyncCustom",
         {{"mode", 0.0f},
          {"customShape", 1.0f},
          {"syncNodeEnabled", 1.0f},
          {"syncNodePosition", 30.0f},
          {"syncNodeDepth", 80.0f},
          {"depth", 36.0f}}},
        {"SyncPattern",
         {{"mode", 0.0f}, {"patternEnabled", 1.0f}, {"patternCount", 12.0f}, {"depth", 36.0f}}},
        {"KickFollow", {{"mode", 1.0f}, {"kickBehavior", 0.0f}, {"threshold", -30.0f}, {"depth", 36.0f}}},
        {"KickCurve", {{"mode", 1.0f}, {"kickBehavior", 1.0f}, {"threshold", -30.0f}, {"depth", 36.0f}}},
    };
    return modes;
}

void processGuarded(juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& buffer, bool bypassed)
{
    juce::MidiBuffer midi;
    realtime_guard::Counts counts;
    {
        const realtime_guard::Scope guard;
        EXPECT_TRUE(guard.watchedBinaryMapped()) << "the guard cannot see the plug-in's code";
        if (bypassed)
            plugin.processBlockBypassed(buffer, midi);
        else
            plugin.processBlock(buffer, midi);
        counts = guard.counts();
    }
    EXPECT_TRUE(counts.clean()) << "audio thread: " << counts.allocations << " allocations, "
                                << counts.deallocations << " deallocations, " << counts.locks
                                << " locks in a block of " << buffer.getNumSamples();
}

double largestGainStep(double sampleRate)
{
    const double smoothing = 1.0 - std::exp(-1.0 / std::max(1.0, sampleRate * 0.00022));
    return smoothing + 2.0e-6;
}

void writeKick(juce::AudioBuffer<float>& buffer, int64_t startSample, double sampleRate)
{
    const double samplesPerBeat = sampleRate * 60.0 / 128.0;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const double t = std::fmod((double)(startSample + i), samplesPerBeat) / sampleRate;
        const float v =
            (float)(0.8 * std::exp(-t * 30.0) * std::sin(2.0 * juce::MathConstants<double>::pi * 60.0 * t));
        for (int c = 2; c < buffer.getNumChannels(); ++c)
            buffer.setSample(c, i, v);
    }
}

void audioLoop(juce::AudioPluginInstance& plugin, MovingTransport& transport, std::atomic<bool>& stop,
               int blockSize, bool* allFinite, std::atomic<int>* blocksDone, std::chrono::microseconds pause)
{
    juce::AudioBuffer<float> buffer(4, blockSize);
    while (!stop.load())
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(c), 0.5f, blockSize);
        writeKick(buffer, transport.sample, transport.sampleRate);
        processGuarded(plugin, buffer, false);
        if (allFinite != nullptr)
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    *allFinite = *allFinite && std::isfinite(buffer.getSample(c, i)) &&
                                 std::abs(buffer.getSample(c, i)) <= 0.5f;
        transport.sample += blockSize;
        if (blocksDone != nullptr)
            blocksDone->fetch_add(1);
        if (pause.count() > 0)
            std::this_thread::sleep_for(pause);
    }
}

} // namespace conformance
