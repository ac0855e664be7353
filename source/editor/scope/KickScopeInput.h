#pragma once

#include "editor/controls/AnimatedButton.h"
#include "editor/controls/NumericSlider.h"
#include "editor/editing/HistoryParameters.h"
#include "editor/scope/ScopeOverviewControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace quill
{

class KickScopeView;

// The pointer and keys of the Kick scope's area and of the overview strip under a frozen capture: the hover
// readout and the hit preview, a hit picked by its marker, the ruler (press, Shift-snap, endpoint grab,
// drag, Alt+arrows), the threshold line's drag, wheel zoom and pan, the overview drag, and the keys (Escape,
// arrows, Home/End, copy). It moves the view's navigation and asks the view for its actions; the view reads
// back the hover and the drags it paints.
class KickScopeInput : public ScopeOverviewControl::Owner
{
public:
    KickScopeInput(KickScopeView& view, const HistoryParameters& parameters, NumericSlider& threshold,
                   AnimatedButton& copyReport);

    void setOverview(ScopeOverviewControl& overviewControl) noexcept { overview = &overviewControl; }

    // The pointer and keys of the scope's area, in canvas coordinates.
    void pointerMove(const juce::MouseEvent& e);
    void pointerExit();
    void pointerEnteredEditor() noexcept { pointerOverEditor = true; }
    bool pointerDown(const juce::MouseEvent& e);
    void pointerDrag(const juce::MouseEvent& e);
    void pointerUp(const juce::MouseEvent& e);
    bool wheel(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel, bool overOverview);
    bool keyPressedInScope(const juce::KeyPress& key);

    // A freeze, a resume or a mode switch: the hover and the drags in progress end.
    void reset();

    // What the view paints of the pointer.
    const std::optional<float>& getHoverX() const noexcept { return hoverX; }
    bool isOverviewHovered() const noexcept { return overviewHovered; }
    bool isOverviewDragging() const noexcept { return overviewDragging; }
    bool isThresholdDragging() const noexcept { return thresholdDrag.active; }

    // ScopeOverviewControl::Owner
    void overviewMouse(const juce::MouseEvent& event, int kind) override;
    void overviewWheel(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void overviewDoubleClick() override;
    bool overviewAdjustable() const override;
    double overviewValue() const override;
    juce::Range<double> overviewRange() const override;
    juce::String overviewValueText() const override;
    void setOverviewValue(double frames) override;
    juce::String overviewHelp() const override;

private:
    void moveOverviewTo(float x, bool pressed);
    void endThresholdDrag();
    void setPointerCursor(const juce::MouseCursor& cursor);
    // The hit whose marker lies nearest x within reach, or -1 (only hits in view count).
    int hitNear(float x, float reach) const;
    // The frame under x, or with Shift the frame of a hit within the snap reach.
    int rulerFrameAt(float x, bool snapToHit) const;
    void repaintRuler();

    KickScopeView& view;
    const HistoryParameters& parameters;
    NumericSlider& threshold;
    AnimatedButton& copyReportButton;
    ScopeOverviewControl* overview = nullptr;

    std::optional<float> hoverX;
    bool pointerOverEditor = false;
    bool overviewHovered = false, overviewDragging = false;
    double overviewGrabOffset = 0.0;
    struct ThresholdDrag
    {
        bool active = false;
        float lastY = 0.0f;
        double value = 0.0;
    } thresholdDrag;

    JUCE_DECLARE_NON_COPYABLE(KickScopeInput)
};

} // namespace quill
