#pragma once

#include "editor/display/EditorPoll.h"
#include "editor/display/HostRoutingLines.h"
#include "editor/display/KickStatus.h"
#include "editor/display/LiveReductionReadout.h"
#include "editor/face/FaceState.h"
#include "metering/LiveReductionHold.h"
#include "metering/PeakLane.h"
#include "metering/WaveformPoller.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace quill
{

// The meter strip under the controls: Program In and Out, the Kick Key meter with its Threshold mark or
// the host tempo, the Kick status row or the Sync legend. Runs the meters' ballistics, the live reduction
// hold (shown by the readout over the display) and the hit flash, and repaints only the parts that moved.
class MeterStripView : public juce::Component
{
public:
    MeterStripView(const FaceStateSource& face, LiveReductionReadout& readout);

    void paint(juce::Graphics& g) override;

    // One refresh step with the tick's poll of the processor.
    void refresh(const display::EditorPoll& poll, double nowMs, double dtSeconds);
    // The host whose routing steps the Kick status names (the one this plug-in runs in, unless told).
    void setRoutingHost(display::RoutingHost host);

    // A switch between Sync and Kick: the key meter, the hold and the status start afresh.
    void resetMode();

    const PeakLane& getLane(int index) const noexcept { return lanes[(size_t)index]; }
    const LiveReductionHold& getLiveReductionHold() const noexcept { return liveHold; }
    const display::KickStatus& getKickStatus() const noexcept { return kickStatus; }
    float getHitFlash() const noexcept { return hitFlash; }
    bool isAudioFlowing() const noexcept { return audioFlowing; }
    bool isBypassShown() const noexcept { return bypassShown; }
    LiveReductionReadout& getReadout() noexcept { return readout; }

    void repaintCanvas(juce::Rectangle<int> area);

private:
    void refreshMeters(double nowMs, double dtSeconds, bool kick);
    // Repaints the parts of meter `lane` (0 key, 1 input, 2 output) in slot x whose pixels or text changed.
    void refreshShown(int lane, int x);
    void refreshKickStatus(const FaceState& state, double nowMs);

    const FaceStateSource& face;
    LiveReductionReadout& readout;
    display::EditorPoll poll;

    std::array<PeakLane, 3> lanes; // key, input, output
    // What each meter shows: its value's text, its bar's end and its held peak in device pixels, its lit
    // scale marks and its over state. A repaint happens when one of these changes.
    struct Shown
    {
        juce::String text{"Silent"};
        int bar = 0, held = -1, marks = 0;
        bool over = false;
    };
    std::array<Shown, 3> shown;
    float deviceScale = 1.0f; // of the last paint
    LiveReductionHold liveHold;
    display::KickStatus kickStatus;
    std::int32_t lastBlockCount = -1, lastHitCount = 0;
    double lastBlockTime = -1.0e9, lastHitTime = -1.0e9;
    double hitIntervalMs = 0.0;  // between the last two hits, 0 when unknown
    bool keyHeardBefore = false; // since audio started flowing on an active key bus
    bool audioFlowing = false;
    float hitFlash = 0.0f;
    float shownBpm = -1.0f;
    std::pair<int, int> shownSignature{4, 4};
    bool bypassShown = false;
    display::RoutingLines routing = display::routingLinesFor(display::routingHostFor(juce::PluginHostType()));

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MeterStripView)
};

} // namespace quill
