#pragma once

#include "metering/WaveformSnapshot.h"

#include <cstdint>
#include <memory>

namespace quill
{

class WaveformLanes;

// Why the Sync waveform lane shows what it shows.
enum class LaneStatus
{
    Ready,
    NotPlaying,
    KeyInactive,
};

// The editor's copy of the Sync waveform lanes and how it keeps it fresh: at most every 33 ms, only when the
// audio thread has written since the last read, and only a consistent copy replaces the stored one.
class WaveformPoller
{
public:
    static constexpr double pollIntervalMs = 33.0;

    struct Repaint
    {
        bool lane = false;      // the waveform lane area
        bool curveArea = false; // the curve display behind it
        bool legend = false;    // the legend row with the status text
        // The points that changed in any lane, when only the lane needs repainting: the audio thread
        // writes the points the playhead has just passed, a few dozen of the 1024 per poll.
        int firstPoint = 0, lastPoint = WaveformSnapshot::numPoints - 1;
    };

    WaveformPoller();

    // One refresh tick in Sync mode with a choice other than off. cyclePhase is the playhead's phase
    // (negative when the host is not playing), keyBusActive the published flag.
    Repaint poll(const WaveformLanes& lanes, int choice, double cyclePhase, bool keyBusActive,
                 double nowMs) noexcept;

    // Forgets the stored lanes (choice change, Sync/Kick change, leaving playback). Returns whether anything
    // visible was cleared, in which case the lane and the curve area need a repaint.
    bool clear() noexcept;

    const WaveformSnapshot& snapshot() const noexcept { return *stored; }
    LaneStatus status() const noexcept { return laneStatus; }

private:
    std::unique_ptr<WaveformSnapshot> stored;
    std::unique_ptr<WaveformSnapshot> scratch;
    std::uint64_t lastWaveformSeq = 0;
    double lastWaveformPoll = 0.0;
    bool havePolled = false;
    LaneStatus laneStatus = LaneStatus::Ready;
};

} // namespace quill
