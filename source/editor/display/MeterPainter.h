#pragma once

#include "editor/display/HostRoutingLines.h"
#include "editor/display/KickStatus.h"
#include "metering/LiveReductionHold.h"
#include "metering/PeakLane.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace quill::display
{

// Left edges of the three meter slots in the meter strip; the third holds the host tempo in Sync mode.
inline constexpr int meterSlotX[3] = {52, 400, 747};

// "+1.2 dBFS", "-0.03 dBFS", "<0 dBFS"...
juce::String signedDbfsText(float db);

// One signal meter in its slot: caption, value, segmented bar, held peak, scale; the key meter marks the
// Threshold.
void paintMeter(juce::Graphics& g, int x, const juce::String& caption, juce::Colour colour,
                const PeakLane& lane, bool overCapable, std::optional<float> thresholdDb = std::nullopt);

// The live reduction readout above the display's right end.
void paintLiveReduction(juce::Graphics& g, const LiveReductionHold& hold);

// Sync mode: the host tempo in the third slot and the transport line.
void paintHostTempo(juce::Graphics& g, float bpm, bool bypassed, bool following, int numerator,
                    int denominator);

// Kick mode: the status word with its icon, and the hint or the readouts.
// The routing lines are the host's own (see HostRoutingLines).
void paintKickStatus(juce::Graphics& g, const KickStatus& status, const KickStatusText& text, float hitFlash,
                     const RoutingLines& routing);

// Sync mode: the legend of the meters' held-peak marker and of the waveform lane.
void paintSyncLegend(juce::Graphics& g, int waveformChoice, const juce::String& laneStatus);

} // namespace quill::display
