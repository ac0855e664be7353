#pragma once

#include "editor/face/DisplayGeometry.h"
#include "editor/face/EditorGeometry.h"
#include "editor/face/FaceLayout.h"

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
// The header: the wordmark over the build badge beside the logo, the line between the logo and the menus,
// the rule under the header across the control panel's columns, and the captions of the selector row.

inline const juce::Rectangle<float> productTitle = face::aboutBadge.toFloat().withY(16.0f).withHeight(36.0f);
inline const juce::Rectangle<float> logoDivider{228.0f, 16.0f, 1.0f, 44.0f};
inline const juce::Rectangle<float> headerRule{(float)controlPanel.getX(), 70.0f,
                                               (float)controlPanel.getWidth(), 1.0f};

inline juce::Rectangle<float> selectorCaption(float x, float width) noexcept
{
    return {x, 80.0f, width, 25.0f};
}
inline const juce::Rectangle<float> workflowCaption = selectorCaption(52.0f, 158.0f);
inline const juce::Rectangle<float> holdCaption = selectorCaption(250.0f, 45.0f);
inline const juce::Rectangle<float> fullVolumeCaption = selectorCaption(326.0f, 78.0f);
inline const juce::Rectangle<float> hostGridCaption = selectorCaption(550.0f, 226.0f);
inline const juce::Rectangle<float> kickCurveCaption = selectorCaption(550.0f, 374.0f);
inline const juce::Rectangle<float> followCaption = selectorCaption(412.0f, 520.0f);

//==============================================================================
// The display's title row: the view's title (or the frozen scope's badge) at the left, the legend beside it.

inline const juce::Rectangle<float> displayTitle{52.0f, 119.0f, 210.0f, 29.0f};

// The legend row: a swatch at x (a line, or the first of a dashed line's dashes) and the text after it.
inline juce::Rectangle<float> legendSwatch(float x) noexcept
{
    return {x, 152.5f, 14.0f, 2.5f};
}
inline juce::Rectangle<float> legendDash(float x) noexcept
{
    return {x, 153.0f, 3.0f, 1.5f};
}
inline juce::Rectangle<float> legendText(float x, float width) noexcept
{
    return {x, 144.0f, width, 19.0f};
}

// The offset flag on the plot's top edge at x, and the box that holds it with its outline.
inline juce::Rectangle<float> offsetFlag(float x) noexcept
{
    return {x - 10.0f, 146.0f, 20.0f, 10.0f};
}
inline juce::Rectangle<float> offsetFlagBox(float x) noexcept
{
    return offsetFlag(x).expanded(1.0f, 2.0f);
}

// The Offset caption's row above the plot, across the canvas, while the offset flag is hovered or dragged.
inline const juce::Rectangle<int> offsetCaptionRow{0, 136, editorsize::designWidth, 20};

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

//==============================================================================
// The Kick scope.

// The frozen scope's badge in the title row: its title, and the status line with its dot under it.
inline const juce::Rectangle<int> frozenBadge{52, 120, 210, 32};
inline const juce::Rectangle<float> frozenTitle =
    frozenBadge.toFloat().withTrimmedLeft(21.0f).withHeight(21.0f);
inline const juce::Rectangle<float> frozenStatus =
    frozenBadge.toFloat().withTrimmedLeft(30.0f).withTrimmedTop(17.0f).withHeight(14.0f);
inline const juce::Rectangle<float> frozenStatusDot{74.0f, 142.5f, 4.0f, 4.0f};

// Frozen, the hit counter over the Find hit button; live, the next-hit capture's box in its place, a little
// wider to the left for its icon. The capture's state after the icon; while capturing, its word and the time
// left over the four segments of its progress.
inline const juce::Rectangle<int> hitCounter = face::findHit;
inline const juce::Rectangle<int> captureStatus = hitCounter.withLeft(hitCounter.getX() - 4);
inline const juce::Rectangle<float> captureText =
    captureStatus.toFloat().withTrimmedLeft(17.0f).withTrimmedRight(5.0f);
inline const juce::Rectangle<float> capturingRow =
    captureStatus.toFloat().reduced(5.0f, 0.0f).withTrimmedTop(1.0f).withHeight(13.0f);
