#pragma once

namespace quill
{

struct HostPosition;

// Everything the block needs from the host clock, derived afresh at every block start.
struct BlockTiming
{
    bool positionPresent = false;
    bool tempoKnown = false; // the host gave a finite BPM above 0
    double bpm = 0.0;        // 0 when the tempo is unknown
    bool hasPpq = false;
    double ppq = 0.0;
    bool playing = false;
    bool offline = false;
    int numerator = 4;
    int denominator = 4;
    double beatsPerBar = 4.0;        // quarter notes per bar
    double cycleLength = 1.0;        // quarter-note beats
    double barOrigin = 0.0;          // beats; the host's last bar start for "1 Bar", else 0
    bool synced = false;             // the grid can be followed sample by sample
    double beatsPerSample = 0.0;     // 0 when not synced
    double blockStartPosition = 0.0; // beats, with the offset applied
    float cycleSeconds = 0.0f;       // 0 when the tempo is unknown
    double curveSeconds = 0.5;       // one cycle at the host tempo, or at 120 BPM without one
};

// Cycle length in quarter-note beats for a division index: 1/8, 1/4, 1/2, or one bar.
double cycleLengthForDivision(int divisionIndex, double beatsPerBar) noexcept;

// Derives the block's timing from the host position, the host sample rate and the raw division and
// offset parameters.
BlockTiming deriveBlockTiming(const HostPosition& host, double hostSampleRate, float rawDivision,
                              float rawSyncOffset) noexcept;

} // namespace quill
