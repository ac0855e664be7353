/*
 * Draws the Sync display and decides which parts of it need repainting. paint takes one snapshot
 * of the face state, the curve state and the editing view, hands the curve to the envelope
 * painter, then draws a grid layer and a curve layer kept as images, with the moving parts over
 * them. Each layer has a key holding the values its drawing depends on, and a changed key
 * invalidates it. The refresh methods at the end are stepped with the time: they advance the
 * playhead, the waveform lane, the reference fade and the offset caption, and ask for repaints of
 * small areas where they can. Areas are given in canvas coordinates, which repaintCanvas turns
 * into the view's own.
 */
#include "editor/sync/SyncEnvelopeView.h"

#include "editor/controls/EntryGrammar.h"
#include "editor/display/HistoryMessage.h"
#include "editor/display/WaveformLanePainter.h"
#include "editor/face/DisplayGeometry.h"
#include "editor/face/PainterLayout.h"
#include "editor/look/ThemeHelpers.h"
#include "editor/sync/OffsetCaption.h"

namespace quill
{

namespace
{
// The limit is where one decimal of milliseconds would round up to "1000.0 ms": 0.9999 s still
// gives "999.9 ms", while 0.99995 s goes to the longer format.
juce::String timeText(double seconds)
{
    return seconds < 0.99995 ? juce::String(seconds * 1000.0, 1) + " ms" : formatTimingDuration(seconds);
}

void dashedLine(juce::Graphics& g, juce::Line<float> line, juce::Colour colour)
{
    const float dashes[] = {3.0f, 3.0f};
    g.setColour(colour);
    g.drawDashedLine(line, dashes, 2, 1.0f);
}

// Cuts are held as positive dB and shown as negative gain, so 6.04 becomes "-6.0 dB". Anything
// that would round to "-0.0" is written as "0 dB".
juce::String cutText(float cut)
{
    return cut < 0.05f ? juce::String("0 dB") : juce::String(-cut, 1) + " dB";
}

// Compares just what the grid layer draws: Depth for the limit line, the offset for the snap
// marks, the division and meter for the ruler. The curve's shape is left out on purpose, so that a
// timing drag does not redraw the grid.
bool sameGrid(const sync::SyncEnvelopeInputs& a, const sync::SyncEnvelopeInputs& b) noexcept
{
    return a.depthDb == b.depthDb && a.offsetFraction == b.offsetFraction &&
           a.divisionIndex == b.divisionIndex && a.numerator == b.numerator &&
           a.denominator == b.denominator && a.snapSteps == b.snapSteps;
}

// The plot with room for the curve's glow and the playhead's dot at the edges.
const juce::Rectangle<int> curveLayerArea = display::plot.expanded(8, 8);
// The grid with its dB labels and unit, the ruler's ticks, snap marks and labels.
const juce::Rectangle<int> gridLayerArea = display::gridLayerFrom(144);
} // namespace

// Keeps references to both arguments, so the face state source and the editing object must outlive
// the view. Clicks pass through to what lies below, because the owner forwards the mouse events to
// the editing itself.
SyncEnvelopeView::SyncEnvelopeView(const FaceStateSource& f, SyncCurveEditing& e) : face(f), editing(e)
{
    setInterceptsMouseClicks(false, false);
    setBounds(display::displayArea);
}

SyncEnvelopeView::~SyncEnvelopeView() = default;

void SyncEnvelopeView::repaintCanvas(juce::Rectangle<int> area)
{
    // Subtracting the view's position turns canvas coordinates into local ones, the reverse of the
    // origin shift in paint.
    repaint(area - getPosition());
}

void SyncEnvelopeView::paint(juce::Graphics& g)
{
    // Shifts the origin so that the shared display geometry can be used as it is. The clip is read
    // after the shift and is therefore in canvas coordinates too, which the comparisons below rely
    // on.
    g.setOrigin(-getPosition());
    const auto clip = g.getClipBounds();
    if (display::readoutBounds.contains(clip))
        return; // the live readout repaints itself over the panel, many times a second
    drawThemeText(g, "SYNC ENVELOPE", display::displayTitle, 21.0f, Palette::ivory,
                  juce::Justification::centredLeft, true);
    const auto state = face.faceState();
    const auto curve = face.syncCurveState();
    for (const auto& chip : legendChips(state, curve))
        chip.paint(g);

    // Has to come before the layers, the caption and the info row, since they all read the inputs
    // back from the envelope.
    envelope.setInputs(curve.envelope);
    // One snapshot serves the whole paint, so the curve, the cursor and the readouts agree on what
    // is hovered or dragged.
    const auto view = editing.view();
    if (clip.intersects(gridLayerArea))
        paintLayers(g, view, state);
    if (view.offsetHovered || view.offsetDragging)
        paintOffsetCaption(g, curve);
    if (clip.intersects(display::infoRow))
        paintInfoRow(g, view, state, curve);
}

// The legend chips flow around the offset flag: a chip that would sit under the flag moves to its right,
// and the chips after it follow, so that the flag and every label stay readable at any offset. The first
// chip starts clear of the dB unit.
std::vector<sync::LegendChip> SyncEnvelopeView::legendChips(const FaceState& state,
                                                            const SyncCurveState& curve) const
{
    std::vector<sync::LegendChip> chips;
    // With a reference, the first two chips name the slots instead of the curve, in the same
    // colours as their curves; the letter of the playing slot comes from activeSlotIsB.
    if (const auto& reference = state.reference)
    {
        const auto active = state.activeSlotIsB ? "B" : "A";
        chips.push_back(
            {86.0f, juce::String(active) + " playing", Palette::amber, Palette::amberLight, false});
        chips.push_back(
            {179.0f, reference->letter + " reference", Palette::skyBlue, Palette::skyBlue, false});
        chips.push_back({state.customShape && !state.patternOn ? 528.0f : 290.0f, "Depth limit",
                         Palette::amber.withAlpha(0.48f), Palette::stone, true});
    }
    else
    {
        chips.push_back({86.0f, "Curve shape", Palette::amber, Palette::stone, false});
        chips.push_back({186.0f, "Depth limit", Palette::amber.withAlpha(0.48f), Palette::stone, true});
    }
    const auto flag = sync::offsetFlagBounds(curve.envelope.offsetFraction);
    float previousEnd = 0.0f;
    for (auto& chip : chips)
    {
        // Chips only ever move right. Each keeps 10 px from the one before, then jumps 4 px past
        // the flag if it would come within 3 px of it. For a flag from 180 to 192, a chip at 186
        // moves to 196, and the next one is measured from its new end.
        chip.x = std::max(chip.x, previousEnd + 10.0f);
        const float width = chip.width();
        if (chip.x < flag.getRight() + 3.0f && chip.x + width > flag.getX() - 3.0f)
            chip.x = flag.getRight() + 4.0f;
        previousEnd = chip.x + width;
    }
    return chips;
}

void SyncEnvelopeView::paintLayers(juce::Graphics& g, const SyncCurveEditing::View& view,
                                   const FaceState& state)
{
    const auto inputs = envelope.getInputs();
    const bool depthHovered = state.depthHovered;
    const int laneChoice = state.syncWaveform;
    const bool laneShown = laneChoice > 0;
    // The key must hold everything the drawing function below reads. A value used there but
    // missing here would leave an outdated image on screen until something else changed.
    if (!gridKey || !sameGrid(gridKey->inputs, inputs) || gridKey->depthHovered != depthHovered ||
        gridKey->laneShown != laneShown)
    {
        gridKey = GridKey{inputs, depthHovered, laneShown};
        gridLayer.invalidate();
    }
    gridLayer.draw(g, gridLayerArea,
                   [&](juce::Graphics& layer)
                   {
                       envelope.paintGrid(layer, depthHovered);
                       envelope.paintRuler(layer);
                       // Without the lane the labels belong to the kept image. With it they would
                       // be covered, so they are drawn again after the lane further down.
                       if (!laneShown)
                           envelope.paintRulerLabels(layer, false);
                   });
    // The guides lie between the two layers and outside both keys, so a hover animation on a
    // handle does not invalidate either image.
    paintGuides(g);

    const auto& reference = state.reference;
    const bool emphasised = view.curveHovered || view.curveDragging;
    // The fade is part of the key because both the wash and the comparison areas are drawn with
    // it. While it runs the layer is redrawn at each step, and afterwards it rests.
    if (!curveKey || !curveKey->inputs.sameCurveAs(inputs) || curveKey->reference != reference ||
        curveKey->emphasised != emphasised || curveKey->fade != referenceFade)
    {
        curveKey = CurveKey{inputs, reference, emphasised, referenceFade};
        curveLayer.invalidate();
    }
    curveLayer.draw(g, curveLayerArea,
                    [&](juce::Graphics& layer)
                    {
                        // The comparison areas fade in as the live wash fades out.
                        envelope.paintCurveFill(layer, 1.0f - referenceFade);
                        if (reference)
                            paintReferenceComparison(layer, reference);
                        envelope.paintCurveStroke(layer, emphasised);
                        if (reference)
                            paintReferenceCurve(layer, reference);
                    });

    if (laneShown)
    {
        display::paintWaveformLane(g, lanePoller.snapshot(), laneChoice);
        envelope.paintRulerLabels(g, true); // over the lane, on a backing of their own
    }
    // These parts move often and are drawn straight to the screen over both layers and the lane.
    // The hover cursor comes last, so that its dot stays visible on top of the playhead.
    envelope.paintOffsetMarker(g);
    envelope.paintPlayhead(g, playhead.getPhase(), playhead.getTrailWidth());
    paintHoverCursor(g, view, state);
}

void SyncEnvelopeView::paintInfoRow(juce::Graphics& g, const SyncCurveEditing::View& view,
                                    const FaceState& state, const SyncCurveState& curve)
{
    // The undo/redo message while it lasts, else a readout, else a hint.
    if (state.historyMessageShown())
        display::paintHistoryMessage(g, state.historyMessage);
    else if (!paintReadouts(g, view, state, curve))
    {
        const char* hint = state.patternOn ? "Multi-point: edit the points in the envelope below"
                           : state.reference
                               ? "Drag solid curve to edit  \xc2\xb7  Hover to compare cuts"
                               : "Drag curve: left/right for timing  \xc2\xb7  up/down for depth";
        drawThemeText(g, juce::String::fromUTF8(hint), display::syncHint, 11.5f,
                      view.curveHovered ? Palette::ivory : Palette::stone, juce::Justification::centredLeft);
    }
    // Shown beside whatever the row holds. A 2 s cycle with 16 steps gives 0.125 s; when the cycle
    // length is unknown the step is given as a share of the cycle, so 8 steps read "12.50%".
    if (const int snap = envelope.getInputs().snapSteps; snap > 0)
    {
        const double cycle = curve.cycleSeconds;
        drawThemeText(g, "Snap step", display::snapStepName, 11.0f, Palette::stone,
                      juce::Justification::centredLeft);
        drawThemeText(g,
                      cycle > 0.0 ? formatTimingDuration(cycle / snap) : juce::String(100.0 / snap, 2) + "%",
                      display::snapStepValue, 11.5f, Palette::sage, juce::Justification::centredLeft);
    }
}

void SyncEnvelopeView::paintGuides(juce::Graphics& g)
{
    const auto plot = display::plot.toFloat();
    for (bool isReturn : {false, true})
    {
        const auto& handle = editing.getHandle(isReturn);
        // A dragged handle counts as fully hovered, so its band does not wait for the hover
        // animation.
        const float amount = handle.isDragging() ? 1.0f : handle.getHoverAmount();
        if (!handle.isVisible() || amount <= 0.0f)
            continue;
        const float x = handle.getPoint().x;
        // Both ends are transparent and the peak sits in the middle, which gives an 18 px band
        // fading out on either side of the handle's line.
        juce::ColourGradient band(Palette::amber.withAlpha(0.0f), x - 9.0f, 0.0f,
                                  Palette::amber.withAlpha(0.0f), x + 9.0f, 0.0f, false);
        band.addColour(0.5, Palette::amber.withAlpha(0.16f * amount));
        g.setGradientFill(band);
        g.fillRect(juce::Rectangle<float>(x - 9.0f, plot.getY(), 18.0f, plot.getHeight()));
    }
    const auto& node = editing.getNode();
    // Dashed lines through the node let its time and its cut be read off along the axes.
    if (node.isVisible())
    {
        const auto p = node.getPoint();
        const auto colour = Palette::skyBlue.withAlpha(0.55f);
        dashedLine(g, {p.x, plot.getY(), p.x, plot.getBottom()}, colour);
        dashedLine(g, {plot.getX(), p.y, plot.getRight(), p.y}, colour);
    }
}

void SyncEnvelopeView::paintHoverCursor(juce::Graphics& g, const SyncCurveEditing::View& view,
                                        const FaceState& state)
{
    // A negative phase means that the pointer is not over the curve area. During a drag or a
    // timing edit the cursor would compete with what is being edited, so it is left out.
    if (view.hoveredPhase < 0.0 || view.curveDragging || view.timingEngaged)
        return;
    const auto plot = display::plot.toFloat();
    const float x = display::phaseToX(view.hoveredPhase);
    g.setColour(Palette::inkBlack.withAlpha(0.6f));
    g.fillRect(x - 1.5f, plot.getY(), 3.0f, plot.getHeight());
    dashedLine(g, {x, plot.getY(), x, plot.getBottom()}, Palette::ivory.withAlpha(0.53f));
    // The dot is placed through cutDbAt, which applies the offset, and so sits on the drawn curve
    // at the pointer's phase.
    const float y = display::cutToY(envelope.cutDbAt(view.hoveredPhase));
    g.setColour(Palette::inkBlack);
    g.fillEllipse(juce::Rectangle<float>(9.0f, 9.0f).withCentre({x, y}));
    g.setColour(Palette::amberLight);
    g.fillEllipse(juce::Rectangle<float>(5.5f, 5.5f).withCentre({x, y}));
    if (state.reference)
    {
        // The reference's point: a diamond, a little larger when it sits on the live dot.
        const float ry = display::cutToY(referenceCutAt(state.reference, view.hoveredPhase));
        const float half = std::abs(ry - y) < 7.0f ? 4.3f : 3.8f;
        juce::Path diamond;
        diamond.addQuadrilateral(x, ry - half, x + half, ry, x, ry + half, x - half, ry);
        g.setColour(Palette::inkBlack);
        g.fillPath(diamond);
        g.setColour(Palette::skyBlue);
        g.strokePath(diamond, juce::PathStrokeType(1.1f));
    }
}

// Draws the first readout that applies and returns true, in this order: the node, the timing and
// Depth chips, the comparison under the pointer, the plain pointer readout. The order matters
// because they share the info row, and several conditions can hold at once, for instance while a
// handle is dragged with the pointer over the curve.
bool SyncEnvelopeView::paintReadouts(juce::Graphics& g, const SyncCurveEditing::View& view,
                                     const FaceState& state, const SyncCurveState& shown)
{
    const double cycle = shown.cycleSeconds;
    const auto& curve = shown.playingCurve;
    const float depthDb = envelope.getInputs().depthDb;
    const bool inverted = state.inverted;
    const juce::Justification left = juce::Justification::centredLeft;
    const auto& nodeCells = display::nodeReadout;
    const auto& compareCells = display::compareReadout;
    const auto& hoverCells = display::hoverReadout;

    const auto& node = editing.getNode();
    // The readout appears once the hover animation is past halfway, and stays until the node's own
    // deadline, even if the pointer has left.
    if (node.isVisible() &&
        (node.isDragging() || node.getHoverAmount() > 0.5f || node.getReadoutUntilMs() > editing.now()))
    {
        const double ramp = curve.returnPhase - curve.hold;
        const double position = state.nodePosition;
        // The node's position is a percentage of the stretch from Hold to Return. With Hold at
        // 0.2, Return at 0.6 and a position of 50, the phase is 0.4, shown as "40.00%" and, in a 2
        // s cycle, "800.0 ms".
        const double phase = curve.hold + position / 100.0 * ramp;
        juce::String timing = juce::String(phase * 100.0, 2) + "%";
        if (cycle > 0.0)
            timing << "  " << timeText(phase * cycle);
        // Evaluated without the offset, since this phase is counted from the curve's own start and
        // not from the grid.
        const float cutDb = cutAt(curve, phase) * depthDb;
        drawThemeText(g, "Node time", nodeCells.timeName, 11.5f, Palette::stone, left);
        drawThemeText(g, timing, nodeCells.time, 11.0f, Palette::ivory, left);
        drawThemeText(g, "Cut", nodeCells.cutName, 11.5f, Palette::stone, left);
        drawThemeText(g, cutText(cutDb), nodeCells.cut, 11.0f, Palette::amberLight, left);
        drawThemeText(g, inverted ? "Ramp" : "Recovery", nodeCells.positionName, 11.5f, Palette::stone, left);
        drawThemeText(g, juce::String(position, 1) + "%", nodeCells.position, 11.0f, Palette::ivory, left);
        return true;
    }

    const bool holdDragged = editing.getHandle(false).isDragging();
    const bool returnDragged = editing.getHandle(true).isDragging();
    // All three chips appear together as soon as one timing is touched; the emphasis then tells
    // which value is meant.
    if (view.timingEngaged || holdDragged || returnDragged || view.readoutHandle >= 0)
    {
        auto emphasis = [&](int handle)
        {
            // An engaged timing lights both Hold and Return, a handle drag just its own chip.
            // Otherwise the emphasis comes from the lasting readout.
            if (view.timingEngaged || (handle == 0 && holdDragged) || (handle == 1 && returnDragged))
                return 1.0f;
            return view.readoutHandle == handle ? (float)view.readoutEmphasis : 0.0f;
        };
        auto chip = [&](juce::Rectangle<float> r, const juce::String& label, float labelWidth,
                        float valueWidth, double fraction, float e)
        {
            fillAndStrokeRoundedRect(g, display::chipBox(r),
                                     Palette::inkBlack.interpolatedWith(Palette::umber, 0.16f * e),
                                     Palette::lineGrey.interpolatedWith(Palette::amber, 0.56f * e), 3.0f);
            drawThemeText(g, label, r.withTrimmedLeft(5.0f).withWidth(labelWidth), 11.0f,
                          Palette::stone.interpolatedWith(Palette::amberLight, e), left, e > 0.5f);
            const auto valueColour = Palette::ivory.interpolatedWith(Palette::amberLight, e);
            const auto rest = r.withTrimmedLeft(5.0f + labelWidth).withTrimmedRight(4.0f);
            const auto value = juce::String(fraction * 100.0, 1) + "%";
            g.setColour(valueColour);
            // Without a cycle length there is no time to show, so the percentage takes the whole
            // space after the label. Otherwise it gets a fixed column and the time fills the rest.
            if (cycle <= 0.0)
            {
                g.setFont(monoFont(11.0f));
                g.drawText(value, rest, juce::Justification::centredRight);
                return;
            }
            g.setFont(monoFont(10.5f));
            g.drawText(value, rest.withWidth(valueWidth), juce::Justification::centredRight);
            drawThemeText(g, timeText(fraction * cycle), rest.withTrimmedLeft(valueWidth), 11.0f,
                          Palette::sage.interpolatedWith(Palette::ivory, 0.35f * e),
                          juce::Justification::centredRight);
        };
        chip(display::holdChip, "Hold", 23.0f, 36.0f, curve.hold, emphasis(0));
        // The same value has two names: an inverted curve ends its ramp at the full cut, the usual
        // one at full volume.
        chip(display::returnChip, inverted ? "Full cut" : "Full volume", 54.0f, 37.0f, curve.returnPhase,
             emphasis(1));
        const auto& depth = display::depthChip;
        // Depth has no fading emphasis of its own: it is either engaged or not.
        const float e = view.depthEngaged ? 1.0f : 0.0f;
        fillAndStrokeRoundedRect(g, display::chipBox(depth),
                                 Palette::inkBlack.interpolatedWith(Palette::umber, 0.16f * e),
                                 Palette::lineGrey.interpolatedWith(Palette::amber, 0.56f * e), 3.0f);
        drawThemeText(g, "Depth", depth.withTrimmedLeft(5.0f).withWidth(27.0f), 11.0f,
                      Palette::stone.interpolatedWith(Palette::amberLight, e), left, e > 0.5f);
        drawThemeText(g, juce::String(depthDb, 1) + " dB", depth.withTrimmedLeft(32.0f).withWidth(45.0f),
                      10.5f, e > 0.5f ? Palette::amberLight : Palette::ivory,
                      juce::Justification::centredRight);
        return true;
    }

    const auto& reference = state.reference;
    if (view.hoveredPhase >= 0.0 && reference.has_value())
    {
        // Both slots' cuts under the pointer and which one ducks deeper.
        const float live = envelope.cutDbAt(view.hoveredPhase);
        const float other = referenceCutAt(reference, view.hoveredPhase);
        const auto active = juce::String(state.activeSlotIsB ? "B" : "A");
        drawThemeText(g, juce::String(view.hoveredPhase * 100.0, 1) + "%", compareCells.phase, 11.0f,
                      Palette::ivory, left);
        drawThemeText(g, active + "  " + cutText(live), compareCells.active, 11.0f, Palette::amberLight,
                      left);
        drawThemeText(g, reference->letter + "  " + cutText(other), compareCells.reference, 11.0f,
                      Palette::skyBlue, left);
        // Both cuts are positive, so a positive difference means that the playing slot ducks
        // deeper. With A playing at 12.0 dB and the reference at 9.5 dB the text is "A +2.5 dB";
        // differences that would round to 0.0 read "Same cut".
        const float difference = live - other;
        if (std::abs(difference) < 0.05f)
            drawThemeText(g, "Same cut", compareCells.difference, 10.5f, Palette::ivory, left);
        else
            drawThemeText(g,
                          (difference > 0.0f ? active : reference->letter) + " +" +
                              juce::String(std::abs(difference), 1) + " dB",
                          compareCells.difference, 10.5f,
                          difference > 0.0f ? Palette::amberLight : Palette::skyBlue, left);
        return true;
    }

    if (view.hoveredPhase >= 0.0)
    {
        const bool bar = envelope.getInputs().divisionIndex == 3;
        drawThemeText(g, bar ? "Bar" : "Cycle", hoverCells.unit, 11.5f, Palette::stone, left);
        drawThemeText(g, juce::String(view.hoveredPhase * 100.0, 1) + "%", hoverCells.phase, 11.0f,
                      Palette::ivory, left);
        if (cycle > 0.0)
            drawThemeText(g, timeText(view.hoveredPhase * cycle), hoverCells.time, 11.0f, Palette::sage,
                          left);
        const float cutDb = envelope.cutDbAt(view.hoveredPhase);
        drawThemeText(g, "Target cut", hoverCells.cutName, 11.5f, Palette::stone, left);
        drawThemeText(g, cutText(cutDb), hoverCells.cut, 11.0f, Palette::amberLight, left);
        if (view.curveHovered)
            drawThemeText(g, "Drag to edit", hoverCells.hint, 11.0f, Palette::stone, left);
        return true;
    }
    return false;
}

// While the offset flag is hovered or dragged: how far the duck sits from the grid, in percent and time.
void SyncEnvelopeView::paintOffsetCaption(juce::Graphics& g, const SyncCurveState& curve)
{
    const double offset = envelope.getInputs().offsetFraction * 100.0;
    const auto text = sync::offsetCaptionText(offset, curve.cycleSeconds);
    // Wrapped in the same way as the marker, so an offset of -25% places the caption beside the
    // flag at phase 0.75.
    const float markerX = display::phaseToX(offset / 100.0 - std::floor(offset / 100.0));
    const float width = std::min(280.0f, themeFont(12.0f, true).getStringWidthFloat(text) + 8.0f);
    const bool rightHalf = markerX > (float)display::plot.getCentreX();
    const auto row = display::offsetCaptionRow.toFloat();
    // In the right half the caption goes to the left of the flag and is aligned towards it, so
    // that it does not run out of the plot. The 13 px keep the text clear of the flag on either
    // side.
    const juce::Rectangle<float> box{rightHalf ? markerX - 13.0f - width : markerX + 13.0f, row.getY(), width,
                                     row.getHeight()};
    drawThemeText(g, text, box, 12.0f, Palette::amberLight,
                  rightHalf ? juce::Justification::centredRight : juce::Justification::centredLeft, true);
}

float SyncEnvelopeView::referenceCutAt(const std::optional<ReferenceCurve>& reference, double gridPhase)
{
    // No reference, or one without a usable cycle length, counts as no cut; the check also keeps
    // the division below from meeting zero.
    if (!reference || reference->cycleWidth <= 0.0)
        return 0.0f;
    const auto& r = *reference;
    // The grid phase becomes a distance in pixels and then a phase of the reference's own cycle.
    // If that cycle spans half the plot, grid phase 0.75 turns into 1.5 and, with no offset, wraps
    // to 0.5 in its second repeat.
    const double phase = gridPhase * display::plot.getWidth() / r.cycleWidth - r.offsetFraction;
    return cutAt(r.curve, phase - std::floor(phase)) * r.depthDb;
}

// Where the two slots differ: amber where the playing curve cuts deeper, sky blue where the reference does,
// each bounded above by the shallower curve. Sampled at 1953 columns, rebuilt when either curve changes.
void SyncEnvelopeView::paintReferenceComparison(juce::Graphics& g,
                                                const std::optional<ReferenceCurve>& reference)
{
    const auto& live = envelope.getInputs();
    // The fade is not compared here, as it only changes the colours below; fading in reuses the
    // same paths.
    if (comparisonFor != reference || !comparisonLive.sameCurveAs(live))
    {
        comparisonFor = reference;
        comparisonLive = live;
        liveDeeper.clear();
        referenceDeeper.clear();
        constexpr int samples = 1953;
        std::vector<juce::Point<float>> top(samples), liveEdge(samples), referenceEdge(samples);
        for (int i = 0; i < samples; ++i)
        {
            const double phase = (double)i / (samples - 1);
            const float x = display::phaseToX(phase);
            const float yl = display::cutToY(envelope.cutDbAt(phase));
            const float yr = display::cutToY(referenceCutAt(reference, phase));
            // Deeper cuts lie lower on screen, so the smaller y is the shallower curve, the upper
            // bound of both areas.
            top[(size_t)i] = {x, std::min(yl, yr)};
            liveEdge[(size_t)i] = {x, yl};
            referenceEdge[(size_t)i] = {x, yr};
        }
        auto area = [&](juce::Path& path, const std::vector<juce::Point<float>>& lower)
        {
            path.startNewSubPath(top[0]);
            for (int i = 1; i < samples; ++i)
                path.lineTo(top[(size_t)i]);
            // Goes back along the lower edge. Where this curve is the shallower one, both edges
            // coincide and the area has no height. With the live curve at y 200 and the reference
            // at 180, the live area spans 180 to 200 and the reference's is empty.
            for (int i = samples - 1; i >= 0; --i)
                path.lineTo(lower[(size_t)i].x, std::max(lower[(size_t)i].y, top[(size_t)i].y));
            path.closeSubPath();
        };
        area(liveDeeper, liveEdge);
        area(referenceDeeper, referenceEdge);
    }
    g.setColour(Palette::amber.withAlpha(0.23f * referenceFade));
    g.fillPath(liveDeeper);
    g.setColour(Palette::skyBlue.withAlpha(0.22f * referenceFade));
    g.fillPath(referenceDeeper);
}

// The other slot's curve, repeated at its own cycle length from the cycle start, as a dashed outline.
void SyncEnvelopeView::paintReferenceCurve(juce::Graphics& g, const std::optional<ReferenceCurve>& reference)
{
    if (referencePathFor != reference)
    {
        referencePathFor = reference;
        referencePath.clear();
        // The caller draws this curve only when there is a reference, which is what makes reading
        // it here valid.
        const auto& r = *reference;
        const auto plot = display::plot.toFloat();
        CurveEvaluator evaluator(r.curve);
        // One point per pixel column, and one more so that the line reaches the right edge.
        const int columns = display::plot.getWidth() + 1;
        for (int i = 0; i < columns; ++i)
        {
            const double x = (double)i;
            const double phase = x / r.cycleWidth - r.offsetFraction;
            const float y = display::cutToY(evaluator.cutAt(phase - std::floor(phase)) * r.depthDb);
            if (i == 0)
                referencePath.startNewSubPath(plot.getX(), y);
            else
                referencePath.lineTo(plot.getX() + (float)x, y);
        }
        juce::Path dashed;
        const float dashes[] = {5.0f, 4.0f};
        // The dashes are turned into an outline once and kept in place of the line. From here on
        // the path is a shape to be filled, not a line to be stroked.
        juce::PathStrokeType(1.4f).createDashedStroke(dashed, referencePath, dashes, 2);
        referencePath = dashed;
    }
    g.setColour(Palette::skyBlue.withAlpha(0.86f));
    g.fillPath(referencePath);
}

//==============================================================================
// Refresh

void SyncEnvelopeView::resetPlayhead()
{
    // The check has to come before the reset, which forgets the phase. A playhead that was not
    // shown leaves nothing to wipe.
    if (playhead.getPhase() >= 0.0)
        repaintCanvas(display::plot.expanded(8, 12));
    playhead.reset();
}

void SyncEnvelopeView::clearLane()
{
    lanePoller.clear();
}

void SyncEnvelopeView::updatePlayhead(const CyclePositionSnapshot& position, double nowMs)
{
    // The old values are read before the update, because both the old strip and the new one need
    // repainting.
    const double oldPhase = playhead.getPhase(), oldTrail = playhead.getTrailWidth();
    // An invalid snapshot is ignored and the playhead goes on from the last valid one.
    if (position.valid)
        positionCopy = position;
    // The plot's width is passed along because the trail is measured in pixels.
    const auto result = playhead.update(positionCopy, nowMs, display::plot.getWidth());
    if (result.epochChanged && face.faceState().syncWaveform > 0 && lanePoller.clear())
        repaint(); // a jump of the host starts the lane afresh
    if (!result.changed)
        return;
    const double newPhase = playhead.getPhase(), newTrail = playhead.getTrailWidth();
    // Called only when the playhead appears or disappears, that is, when the phase changes sign,
    // and not on ordinary movement.
    if ((oldPhase < 0.0) != (newPhase < 0.0) && onPlayheadShownChanged)
        onPlayheadShownChanged();

    // The strip a playhead covers: its trail, its line, the marker under the plot and the dot on the curve.
    auto strip = [](double phase, double trail)
    {
        if (phase < 0.0)
            return juce::Rectangle<int>();
        const int x = juce::roundToInt(display::phaseToX(phase));
        return juce::Rectangle<int>::leftTopRightBottom(
            x - (int)std::ceil(trail) - 8, display::plot.getY() - 8, x + 8, display::plot.getBottom() + 7);
    };
    const auto a = strip(oldPhase, oldTrail), b = strip(newPhase, newTrail);
    // Strips that overlap, as in steady play, are repainted as one. At a jump from the end of the
    // cycle to its start they are kept apart, since their union would cover nearly the whole plot.
    if (!a.isEmpty() && !b.isEmpty() && a.intersects(b))
        repaintCanvas(a.getUnion(b));
    else
    {
        if (!a.isEmpty())
            repaintCanvas(a);
        if (!b.isEmpty())
            repaintCanvas(b);
    }
    // Trails that wrap past the cycle start continue at the right end of the plot.
    const juce::Rectangle<int> wrapped{display::plot.getRight() - 44, display::plot.getY(), 46,
                                       display::plot.getHeight() + 2};
    // Checked for the old and the new position alike: the old wrapped part must be wiped even when
    // the new trail no longer reaches past the left edge.
    if ((oldPhase >= 0.0 && display::phaseToX(oldPhase) - oldTrail < display::plot.getX()) ||
        (newPhase >= 0.0 && display::phaseToX(newPhase) - newTrail < display::plot.getX()))
        repaintCanvas(wrapped);
}

// Polls the lane at the phase that updatePlayhead last set, so that one should run first. The
// result passes on the poll's legend flag, for which nothing is repainted here.
bool SyncEnvelopeView::refreshLane(const WaveformLanes& lanes, bool keyBusActive, double nowMs)
{
    const int choice = face.faceState().syncWaveform;
    if (choice == 0)
        return false;
    const auto r = lanePoller.poll(lanes, choice, playhead.getPhase(), keyBusActive, nowMs);
    if (r.curveArea)
        repaint();
    else if (r.lane)
    {
        // The scale labels and every point's height follow the largest peak: while it holds, only the
        // columns of the points that changed are repainted.
        const float scale = display::waveformLaneScale(lanePoller.snapshot(), choice);
        // An empty range, with the last point before the first, names no columns, so the whole
        // lane is repainted with the scale labels to its left.
        if (scale != shownLaneScale || r.lastPoint < r.firstPoint)
            repaintCanvas(display::waveformLane.withLeft(40).expanded(0, 2));
        else
            repaintCanvas(display::waveformLaneColumns(r.firstPoint, r.lastPoint));
        shownLaneScale = scale;
    }
    return r.legend;
}

void SyncEnvelopeView::stepReferenceFade(double elapsedMs)
{
    // In over 42 ms as the reference appears; gone at once with it (there is nothing left to compare).
    const float next = face.faceState().reference
                           ? approachValue(referenceFade, 1.0f, (float)juce::jmax(0.0, elapsedMs), 42.0f)
                           : 0.0f;
    // Once the fade has arrived no further repaints are asked for.
    if (next != referenceFade)
    {
        referenceFade = next;
        repaintCanvas(curveLayerArea);
    }
}

void SyncEnvelopeView::refreshOffsetCaption()
{
    // The caption's row is repainted only when it appears or disappears. Flipping the flag is
    // enough, because the condition has just shown that it differs from the current state.
    if (const auto v = editing.view(); (v.offsetHovered || v.offsetDragging) != offsetCaptionShown)
    {
        offsetCaptionShown = !offsetCaptionShown;
        repaintCanvas(display::offsetCaptionRow.expanded(0, 2));
    }
}

} // namespace quill