inline const juce::Rectangle<float> capturingName = capturingRow.withWidth(55.0f);
inline const juce::Rectangle<float> capturingTime = capturingRow.withTrimmedLeft(55.0f);
inline const juce::Point<float> captureIconCentre{827.5f, 153.5f};
inline const juce::Rectangle<float> missedMark{826.0f, 148.5f, 1.6f, 7.0f};
inline const juce::Rectangle<float> missedDot = missedMark.withY(157.0f).withHeight(1.6f);
inline juce::Rectangle<float> captureSegment(int i) noexcept
{
    return {825.0f + (float)i * 14.0f, 158.5f, 12.0f, 2.0f};
}

// The legend's tags with a short swatch: the hit's tick and the holding bar.
inline juce::Rectangle<float> legendTag(float x, float width) noexcept
{
    return {x, 145.0f, width, 17.0f};
}
inline const juce::Rectangle<float> hitSwatch{370.0f, 149.0f, 2.0f, 9.0f};
inline const juce::Rectangle<float> holdingSwatch{630.0f, 152.0f, 10.0f, 3.0f};

// The hover readout's box beside the pointer at px, on the side away from the plot's nearer edge.
inline juce::Rectangle<float> scopeHoverBox(float px, bool leftOfPointer) noexcept
{
    return {leftOfPointer ? px - 161.0f : px + 9.0f, 174.5f, 151.0f, 76.0f};
}

// The traces' columns, from just left of the plot (the Threshold handle) to past its right edge, from top
// down to the info row.
inline juce::Rectangle<int> traceColumnsFrom(int top) noexcept
{
    return {plotLeft - 4, top, plotWidth + 9, infoRow.getY() - top};
}
inline constexpr float thresholdHandleX = plotLeftEdge - 4.0f;

// The detector lines' labels at the key lane's foot, ending at the plot's right edge.
inline const juce::Rectangle<int> detectorLabelRow{808, 270, face::plotRight - 808, 15};
inline const juce::Rectangle<float> openLabel = detectorLabelRow.toFloat().withWidth(125.0f);
inline const juce::Rectangle<float> closeLabel = detectorLabelRow.toFloat().withLeft(939.0f);

// What a change of the waveform lane's scale repaints: its labels.
inline const juce::Rectangle<int> scopeLaneLabels{40, 236, 46, 32};

//==============================================================================
// The lower panel.

// A group's title at the panel's top left.
inline juce::Rectangle<float> lowerTitle(float width) noexcept
{
    return {52.0f, 367.0f, width, 26.0f};
}

// The captured inspection: the whole panel, its tag beside the title, the row of figures with the ruler's
// or the hit's tag at the plot's left edge, and the note under it.
inline const juce::Rectangle<int> inspectionPanel{40, 362, 1040, 110};
inline const juce::Rectangle<float> readOnlyTag{740.0f, 370.0f, 92.0f, 20.0f};
inline const juce::Rectangle<float> inspectionRow = plotRow(402.0f, 24.0f);
inline juce::Rectangle<float> inspectionCell(float x, float width) noexcept
{
    return inspectionRow.withX(x).withWidth(width);
}
inline const juce::Rectangle<float> inspectionTag{plotLeftEdge, 403.0f, 130.0f, 22.0f};
inline const juce::Rectangle<float> inspectionTagText = inspectionTag.reduced(7.0f, 0.0f);
inline const juce::Rectangle<float> inspectionNote = plotRow(444.0f, 20.0f);

// A ruler's measurement: the range's duration in the tag, the hits, then either the partial-capture note or
// the gate's time and the peak cut, and at the right whether the range runs off screen.
struct RulerInspectionCells
{
    juce::Rectangle<float> duration, hits, partial, gateName, gate, peakName, peak, offscreen;
};
inline const RulerInspectionCells rulerInspection{inspectionTagText,
                                                  inspectionCell(240.0f, 90.0f),
                                                  inspectionCell(340.0f, 540.0f),
                                                  inspectionCell(340.0f, 80.0f),
                                                  inspectionCell(420.0f, 165.0f),
                                                  inspectionCell(605.0f, 65.0f),
                                                  inspectionCell(670.0f, 165.0f),
                                                  inspectionRow.withLeft(951.0f)};

// A hit's figures: selected or previewed in the tag, its age, and the named figures (each cell holds the
// name and then the value), the curve span's up to the plot's right edge.
struct HitInspectionCells
{
    juce::Rectangle<float> state, age, keyPeak, frameCut, gap, curveSpan;
};
inline const HitInspectionCells hitInspection{
    inspectionTagText.withWidth(60.0f), inspectionCell(160.0f, 140.0f), inspectionCell(310.0f, 180.0f),
    inspectionCell(500.0f, 160.0f),     inspectionCell(670.0f, 145.0f), inspectionRow.withLeft(825.0f)};

