/*
 * Runs a plug-in as a host would, on a thread of its own that fills a block, has it processed in
 * place, checks the output and sleeps until the next block is due. Starting stops any earlier run
 * first, so the plug-in is prepared and released only while that thread is not running. The
 * counters are atomics that carry on across restarts.
 */
#include "SoakAudio.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace soak
{

SoakAudio::SoakAudio(juce::AudioPluginInstance& p, SoakTransport& t, uint32_t seed)
    : plugin(p), transport(t), random(seed)
{
}

SoakAudio::~SoakAudio()
{
    stop();
}

void SoakAudio::start(double sampleRate, int blockSize)
{
    stop();
    transport.sampleRate = sampleRate;
    plugin.setPlayHead(&transport);
    plugin.setRateAndBufferSizeDetails(sampleRate, blockSize);
    plugin.prepareToPlay(sampleRate, blockSize);
    running = true;
    thread = std::thread([this, sampleRate, blockSize] { run(sampleRate, blockSize); });
}

void SoakAudio::stop()
{
    // Makes a repeated stop harmless: start and the destructor both call it, perhaps with no
    // thread running.
    if (!thread.joinable())
        return;
    running = false;
    // Joining first keeps the release from overlapping a block still being processed.
    thread.join();
    plugin.releaseResources();
}

void SoakAudio::run(double sampleRate, int blockSize)
{
    juce::AudioBuffer<float> buffer(4, blockSize);
    juce::MidiBuffer midi;
    auto& parameters = plugin.getParameters();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int nextParameter = 0;
    const auto period = std::chrono::duration<double>(blockSize / sampleRate);
    // At 48000 Hz and 512 samples this is about 0.27 per block, at 93.75 blocks a second; 2048
    // samples at 44100 Hz would give 1.16, so it is capped at 1.
    const float writeChance = (float)std::min(1.0, 25.0 * blockSize / sampleRate);
    auto next = std::chrono::steady_clock::now();

    while (running.load())
    {
        // Automation: about 25 writes a second whatever the block size (a busy lane, not one that grows
        // with the block rate), every parameter in turn (the host's bypass too).
        if (!parameters.isEmpty() && unit(random) < writeChance)
        {
            parameters[nextParameter]->setValue(unit(random));
            nextParameter = (nextParameter + 1) % parameters.size();
            ++writes;
        }

        // The tempo is read once per block, so a change from the message thread reaches the key at
        // the next one.
        const double beat = 60.0 / transport.bpm.load();
        for (int i = 0; i < blockSize; ++i)
        {
            const double seconds = (double)(transport.samplePosition + i) / sampleRate;
            const double t = std::fmod(seconds, beat);
            const float program = 0.3f * (float)std::sin(2.0 * M_PI * 110.0 * seconds);
            const float key = (float)(0.9 * std::exp(-t * 30.0) *
                                      std::sin(2.0 * M_PI * (50.0 + 100.0 * std::exp(-t * 40.0)) * t));
            buffer.setSample(0, i, program);
            buffer.setSample(1, i, -program);
            buffer.setSample(2, i, key);
            buffer.setSample(3, i, key);
        }
        plugin.processBlock(buffer, midi);

        bool bad = false;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
            {
                const float s = buffer.getSample(c, i);
                bad = bad || !std::isfinite(s) || std::abs(s) > 1.0f;
            }
        if (bad)
            ++badBlockCount;
        ++blockCount;
        // Advancing after the block means the plug-in was shown the position of the block's first
        // sample.
        transport.advance(blockSize);

        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
        const auto now = std::chrono::steady_clock::now();
        if (next < now - std::chrono::milliseconds(100)) // far behind (a sanitizer's pause): start afresh
            next = now;
        std::this_thread::sleep_until(next);
    }
}

} // namespace soak
