#pragma once

#include "metering/FreezeSnapshot.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace quill::scope
{

// The texts the Kick scope shows, as plain functions of its state.

// The scope records 120 frames per second.
constexpr double scopeFramesPerSecond = 120.0;
// Milliseconds covered by a number of scope frames.
constexpr double framesToMs(double frames) noexcept
{
    return frames * 1000.0 / scopeFramesPerSecond;
}

// value with exactly `decimals` places, fixed-point: juce::String(value, decimals) for one or more places,
// the rounded whole number for none (JUCE writes general notation, "491.667", when asked for zero places).
juce::String fixedText(double value, int decimals);

// max(20 log10(keyPeak), -60); -60 when keyPeak <= 0 or not finite.
float keyLevelDbfs(float keyPeak) noexcept;
// "-18.4 dBFS", or "≤ -60 dBFS" at or below the floor.
juce::String keyLevelText(float keyPeak);
// The cut as a gain: "-6.2 dB"; "0.0 dB" below 0.05 dB. cutValueText is the number alone ("-6.2", "0.0").
juce::String cutText(float reductionDb);
juce::String cutValueText(float reductionDb);
// A frame's age before the newest frame (index 239): "-8.3 ms"; "Freeze point" for 239 when frozen,
// "Now" when live.
juce::String frameAgeText(int index, bool frozen);

// The time-axis label k (0..4) of a view of spanFrames frames ending at viewEnd: "-250 ms", "-1 s",
// "-1.5 s"; at k = 4 with viewEnd 240: "Now" live, "Freeze point" frozen.
juce::String timeAxisLabel(int k, int spanFrames, int viewEnd, bool frozen);

// The hit counter over a frozen scope: "No hits", "1 hit", "7 hits", "Hit 2/7" (selected, 0-based index),
// "Preview 3/7" (previewed, which takes precedence over the selection).
juce::String hitCounterText(int hitCount, int selected, int previewed);

struct ButtonTexts
{
    juce::String text, title, description, tooltip;
};

// The Freeze button, live or frozen. status is the frozen status text ("Live Depth differs",
// "2 live settings differ", "Partial curve: 1.8 s limit", or empty).
struct FreezeTexts : ButtonTexts
{
    juce::String status;
};
FreezeTexts freezeButtonTexts(const FreezeSnapshot& snapshot, const FreezeSettings& live, bool kickCurve);

// The next-hit capture button: armed shows "Cancel".
ButtonTexts nextHitButtonTexts(bool armed, bool kickCurve);

// The find-hit button for retained hit number hitIndex (0-based) at window frame `frame`, earlier or later
// than the view. help is the accessibility help text. Outside any hit the button reads "Find hit".
struct FindHitTexts : ButtonTexts
{
    juce::String help;
};
FindHitTexts findHitTexts(int hitIndex, int frame, bool earlier);

// The overview strip's accessibility value text and help (also its tooltip).
juce::String overviewValueText(int spanFrames, int viewEnd);
juce::String overviewHelpText(bool fullSpan, bool rulerIdle);
// A typed overview value: a number of frames, or a time ("ms" or "s") read as frames at 120 Hz.
std::optional<double> parseOverviewValue(const juce::String& text);

// Inspection values: "Gap" between two hit frames ("41.7 ms"), a Curve hit's span ("350 ms", "1.25 s"),
// a range's duration ("8.3 ms").
juce::String gapText(int frames);
juce::String curveSpanText(float seconds);
juce::String framesDurationText(int frames);

} // namespace quill::scope
