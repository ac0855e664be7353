#pragma once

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
    float keyLevelDb = -72.0f; // at least -72
    float thresholdDb = -30.0f;
    float depthDb = 24.0f;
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

    bool operator==(const KickStatus& o) const noexcept
    {
        return state == o.state && keyPeakShown == o.keyPeakShown && keyPeak == o.keyPeak &&
               thresholdShownValid == o.thresholdShownValid && thresholdShown == o.thresholdShown &&
               programSilent == o.programSilent;
    }
    bool operator!=(const KickStatus& o) const noexcept { return !(*this == o); }
};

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
