#pragma once

#include "engine/EngineTypes.h"

#include <cstdint>

namespace quill
{

// What an LV2 host's time:Position reached us with, as JUCE's LV2 wrapper hands it over: the wrapper
// forgets the position at every block, fills it only in blocks where the host sent a time:Position event,
// and reads the quarter-note position only from time:beat. Ardour and jalv send time:frame, time:bar and
// time:barBeat instead, and only when the transport changes, so without help Sync mode would never see a
// musical position in those hosts.
struct Lv2PositionReport
{
    HostPosition position; // what the play head returned this block (present = an event arrived)
    bool hasFrame = false;
    int64_t frame = 0;
    bool hasBar = false;
    int64_t bar = 0;
};

// Keeps the last position an LV2 host sent, advances it by the block length while the host says it is
// playing, and derives the quarter-note position from the frame and the tempo when time:beat is missing.
// Hosts that send time:beat in every block pass through unchanged. Audio thread only; no allocation.
class Lv2PositionAdapter
{
public:
    void reset() noexcept { haveLast = false; }

    // Returns the position to use for a block of numSamples samples at sampleRate.
    HostPosition adapt(const Lv2PositionReport& report, int numSamples, double sampleRate) noexcept;

private:
    HostPosition last;
    bool haveLast = false;
    int lastBlockLength = 0;
};

} // namespace quill
