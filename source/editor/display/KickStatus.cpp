#include "editor/display/KickStatus.h"

#include "editor/look/ThemeHelpers.h"

#include <algorithm>
#include <cmath>

namespace quill::display
{
namespace
{
float tenth(float v) noexcept
{
    return std::round(10.0f * v) / 10.0f;
}
} // namespace

double hitMemoryMs(double hitIntervalMs) noexcept
{
    constexpr double shortest = 2000.0, longest = 6000.0;
    if (!std::isfinite(hitIntervalMs) || hitIntervalMs <= 0.0)
        return shortest;
    return std::clamp(2.5 * hitIntervalMs, shortest, longest);
}

KickStatus decideKickStatus(const KickStatusInputs& in) noexcept
{
    KickStatus s;
    const bool keyHeard = in.keyLevelDb > -72.0f;
    if (!in.audioFlowing)
        s.state = 0;
    else if (in.bypassShown)
        s.state = 1;
    else if (!in.keyActive)
        s.state = 2;
    else if (in.gateShown && in.duckingShown)
        s.state = 9;
    else if (in.gateShown)
        s.state = in.depthDb > 0.0f ? 8 : 7;
    else if (in.duckingShown)
        s.state = 10;
    else if (in.hitFlash > 0.12f)
        s.state = 6;
    else if (in.msSinceHit >= 0.0 && in.msSinceHit < hitMemoryMs(in.hitIntervalMs))
        s.state = 5; // the detector is triggering on this key, whatever the meter shows between two hits
    else if (keyHeard)
        s.state = in.keyLevelDb < in.thresholdDb ? 4 : 5;
    else
    {
        s.state = 3;
        s.routingHelp = !in.keyHeardBefore;
    }

    const bool readoutState = s.state == 5 || s.state == 6 || s.state == 8 || s.state == 9 || s.state == 10;
    if (readoutState && keyHeard && in.inputLevelDb <= -72.0f)
    {
        s.programSilent = true; // the key is heard, the program is not
        return s;
    }
    if ((readoutState || s.state == 4) && keyHeard)
    {
        s.keyPeakShown = true;
        s.keyPeak = tenth(in.keyLevelDb);
    }
    if (readoutState || s.state == 4)
    {
        s.thresholdShownValid = true;
        s.thresholdShown = tenth(in.thresholdDb);
    }
    return s;
}

KickStatusText describeKickStatus(const KickStatus& s, bool curveBehaviour, bool hostBypassed, float depthDb,
                                  bool curvePlaying, bool duckingShown)
{
    struct Row
    {
        const char* status;
        juce::Colour colour;
        const char* hint;
    };
    const Row rows[] = {
        {"Waiting for audio", Palette::stone, "Start playback to check Kick Key."},
        {"Bypassed", Palette::salmon, "Enable the effect in your host to apply ducking."},
        {"Key input inactive", Palette::salmon, ""},
        {"Key input silent", Palette::stone, ""},
        {"Waiting for hit", Palette::amberLight, "Lower Threshold if the kick is not triggering."},
        {"Recent key signal", Palette::amberLight, ""},
        {"Kick detected", Palette::amber, ""},
        {"Gate open", Palette::amber, "Raise Depth to apply a cut."},
        {"Holding duck", Palette::amber, "Key is holding the duck. Raise Threshold for shorter holds."},
        {"Ducking", Palette::amber, "Return starts when the key falls below the close line."},
        {"Returning", Palette::skyBlue, "Key is quiet. Return sets how fast the audio opens."},
    };
    const auto& row = rows[juce::jlimit(0, 10, s.state)];
    KickStatusText t{row.status, row.colour, row.hint};
    t.routingLines = s.state == 2 || (s.state == 3 && s.routingHelp);
    t.warning = row.colour == Palette::salmon;
    t.quiet = row.colour == Palette::stone;

    if (curveBehaviour && s.state != 0 && s.state != 2 && !hostBypassed)
    {
        t.status = depthDb <= 0.0f ? "No depth"
                   : curvePlaying  ? "Playing curve"
                   : duckingShown  ? "Finishing"
                                   : "Waiting";
        t.colour = Palette::steelBlue;
        t.hint = depthDb <= 0.0f ? "Raise Depth to apply a cut."
                                 : "Target and duration changes apply on the next kick hit.";
        t.routingLines = false;
        t.warning = t.quiet = false;
    }
    if (s.programSilent)
        t.hint = "Program input is silent.";
    return t;
}

} // namespace quill::display
