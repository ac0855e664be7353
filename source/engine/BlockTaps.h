#pragma once

#include "engine/EngineTypes.h"

namespace quill
{

// The seams between the block process and metering. DuckingEngine::processBlock is a template on a Taps
// type with the members of NullBlockTaps below; the processor passes its metering side, tests and
// benchmarks pass NullBlockTaps or a recorder.
//
// Contract (all calls on the audio thread, inside processBlock, every member noexcept, no allocation,
// no locks):
// - A block of 0 samples makes no call at all.
// - scopeLevelsEnabled() is read once, before the first sample.
// - clearReductionHold() is called before the first sample when the block is bypassed or the mode changed
//   since the previous block; resetScopeHistory() when the previous block was in Kick mode and this one is
//   not.
// - beginWaveformBlock() opens every block, with the cycle phase at the block start (-1 when no cycle
//   position is published for this block), its increment per sample, and whether the main and key buses
//   have channels. waveformRecording() is queried once right after it.
// - After the audio of every chunk of samples (at most TapChunk::capacity, in order, covering the block),
//   writeChunk() with that chunk's samples when the chunk goes to the scope (Kick mode) or to the waveform
//   lanes (waveformRecording() returned true). Taps that want the samples one by one take sample j of the
//   chunk for the scope first, then for the lanes, then sample j + 1. Input values are before the gain,
//   output values after it (and after the bypass blend). A mono program bus passes its single channel as
//   both input and output right for the scope, and hasInR false to the waveform lanes; missing key channels
//   read 0.
// - endWaveformBlock() closes every block after the last sample.
// - publishMeters() comes last with the block's results; the taps own the hit and block counters.

// One chunk of samples as the taps receive it, one value per sample in each array.
struct TapChunk
{
    static constexpr int capacity = 128;

    int length = 0;
    bool scope = false;    // Kick mode: the scope gets these samples
    bool waveform = false; // the waveform lanes record them
    bool levelsEnabled = false;
    bool hasInR = false;
    bool hasKeyL = false;
    bool hasKeyR = false;
    float hitValue = 0.0f;

    float inL[capacity];
    float inR[capacity];
    float outL[capacity];
    float outR[capacity];
    float keyL[capacity];
    float keyR[capacity];
    float gain[capacity];        // applied, after the bypass blend
    float keyEnvelope[capacity]; // scope only
    bool hit[capacity];          // scope only
    bool gateOpen[capacity];     // scope only
};

struct NullBlockTaps
{
    void beginWaveformBlock(double /*cyclePhaseAtStart*/, double /*phasePerSample*/, bool /*hasMain*/,
                            bool /*hasKey*/) noexcept
    {
    }
    bool waveformRecording() const noexcept { return false; }
    void endWaveformBlock() noexcept {}
    bool scopeLevelsEnabled() const noexcept { return false; }
    void writeChunk(const TapChunk& /*chunk*/) noexcept {}
    void resetScopeHistory() noexcept {}
    void clearReductionHold() noexcept {}
    void publishMeters(const BlockResults& /*results*/) noexcept {}
};

} // namespace quill
