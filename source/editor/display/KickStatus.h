#pragma once

#include "engine/ParameterDeclarations.h"

#include <juce_graphics/juce_graphics.h>

namespace quill::display
{

// What the Kick status row decides from: the values the refresh tick polled.
struct KickStatusInputs
{
    bool audioFlowing = false;
    bool bypassShown = false;
    bool keyActive = false;
    bool gateShown = false;
    bool duckingShown = false;
    float hitFlash = 0.0f;
    float keyLevelDb = -72.0f; // as the Kick Key meter shows it, at least -72
    // Milliseconds since the last accepted hit (negative or huge when there was none), and the time between
    // the last two hits (0 when unknown). Kicks come and go between ticks: between two hits the meter falls
    // towards silence while the detector is still triggering on every beat.
    double msSinceHit = 1.0e9;
    double hitIntervalMs = 0.0;
    // The key was heard since audio started flowing on an active key bus: a silence now is a gap in the kick
    // track, not a missing connection.
    bool keyHeardBefore = false;
    float thresholdDb = parameterDefault(presetPlace::threshold);
    float depthDb = parameterDefault(presetPlace::depth);
    float inputLevelDb = -72.0f;
};

// The record the row shows; compared on every tick so that only a change repaints.
struct KickStatus
{
    int state = 0;
    bool keyPeakShown = false;
    float keyPeak = 0.0f;
    bool thresholdShownValid = false;
    float thresholdShown = 0.0f;
    bool programSilent = false;
    bool routingHelp = false; // "Key input silent" for a key that never arrived: the routing steps

    bool operator==(const KickStatus& o) const noexcept
    {
        return state == o.state && keyPeakShown == o.keyPeakShown && keyPeak == o.keyPeak &&
               thresholdShownValid == o.thresholdShownValid && thresholdShown == o.thresholdShown &&
               programSilent == o.programSilent && routingHelp == o.routingHelp;
    }
    bool operator!=(const KickStatus& o) const noexcept { return !(*this == o); }
};

// How long an accepted hit keeps the row describing a triggering key: two seconds, or two and a half of the
// last intervals between hits for slower kicks, at most six seconds.
double hitMemoryMs(double hitIntervalMs) noexcept;

KickStatus decideKickStatus(const KickStatusInputs& in) noexcept;

// The words and colour of a status, with the Curve behaviour's own wording when it applies.
struct KickStatusText
{
    juce::String status;
    juce::Colour colour;
    juce::String hint; // empty: readouts instead (or the routing lines for states 2 and 3)
    bool routingLines = false;
    bool warning = false; // salmon states
    bool quiet = false;   // stone states
};

KickStatusText describeKickStatus(const KickStatus& status, bool curveBehaviour, bool hostBypassed,
                                  float depthDb, bool curvePlaying, bool duckingShown);

inline constexpr const char* routingLine1 =
    "FL Mixer  /  PLINTH on bass/synth  /  Kick > Sidechain to this track  /  Leave send at 0%";
inline constexpr const char* routingLine2 =
    "FL Wrapper > Processing > Connections > Kick Key  /  Select the Kick insert";

} // namespace quill::display
