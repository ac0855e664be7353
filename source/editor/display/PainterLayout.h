#pragma once

#include "editor/FaceLayout.h"
#include "editor/display/DisplayGeometry.h"

#include <juce_graphics/juce_graphics.h>

namespace quill::display
{

// Where the painters draw their rows, captions, readouts and status boxes, and the regions they repaint, in
// design pixels of the 1120 x 776 canvas. The places follow the plot's columns and the panels of
// DisplayGeometry.h and the controls of FaceLayout.h that they sit beside.

// The plot's edges as drawing coordinates.
inline constexpr float plotLeftEdge = (float)plotLeft;
inline constexpr float plotRightEdge = (float)face::plotRight;

// A box from x to the plot's right edge.
inline juce::Rectangle<float> toPlotRight(float x, float y, float height) noexcept
{
    return {x, y, plotRightEdge - x, height};
}

//==============================================================================
// The display's title row: the view's title (or the frozen scope's badge) at the left, the legend beside it.

inline const juce::Rectangle<float> displayTitle{52.0f, 119.0f, 210.0f, 29.0f};

// A text of the legend row, after its swatch.
inline juce::Rectangle<float> legendText(float x, float width) noexcept
{
    return {x, 144.0f, width, 19.0f};
}

// The Offset caption's row above the plot, across the canvas, while the offset flag is hovered or dragged.
inline const juce::Rectangle<int> offsetCaptionRow{0, 136, 1120, 20};

// A scale label left of the plot, centred on the line at y, and the scale's unit above the labels.
inline juce::Rectangle<float> scaleLabel(float y, float height) noexcept
{
    return {53.0f, y - height / 2.0f, 29.0f, height};
}
inline const juce::Rectangle<float> syncScaleUnit{53.0f, 148.0f, 25.0f, 16.0f};
inline const juce::Rectangle<float> scopeScaleUnit = syncScaleUnit.withWidth(28.0f);

// The scale's labels, the plot and everything down to the info row (cached layers of the grid).
inline juce::Rectangle<int> gridLayerFrom(int top) noexcept
{
    return {40, top, 1036, infoRow.getY() - top};
}

// The labels left of a waveform lane: its name and its scale, their right edges in line.
inline juce::Rectangle<float> laneName(float y) noexcept
{
    return {44.0f, y, 35.0f, 12.0f};
}
inline juce::Rectangle<float> laneScale(float y) noexcept
{
    return {40.0f, y, 39.0f, 14.0f};
}

// The Sync display's cycle ruler under the plot: its start at the left, the next cycle at the right.
inline const juce::Rectangle<float> cycleRulerRow = plotRow(306.0f, 18.0f);
inline const juce::Rectangle<float> cycleRulerStart = cycleRulerRow.withWidth(95.0f);
inline const juce::Rectangle<float> cycleRulerEnd = cycleRulerRow.withLeft(963.0f);

//==============================================================================
// The info row under the plot (infoRow): the hints, readouts and the undo/redo message.

// A readout's cell in the info row.
inline juce::Rectangle<float> infoCell(float x, float width,
                                       float height = (float)infoRow.getHeight()) noexcept
{
    return {x, (float)infoRow.getY(), width, height};
}

// The undo/redo message: its box from the plot's left edge, the verb and the step's name inside.
inline const juce::Rectangle<float> historyBox{plotLeftEdge, (float)infoRow.getY() + 1.0f, 700.0f, 17.0f};
inline const juce::Rectangle<float> historyVerb = historyBox.withTrimmedLeft(4.0f).withWidth(43.0f);
inline const juce::Rectangle<float> historyStep = historyBox.withTrimmedLeft(51.0f).withTrimmedRight(4.0f);

// The Sync display's hint over the message's columns, and the snap step after it.
inline const juce::Rectangle<float> syncHint = infoCell(plotLeftEdge, historyBox.getWidth(), 18.0f);
inline const juce::Rectangle<float> snapStepName = infoCell(syncHint.getRight(), 56.0f, 18.0f);
inline const juce::Rectangle<float> snapStepValue = infoCell(snapStepName.getRight(), 78.0f, 18.0f);

// The recovery node's readout: its time, its cut and its position on the ramp.
struct NodeReadoutCells
{
    juce::Rectangle<float> timeName, time, cutName, cut, positionName, position;
};
inline const NodeReadoutCells nodeReadout{infoCell(84.0f, 60.0f),  infoCell(144.0f, 150.0f),
                                          infoCell(298.0f, 28.0f), infoCell(326.0f, 70.0f),
                                          infoCell(400.0f, 56.0f), infoCell(456.0f, 60.0f)};

// A readout chip's box inside its cell.
inline juce::Rectangle<float> chipBox(juce::Rectangle<float> cell) noexcept
{
    return {cell.getX() + 0.5f, cell.getY() + 1.5f, cell.getWidth() - 1.0f, cell.getHeight() - 3.0f};
}

// The timing readout while a handle or the timings are engaged: a chip each for Hold and the return point,
// the Depth chip after them.
inline const juce::Rectangle<float> holdChip = infoCell(78.0f, 117.0f);
inline const juce::Rectangle<float> returnChip = infoCell(199.0f, 147.0f);
inline const juce::Rectangle<float> depthChip = infoCell(350.0f, 82.0f);

// The hover readout comparing the two slots' cuts at the pointer.
struct CompareReadoutCells
{
    juce::Rectangle<float> phase, active, reference, difference;
};
inline const CompareReadoutCells compareReadout{infoCell(84.0f, 38.0f), infoCell(190.0f, 89.0f),
                                                infoCell(283.0f, 89.0f), infoCell(378.0f, 54.0f)};

// The hover readout of the curve alone: the phase of the cycle or bar, its time, the target cut, the hint.
struct HoverReadoutCells
{
    juce::Rectangle<float> unit, phase, time, cutName, cut, hint;
};
inline const HoverReadoutCells hoverReadout{infoCell(84.0f, 33.0f),  infoCell(117.0f, 48.0f),
                                            infoCell(165.0f, 75.0f), infoCell(242.0f, 60.0f),
                                            infoCell(302.0f, 59.0f), infoCell(365.0f, 67.0f)};

} // namespace quill::display
