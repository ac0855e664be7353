#pragma once

#include "editor/controls/AnimatedButton.h"
#include "editor/controls/ChoiceBox.h"
#include "editor/controls/NumericSlider.h"
#include "editor/controls/ScopeCaptureButton.h"
#include "editor/editing/HistoryParameters.h"
#include "editor/face/ControlVisibility.h"
#include "editor/scope/KickScopeView.h"
#include "editor/scope/ScopeOverviewControl.h"
#include "processor/PlinthProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace quill
{

// The Kick scope with its controls: the view, the overview strip under a frozen capture, the Kick waveform
// menu and the buttons around them (the three spans, Freeze, next-hit capture, Copy report, the hit arrows
// and Find hit), each titled, placed, given its place in the Tab order and wired to the view. The face shows
// the ones the mode calls for and keeps the waveform choice, which is an editor setting.
class KickScopePanel
{
public:
    KickScopePanel(KickScopeView::Host& host, const FaceStateSource& face, PlinthProcessor& processor,
                   const HistoryParameters& parameters, NumericSlider& threshold, NumericSlider& recovery);

    // Adds the buttons and the overview strip to the face, hidden until the mode shows them (the view
    // itself lies with the face's other views, behind every control).
    void addTo(juce::Component& face);
    // Shows the buttons and the overview strip the face's state calls for.
    void showFor(const ControlVisibility& visibility);
    void place();

    // A choice in the Kick waveform menu (0..6): the face follows it.
    std::function<void(int)> onWaveformChosen;

    KickScopeView& getView() noexcept { return view; }
    const KickScopeView& getView() const noexcept { return view; }
    ScopeOverviewControl& getOverview() noexcept { return overview; }
    AnimatedButton& getSpanButton(int index) noexcept { return *spanButtons[(size_t)index]; }
    AnimatedButton& getFreezeButton() noexcept { return freezeButton; }
    AnimatedButton& getCopyReportButton() noexcept { return copyReportButton; }
    ScopeCaptureButton& getNextHitButton() noexcept { return nextHitButton; }
    AnimatedButton& getFindHitButton() noexcept { return findHitButton; }
    AnimatedButton& getPreviousHitArrow() noexcept { return previousHitArrow; }
    AnimatedButton& getNextHitArrow() noexcept { return nextHitArrow; }
    WaveformSelector& getWaveformBox() noexcept { return waveformBox; }

private:
    AnimatedButton span500Button{"0.5 s"}, span1000Button{"1 s"}, span2000Button{"2 s"};
    std::array<AnimatedButton*, 3> spanButtons{&span500Button, &span1000Button, &span2000Button};
    AnimatedButton freezeButton{"Freeze"}, copyReportButton{"Copy report"};
    ScopeCaptureButton nextHitButton;
    AnimatedButton findHitButton{"Find hit"};
    AnimatedButton previousHitArrow{juce::String::fromUTF8("\xe2\x80\xb9")};
    AnimatedButton nextHitArrow{juce::String::fromUTF8("\xe2\x80\xba")};
    WaveformSelector waveformBox;
    KickScopeView view;
    ScopeOverviewControl overview{view.getInput()};

    JUCE_DECLARE_NON_COPYABLE(KickScopePanel)
};

} // namespace quill
