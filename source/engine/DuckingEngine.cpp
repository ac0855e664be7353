#include "engine/DuckingEngine.h"

namespace quill
{

void DuckingEngine::prepare(double newHostSampleRate) noexcept
{
    hostSampleRate = newHostSampleRate;
    vector::chooseInstructionSet();
    gainComputer.prepare(newHostSampleRate);
    kickCurveEngine.prepare(newHostSampleRate);
    reset();
}

void DuckingEngine::reset() noexcept
{
    gainComputer.reset();
    kickCurveEngine.reset(1.0f);
    kickCurveActive = false;
    bypassMix = 1.0f;
    bypassMixInitialised = false;
    lastBlockKick = false;
    clock.reset();
}

BlockSettings DuckingEngine::makeBlockSettings(const RawParameters& params,
                                               const BlockTiming& timing) noexcept
{
    BlockSettings settings;
    settings.mode = isSwitchOn(params.mode) ? modeKick : modeSync;
    settings.curve = blockCurve(params);
    settings.cycleLength = timing.cycleLength;
    settings.depth = params.depth;
    settings.recovery = params.recovery;
    settings.threshold = params.threshold;
    return settings;
}

void DuckingEngine::switchEngine(bool curveActive) noexcept
{
    // Carry the gain the listener hears over to the engine that takes over, so the switch does not click.
    const float currentGain = kickCurveActive ? kickCurveEngine.getGain() : gainComputer.getGain();
    kickCurveEngine.reset(currentGain);
    gainComputer.resetDetector(currentGain);
    kickCurveActive = curveActive;
}

} // namespace quill
