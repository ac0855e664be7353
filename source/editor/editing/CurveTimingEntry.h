#pragma once

#include "editor/controls/TimingLabel.h"
#include "editor/editing/EditGesture.h"
#include "editor/editing/HistoryParameters.h"
#include "editor/face/ControlVisibility.h"
#include "engine/DuckCurve.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill
{

class PlinthProcessor;

// The two timing labels (where the Custom curve's hold ends and where full volume returns) and their typed
// entries: the curve they describe, the cycle length that turns its phases into times, the texts they show
// and the undo step a typed value makes. The labels follow the host's tempo and bar on each tick.
class CurveTimingEntry
{
public:
    // What the entries read of the face around them.
    class Host
    {
    public:
        virtual ~Host() = default;
        // The mode, the Kick behaviour, the Custom and pattern switches.
        virtual const ControlState& shownControls() const = 0;
        // The Sync division chosen in its box (0 = 1/8 .. 3 = 1 bar).
        virtual int divisionIndex() const = 0;
    };

    CurveTimingEntry(Host& host, PlinthProcessor& processor, HistoryParameters& parameters,
                     EditRecorder& recorder);

    // Configures both labels and adds them, hidden, to `parent`.
    void addTo(juce::Component& parent);

    TimingLabel& getLabel(bool fullVolume) noexcept { return fullVolume ? fullVolumeLabel : holdEndsLabel; }
    // Whether either label has its text field open.
    bool isOpen() const { return holdEndsLabel.isBeingEdited() || fullVolumeLabel.isBeingEdited(); }

    // The curve as it plays: the ready shape, or the Custom curve from its parameters.
    DuckCurve currentCurve() const;
    // The cycle the timings are measured against, in seconds (0 when there is no length).
    double cycleSeconds() const;

    // Writes the curve's timings into the labels (not into one being typed in or showing a rejection).
    void refresh();
    // Ends rejections that have run their time and follows a changed cycle length.
    void tick(double nowMs);

private:
    void configure(TimingLabel& label, bool isFullVolume, juce::Component& parent);
    void apply(TimingLabel& label, bool isFullVolume);
    bool timingsApply() const;

    Host& host;
    PlinthProcessor& plinth;
    HistoryParameters& parameters;
    EditRecorder& recorder;
    TimingLabel holdEndsLabel, fullVolumeLabel;
    bool needsRefresh = false;
    double shownCycleSeconds = 0.0;
};

} // namespace quill
