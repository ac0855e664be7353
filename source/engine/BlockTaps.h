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
// - Per sample, in order: writeScopeSample() in Kick mode only, then accumulateWaveformSample() only when
//   waveformRecording() returned true. Input values are before the gain, output values after it (and after
//   the bypass blend). A mono program bus passes its single channel as both input and output right for
//   the scope, and hasInR false to the waveform lanes; missing key channels read 0.
// - endWaveformBlock() closes every block after the last sample.
// - publishMeters() comes last with the block's results; the taps own the hit and block counters.
struct NullBlockTaps
{
    void beginWaveformBlock(double /*cyclePhaseAtStart*/, double /*phasePerSample*/, bool /*hasMain*/,
                            bool /*hasKey*/) noexcept
    {
    }
    bool waveformRecording() const noexcept { return false; }
    void accumulateWaveformSample(float /*inL*/, float /*inR*/, bool /*hasInR*/, float /*outL*/,
                                  float /*outR*/, float /*keyL*/, float /*keyR*/, bool /*hasKeyL*/,
                                  bool /*hasKeyR*/) noexcept
    {
    }
    void endWaveformBlock() noexcept {}
    bool scopeLevelsEnabled() const noexcept { return false; }
    void writeScopeSample(float /*keyEnvelope*/, float /*gain*/, bool /*hit*/, bool /*gateOpen*/,
                          float /*hitValue*/, bool /*levelsEnabled*/, float /*inL*/, float /*inR*/,
                          float /*keyL*/, float /*keyR*/, float /*outL*/, float /*outR*/) noexcept
    {
    }
    void resetScopeHistory() noexcept {}
    void clearReductionHold() noexcept {}
    void publishMeters(const BlockResults& /*results*/) noexcept {}
};

} // namespace quill
