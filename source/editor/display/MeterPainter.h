#pragma once

#include "editor/display/HostRoutingLines.h"
#include "editor/display/KickStatus.h"
#include "editor/face/PainterLayout.h"
#include "metering/LiveReductionHold.h"
#include "metering/PeakLane.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace quill::display
{

// "+1.2 dBFS", "-0.03 dBFS", "<0 dBFS"...
juce::String signedDbfsText(float db);

// The text of a meter's value: "Silent", the signed dBFS text (over-capable meters) or "-12.3 dBFS".
juce::String meterValueText(float level, bool overCapable);

// Where a meter's bar ends and its held peak sits, in canvas units from the slot's left (the held peak
// -1 when none shows), and how many of its scale marks are lit.
float meterBarWidth(float level) noexcept;
float meterHeldCentre(const PeakLane& lane, bool overCapable) noexcept;
int meterLitMarks(float level) noexcept;

// One signal meter in its slot: caption, value (its text given), segmented bar, held peak, scale; the key
// meter marks the Threshold. Only the parts under the clip are drawn.
void paintMeter(juce::Graphics& g, int x, const juce::String& caption, juce::Colour colour,
                const PeakLane& lane, bool overCapable, const juce::String& valueText,
                std::optional<float> thresholdDb = std::nullopt);

// The live reduction readout's figures, as texts.
struct ReadoutTexts
{
    juce::String value{"0.0"}, held{juce::String::fromUTF8("\xe2\x80\x94")};
    static ReadoutTexts of(const LiveReductionHold& hold);
    bool operator==(const ReadoutTexts& o) const { return value == o.value && held == o.held; }
};

// The live reduction readout above the display's right end.
void paintLiveReduction(juce::Graphics& g, const LiveReductionHold& hold, const ReadoutTexts& texts);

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
