#pragma once

namespace quill
{

// Ballistics of one signal meter in the editor: the level falls at 64 dB/s and jumps up at once; the held
// peak stays for 620 ms and then releases at 36 dB/s, never below the level. Values in dBFS, floored at -72.
class PeakLane
{
public:
    static constexpr float floorDb = -72.0f;
    static constexpr double holdMs = 620.0;

    struct Update
    {
        bool levelChanged = false;
        bool overChanged = false; // only for over-capable lanes
        bool needsRepaint = false;
    };

    // One refresh tick with the new linear peak, the time now (ms) and the seconds since the previous tick.
    Update update(float linearPeak, double nowMs, double dtSeconds, bool overCapable) noexcept;

    float getLevel() const noexcept { return level; }
    float getHeld() const noexcept { return held; }
    double getHoldUntil() const noexcept { return holdUntil; }
    bool isOver() const noexcept { return held >= 0.0f; }

    // The decibel value a linear peak shows as: -72 for silence and for anything that is not a number.
    static float toDisplayDb(float linearPeak) noexcept;

private:
    // A fresh meter shows silence; starting at 0 dBFS would flash "FULL SCALE" on every editor open.
    float level = floorDb;
    float held = floorDb;
    double holdUntil = 0.0;
};

} // namespace quill