// The Sync shape's captions over the Offset slider and the snap menu.
inline const juce::Rectangle<float> offsetCaption{(float)face::offset.getX(), 395.0f, 165.0f, 18.0f};
inline const juce::Rectangle<float> gridCaption{944.0f, 395.0f, 120.0f, 18.0f};

// Kick Follow: the note under the follow diagram, from the plot's left edge.
inline const juce::Rectangle<float> followNote{plotLeftEdge, 455.0f, 790.0f, 17.0f};

// The follow diagram (followDiagram): the return's track and the well around it, the scale under it.
inline const juce::Rectangle<float> followTrack = followDiagram.toFloat().reduced(4.0f).withHeight(34.0f);
inline const juce::Rectangle<float> followWell = followTrack.expanded(2.0f);
inline const juce::Rectangle<float> followScale =
    followTrack.withY(followTrack.getBottom() + 1.0f).withHeight(17.0f);

//==============================================================================
// The control panel's labels: the dividers between the groups, a title over each knob, the Sync cycle's
// title and figures across the middle (narrower beside the pattern's dials), the captions of the dials'
// rows, the pattern's point column and the timing column at the right.

inline juce::Rectangle<float> groupDivider(float x) noexcept
{
    return {x, 508.0f, 1.0f, 144.0f};
}

inline juce::Rectangle<float> knobTitle(const juce::Rectangle<int>& knob) noexcept
{
    return {(float)knob.getCentreX() - 100.0f, 496.0f, 200.0f, 25.0f};
}

inline const juce::Rectangle<float> cycleTimingTitle{354.0f, 496.0f, 544.0f, 25.0f};
inline const juce::Rectangle<float> hostSyncedTitle = cycleTimingTitle.withY(552.0f);
inline const juce::Rectangle<float> hostSyncedCycle = cycleTimingTitle.withY(591.0f).withHeight(22.0f);
inline const juce::Rectangle<float> hostSyncedTitleNarrow = hostSyncedTitle.withX(371.0f).withWidth(280.0f);
inline const juce::Rectangle<float> hostSyncedCycleNarrow = hostSyncedCycle.withX(371.0f).withWidth(280.0f);

// A dial row's caption, centred on the dial's row and ending short of it.
inline juce::Rectangle<float> dialCaption(const juce::Rectangle<int>& dial) noexcept
{
    return {657.0f, (float)dial.getCentreY() - 14.0f, 75.0f, 28.0f};
}

inline juce::Rectangle<float> pointColumn(float y, float height) noexcept
{
    return {658.0f, y, 258.0f, height};
}

inline juce::Rectangle<float> timingColumn(float y, float height) noexcept
{
    return {951.0f, y, 128.0f, height};
}

//==============================================================================
// The live reduction readout (readoutArea): its caption, figure and unit, the held peak and the bar, one
// pixel in from the readout's left and ending at the plot's right edge.

inline const float readoutLeft = (float)readoutArea.getX() + 1.0f;
inline const juce::Rectangle<float> readoutCaption = toPlotRight(readoutLeft, 118.0f, 13.0f);
inline const juce::Rectangle<float> readoutFigure{readoutLeft, 129.0f, 102.0f, 24.0f};
inline const juce::Rectangle<float> readoutUnit = toPlotRight(1052.0f, 133.0f, 18.0f);
inline const juce::Rectangle<float> readoutPeakName{readoutLeft, 148.0f, 60.0f, 12.0f};
inline const juce::Rectangle<float> readoutPeak = toPlotRight(1006.0f, 148.0f, 12.0f);
inline const juce::Rectangle<float> readoutBar = toPlotRight(readoutLeft, 160.0f, 3.0f);

// What a change of one of the readout's rows repaints: the readout's columns over the row and a pixel
// either side.
inline juce::Rectangle<int> readoutRowRepaint(juce::Rectangle<float> top,
                                              juce::Rectangle<float> bottom) noexcept
{
    const auto rows = top.getUnion(bottom).toNearestInt();
    return readoutArea.withY(rows.getY() - 1).withHeight(rows.getHeight() + 2);
}
inline const juce::Rectangle<int> readoutFigureRepaint = readoutRowRepaint(readoutFigure, readoutUnit);
inline const juce::Rectangle<int> readoutPeakRepaint = readoutRowRepaint(readoutPeakName, readoutPeak);
inline const juce::Rectangle<int> readoutBarRepaint = readoutRowRepaint(readoutBar, readoutBar);

//==============================================================================
// The meter strip.

