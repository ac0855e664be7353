#pragma once

#include "editor/controls/AnimatedButton.h"
#include "editor/controls/NumericSlider.h"
#include "editor/controls/ScopeCaptureButton.h"
#include "editor/editing/HistoryParameters.h"
#include "editor/face/FaceState.h"
#include "editor/scope/KickScopeInput.h"
#include "editor/scope/KickScopePainter.h"
#include "editor/scope/ScopeNavigation.h"
#include "editor/scope/ScopeOverviewPainter.h"
#include "metering/KickScopeModel.h"
#include "processor/PlinthProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

namespace quill
{

// The Kick scope: the live or frozen picture of the key, the gate and the applied cut over the display,
// the captured inspection in the lower panel while frozen, and everything a producer does with them: freeze
// and resume, next-hit capture, spans, hit selection, the ruler, the overview strip, the threshold drag,
// wheel zoom and pan, the keys and the clipboard report. It paints in canvas coordinates; the pointer and
// keys of its area, which the editor routes to it, are read by its input (KickScopeInput).
class KickScopeView : public juce::Component
{
public:
    // What the scope asks of the editor around it (what it shows of the editor's state it reads from the
    // face state).
    class Host
    {
    public:
        virtual ~Host() = default;
        // The face beneath the scope (the panels and, with `withReadout`, the live reduction readout that
        // the display shows above the plot): the scope covers it and paints it first.
        virtual void paintUnderneath(juce::Graphics& g, bool withReadout) = 0;
        // The scope froze or resumed, or whether the selected hit is out of view changed: the controls'
        // visibility follows.
        virtual void scopeStateChanged(bool frozen, bool selectedHitOutOfView) = 0;
        // A span was chosen: it is saved with the editor's settings.
        virtual void scopeSpanChosen() = 0;
        // The threshold line's drag is one gesture of the Threshold control.
        virtual bool beginThresholdDrag() = 0;
        virtual void endThresholdDrag() = 0;
    };

    // The editor's controls that belong to the scope (they stay in the editor's focus order).
    struct Controls
    {
        std::array<AnimatedButton*, 3> spans;
        AnimatedButton& freeze;
        AnimatedButton& copyReport;
        ScopeCaptureButton& nextHit;
        AnimatedButton& findHit;
        AnimatedButton& previousHit;
        AnimatedButton& nextHitArrow;
        NumericSlider& threshold;
        NumericSlider& recovery;
    };

    KickScopeView(Host& host, const FaceStateSource& face, PlinthProcessor& processor,
                  const HistoryParameters& parameters, Controls controls);

    void setOverview(ScopeOverviewControl& overviewControl) noexcept
    {
        overview = &overviewControl;
        input.setOverview(overviewControl);
    }
    // The pointer and keys of the scope's area and of the overview strip.
    KickScopeInput& getInput() noexcept { return input; }

    void paint(juce::Graphics& g) override;
    // The Follow diagram's highlight (lit while the Return control is in use).

    // One refresh step in Kick mode.
    void refresh(double nowMs, double elapsedMs);

    // Actions.
    void setFrozen(bool frozen);
    void setSpan(int index, std::optional<double> overviewFrame = {},
                 std::optional<double> pointerFraction = {});
    void selectHit(int index);
    void stepHit(bool next);
    void findSelectedHit();
    void toggleNextHitCapture();
    void copyReport();
    // A switch between Sync and Kick, or a restored session: a frozen scope resumes, a capture is cancelled.
    void modeChanged();
    void restoredState();
    // The span saved with the editor's settings (500, 1000 or 2000 ms).
    void restoreSpanMs(int ms);
    int getSpanMs() const noexcept;
    void updateButtons();

    const KickScopeModel& getModel() const noexcept { return model; }
    const scope::ScopeNavigation& getNavigation() const noexcept { return navigation; }

    // What the input asks of the view: the navigation it moves, a redraw after the view moved, the time of
    // the latest refresh, and the threshold line's drag as one gesture of the Threshold control.
    scope::ScopeNavigation& getNavigation() noexcept { return navigation; }
    void viewChanged();
    double now() const;
    bool beginThresholdDrag() { return host.beginThresholdDrag(); }
    void endThresholdDrag() { host.endThresholdDrag(); }

    // The live traces (tests compare a picture built frame by frame with one drawn whole).
    scope::LiveTraces& getLiveTraces() noexcept { return painter.getLiveTraces(); }

    void repaintCanvas(juce::Rectangle<int> area);

private:
    FreezeSettings liveFreezeSettings() const;
    scope::ScopePaintState paintState(const FaceState& state) const;
    void entered(bool frozen);

    Host& host;
    const FaceStateSource& face;
    PlinthProcessor& plinth;
    const HistoryParameters& parameters;
    Controls controls;
    KickScopeInput input;
    ScopeOverviewControl* overview = nullptr;

    KickScopeModel model;
    scope::ScopeNavigation navigation;
    scope::KickScopePainter painter;
    scope::ScopeOverviewPainter overviewPainter;
    std::uint64_t generation = 0;
    float thresholdHighlight = 0.0f, recoveryHighlight = 0.0f;
    double thresholdChangedAt = -1.0e9;
    float shownThreshold = 0.0f;
    double reportCopiedUntilMs = 0.0;
    double lastRefreshMs = -1.0;
    juce::String frozenStatus;
    FreezeSettings shownLiveSettings;
    bool hitOutOfView = false;
    float shownWaveScale = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KickScopeView)
};

} // namespace quill
