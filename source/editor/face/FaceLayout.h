#pragma once

#include "editor/face/DisplayGeometry.h"

#include <juce_graphics/juce_graphics.h>

namespace quill::face
{

// Where the face's controls sit, in design pixels of the 1120 x 776 canvas. The places follow the plot's
// columns and the panels of DisplayGeometry.h: the right-hand controls end where the plot ends, the shape
// buttons start where it starts, and neighbours keep their gaps.

// The right edge of the plot, which the controls of the right-hand column end at.
inline constexpr int plotRight = display::plotLeft + display::plotWidth;

// A control of the right-hand column: its right edge on the plot's.
inline juce::Rectangle<int> rightColumn(int y, int width, int height)
{
    return {plotRight - width, y, width, height};
}

// The top bar: the preset menu, the build badge under the logo, the A/B slots and the mode pair.
inline const juce::Rectangle<int> presetBox{407, 19, 290, 44};
inline const juce::Rectangle<int> aboutBadge{244, 54, 144, 13};
inline const juce::Rectangle<int> slotA{717, 22, 43, 39};
inline const juce::Rectangle<int> slotB = slotA.translated(46, 0);
inline const juce::Rectangle<int> copySlot{814, 22, 40, 39};
inline constexpr int syncModeWidth = 110;
inline constexpr int modeGap = 4;

// The selector row above the display panel.
inline const juce::Rectangle<int> zoom = rightColumn(80, 126, 24);
inline const juce::Rectangle<int> syncWaveform{zoom.getX() - 150, 80, 140, 24};
inline const juce::Rectangle<int> kickBehaviorBox{218, 80, 170, 25};
inline const juce::Rectangle<int> followButton{218, 79, 90, 26};
inline const juce::Rectangle<int> curveButton = followButton.translated(96, 0);
inline const juce::Rectangle<int> multipointButton{curveButton.getRight() + 12, 79, 116, 26};

// The tool row inside the display panel: the Sync curve's buttons and timings, the Kick scope's.
inline const int toolY = display::displayPanel.getY() + 9;
inline constexpr int toolHeight = 25;
inline const juce::Rectangle<int> kickWaveform{270, toolY, 132, toolHeight};
inline const juce::Rectangle<int> addNode{420, toolY, 82, toolHeight};
inline const juce::Rectangle<int> invert{848, toolY, 76, toolHeight};
inline const juce::Rectangle<int> holdTiming{594, toolY, 114, 24};
inline const juce::Rectangle<int> returnTiming{714, toolY, 125, 24};
inline const juce::Rectangle<int> previousHit{410, toolY, 28, toolHeight};
inline const juce::Rectangle<int> nextHit = previousHit.translated(34, 0);
// The scope's three spans, each 56 px after the one before.
inline const juce::Rectangle<int> firstSpan{480, toolY, 50, toolHeight};
inline constexpr int spanPitch = 56;
inline const juce::Rectangle<int> freeze{firstSpan.translated(2 * spanPitch, 0).getRight() + 12, toolY, 96,
                                         toolHeight};
inline const juce::Rectangle<int> copyReport{freeze.getRight() + 10, toolY, 164, toolHeight};
inline const juce::Rectangle<int> findHit{824, 145, 110, 17};

// The info row under the plot.
inline const juce::Rectangle<int> reference = rightColumn(326, 126, 18);
inline const juce::Rectangle<int> scopeOverview{display::plotLeft, 340, display::plotWidth, 14};

// The lower panel: undo and redo, the shape buttons under the plot's left edge, snap and offset, and the
// editors of the Kick target and the multi-point pattern filling the panel.
inline const juce::Rectangle<int> redo = rightColumn(365, 101, 25);
inline const juce::Rectangle<int> undo = redo.translated(-109, 0);
inline const juce::Rectangle<int> syncSnap = rightColumn(415, 126, 27);
inline const juce::Rectangle<int> offset{735, 415, 176, 30};
inline constexpr int shapeY = 398, shapeHeight = 62, shapeWidth = 168, shapePitch = 180, customWidth = 88;
inline juce::Rectangle<int> shapeButton(int index)
{
    return {display::plotLeft + index * shapePitch, shapeY, index < 3 ? shapeWidth : customWidth,
            shapeHeight};
}
inline const juce::Rectangle<int> lowerEditor = display::lowerPanel.reduced(20, 7);

// The control rows: the three knobs, the division menu and the dials of the Kick Curve and the pattern.
inline constexpr int knobY = 523, knobWidth = 234, knobHeight = 142;
inline const juce::Rectangle<int> depthKnob{84, knobY, knobWidth, knobHeight};
inline const juce::Rectangle<int> thresholdKnob{394, knobY, knobWidth, knobHeight};
inline const juce::Rectangle<int> returnKnob{666, knobY, knobWidth, knobHeight};
inline const juce::Rectangle<int> division = rightColumn(547, 102, 34);
inline const juce::Rectangle<int> holdDial{735, 518, 72, 72};
inline const juce::Rectangle<int> returnDial = holdDial.translated(0, holdDial.getHeight());
inline const juce::Rectangle<int> firstPointDial = holdDial.withWidth(183);
inline const juce::Rectangle<int> secondPointDial = returnDial.withWidth(183);
// In Kick Curve mode the timings stand beside the dials.
inline const juce::Rectangle<int> holdTimingBesideDial{810, 541, 108, 28};
inline const juce::Rectangle<int> returnTimingBesideDial{810, 612, 108, 28};

} // namespace quill::face