// Left edges of the three meter slots in the meter strip; the third holds the host tempo in Sync mode.
inline constexpr int meterSlotX[3] = {52, 400, 747};

// The parts of a meter in its slot x: the slot over the strip's rows, its caption and value, the bar's well,
// and the parts a repaint can be limited to; the rows from the bar down and from the scale's figures down.
struct MeterParts
{
    static juce::Rectangle<int> slot(int x) { return meterStrip.withX(x).withWidth(330); }
    static juce::Rectangle<int> caption(int x) { return {x + 3, 680, 160, 19}; }
    static juce::Rectangle<int> value(int x) { return {x + 168, 680, 145, 19}; }
    static juce::Rectangle<float> well(int x) { return {(float)x + 3.0f, 705.0f, 310.0f, 9.0f}; }
    static juce::Rectangle<int> bar(int x) { return {x + 1, 703, 314, 13}; } // track, bar, held peak
    static juce::Rectangle<int> marks(int x) { return {x + 1, 714, 316, 7}; }
    static juce::Rectangle<int> endLabel(int x) { return {x + 248, 715, 65, 14}; }
    static juce::Rectangle<int> fromBar(int x) { return {x, 700, 318, 30}; }
    static juce::Rectangle<int> fromScale(int x) { return fromBar(x).withTop(endLabel(x).getY()); }
};

// Sync mode: the host tempo in the third slot, its transport line (the state, then the time signature's
// box) and what a change of the tempo repaints.
inline const juce::Rectangle<int> transportLine{meterSlotX[2], 702, 315, 15};
inline const juce::Rectangle<int> tempoRepaint{meterSlotX[2], 678, 320, 42};
inline const juce::Rectangle<float> tempoCaption{(float)meterSlotX[2], 680.0f, 150.0f, 19.0f};
inline const juce::Rectangle<float> tempoValue{897.0f, 680.0f, (float)transportLine.getRight() - 897.0f,
                                               19.0f};
inline const juce::Rectangle<float> transportState = transportLine.toFloat().withWidth(210.0f);
inline const juce::Rectangle<float> signatureBox{1006.0f, 702.5f, 56.0f, 14.0f};
inline const juce::Rectangle<float> signatureText{1012.0f, 702.0f, 44.0f, 15.0f};

// A cell of the status row (statusRow) under the meters.
inline juce::Rectangle<float> statusCell(float x, float width) noexcept
{
    return statusRow.toFloat().withX(x).withWidth(width);
}

// Kick mode: the status icon and word, then either the routing steps, a hint or the two live figures
// ("-12.3 dBFS" after "Key peak" and after "Threshold"); each to the row's right edge.
inline const juce::Point<float> statusIconCentre{61.0f, 738.5f};
inline const juce::Rectangle<int> statusIconRepaint = statusRow.withWidth(24);
inline const juce::Rectangle<int> statusWordRepaint = statusRow.withWidth(164);
inline const juce::Rectangle<float> statusWord = statusWordRepaint.toFloat().withLeft(72.0f);
inline const juce::Rectangle<int> statusHint = statusRow.withLeft(227);
inline const juce::Rectangle<int> routingRepaint = statusHint.withY(726).withHeight(24);
inline const juce::Rectangle<float> routingFirstLine = statusHint.toFloat().withY(725.5f).withHeight(11.0f);
inline const juce::Rectangle<float> routingSecondLine = routingFirstLine.withY(736.5f);
inline const juce::Rectangle<float> keyPeakName = statusCell(425.0f, 60.0f);
inline const juce::Rectangle<int> keyPeakFigure = statusCell(keyPeakName.getRight(), 90.0f).toNearestInt();
inline const juce::Rectangle<float> thresholdName = statusCell(584.0f, 66.0f);
inline const juce::Rectangle<int> thresholdFigure =
    statusCell(thresholdName.getRight(), 90.0f).toNearestInt();

// Sync mode: the legend of the meters' held-peak marker, the waveform lane's chips after it and the lane's
// status at the right.
inline const juce::Rectangle<float> heldPeakSwatch{60.0f, 735.0f, 2.0f, 7.0f};
inline const juce::Rectangle<float> recentPeakLegend = statusCell(72.0f, 110.0f);
inline juce::Rectangle<float> laneChipSwatch(float x) noexcept
{
    return {x, 736.0f, 12.0f, 5.0f};
}
inline const juce::Rectangle<float> laneStatusText = statusRow.toFloat().withLeft(452.0f);

} // namespace quill::display
