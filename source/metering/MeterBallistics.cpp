#include "metering/MeterBallistics.h"

#include "metering/MeterReadings.h"

namespace quill
{

MeterBallistics::Readings MeterBallistics::read(const MeterReadings& meters) noexcept
{
    Readings r;
    r.blockCount = meters.getBlockCount();
    r.keyLevel = meters.getKeyLevel();
    r.inputPeak = meters.getInputPeak();
    r.outputPeak = meters.getOutputPeak();
    r.reductionDb = meters.getReductionDb();
    r.reductionPeakDb = meters.getReductionPeakDb();
    return r;
}

MeterBallistics::Repaint MeterBallistics::tick(const Readings& readings, double nowMs) noexcept
{
    // The first tick has no previous one: nothing has elapsed yet.
    const double dt = haveTicked ? (nowMs - lastTickTime) / 1000.0 : 0.0;
    lastTickTime = nowMs;
    haveTicked = true;

    // The counter is compared for change only, so its wrap-around is harmless.
    const bool newBlock = readings.blockCount != lastBlockCount;
    if (newBlock)
    {
        lastBlockCount = readings.blockCount;
        lastBlockTime = nowMs;
        haveBlock = true;
    }
    const bool flowing = isAudioFlowing(nowMs);

    Repaint repaint;
    repaint.keyMeter =
        key.update(newBlock && flowing ? readings.keyLevel : 0.0f, nowMs, dt, false).needsRepaint;
    repaint.inputMeter = input.update(newBlock ? readings.inputPeak : 0.0f, nowMs, dt, true).needsRepaint;
    repaint.outputMeter = output.update(newBlock ? readings.outputPeak : 0.0f, nowMs, dt, true).needsRepaint;
    repaint.reductionReadout =
        reductionHold.update(readings.reductionDb, readings.reductionPeakDb, newBlock, flowing, nowMs, dt);
    return repaint;
}

} // namespace quill
