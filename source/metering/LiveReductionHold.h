#pragma once

namespace quill
{

// The live gain-reduction readout's ballistics: the shown value follows the last block, the held peak stays
// for 620 ms and then releases at 36 dB/s, never below the shown value. Values in dB of reduction (>= 0).
class LiveReductionHold
{
public:
    static constexpr float visibleDb = 0.05f;
    static constexpr double holdMs = 620.0;

    // One refresh tick. reductionDb / reductionPeakDb are the published meter values; newBlock says whether
    // a block arrived since the previous tick, audioFlowing whether one arrived within the last 200 ms.
    // Returns whether the readout needs a repaint.
    bool update(float reductionDb, float reductionPeakDb, bool newBlock, bool audioFlowing, double nowMs,
                double dtSeconds) noexcept;

    float getShownReduction() const noexcept { return shownReduction; }
    float getHeldReduction() const noexcept { return heldReduction; }
    bool isHeldActive() const noexcept { return heldActive; }

private:
    float shownReduction = 0.0f;
    float heldReduction = 0.0f;
    double heldUntil = 0.0;
    bool heldActive = false;
};

} // namespace quill
