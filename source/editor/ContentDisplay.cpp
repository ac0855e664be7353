// Content: the face it paints (layer by layer, the static part cached) and the refresh steps that decide
// what to repaint.
#include "editor/Content.h"

#include "PlinthBinaryData.h"
#include "editor/ThemeHelpers.h"
#include "editor/controls/EntryGrammar.h"
#include "editor/display/DisplayGeometry.h"
#include "editor/display/MeterPainter.h"
#include "editor/display/OffsetCaption.h"
#include "editor/display/PanelPainter.h"
#include "editor/display/WaveformLanePainter.h"
#include "engine/BlockTiming.h"

namespace quill
{
namespace hp = historyPosition;

namespace
{
constexpr double audioFlowMs = 200.0;
constexpr double hitFlashMs = 260.0;
constexpr double vblankFallbackMs = 40.0;
const juce::Rectangle<int> controlPanelRepaint{16, 492, 1088, 178};
const juce::Rectangle<int> hostStatusLine{747, 702, 315, 15};
const juce::Rectangle<int> hostTempoSlot{747, 678, 320, 42};

float toDb(float linear) noexcept
{
    return linear > 0.0f && std::isfinite(linear) ? std::max(-72.0f, 20.0f * std::log10(linear)) : -72.0f;
}
} // namespace

display::PanelLabelState PlinthEditor::Content::currentLabelState() const
{
    display::PanelLabelState s;
    s.kick = controlState.kickMode;
    s.curve = controlState.kickCurve;
    s.custom = controlState.customSync;
    s.pattern = controlState.patternOn && (!controlState.kickMode || controlState.kickCurve);
    s.frozen = controlState.scopeFrozen;
    s.inverted = historyParameters.value(hp::syncInvert) >= 0.5f;
    s.selectedPoint = multipointEditor.getSelectedPoint();
    s.pointCount = juce::roundToInt(historyParameters.realValue(hp::patternCount));
    s.cycleSeconds = controlState.kickMode ? 0.0 : currentTimingCycleSeconds();
    return s;
}

display::SyncEnvelopeInputs PlinthEditor::Content::currentEnvelopeInputs() const
{
    display::SyncEnvelopeInputs in;
    in.curve = currentCurve();
    std::array<float, 36> points{};
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = historyParameters.realValue(hp::firstPatternPoint + (int)i);
    in.curve.pattern = readPattern(historyParameters.realValue(hp::patternEnabled),
                                   historyParameters.realValue(hp::patternCount), points);
    in.depthDb = historyParameters.realValue(hp::depth);
    in.offsetFraction = historyParameters.realValue(hp::syncOffset) / 100.0;
    in.divisionIndex = juce::roundToInt(historyParameters.realValue(hp::division));
    const auto [num, den] = plinth.getTimeSignature();
    in.numerator = num;
    in.denominator = den;
    in.snapSteps = snap;
    return in;
}

// Everything that changes only with the mode, the labels or the scale: panels, header, captions.
const juce::Image& PlinthEditor::Content::staticLayerFor(float scale)
{
    const auto labels = currentLabelState();
    if (staticLayer.isValid() && staticLayerScale == scale && labels == staticLabels)
        return staticLayer;
    staticLayerScale = scale;
    staticLabels = labels;
    staticLayer = juce::Image(juce::Image::RGB, juce::roundToInt(designWidth * scale),
                              juce::roundToInt(designHeight * scale), false);
    juce::Graphics g(staticLayer);
    g.addTransform(juce::AffineTransform::scale(scale));
    g.fillAll(Palette::charcoal);
    display::drawPanel(g, getLocalBounds().toFloat().reduced(1.0f), 0);
    display::paintHeaderCaptions(g, labels);
    if (wordmark != nullptr)
        wordmark->drawWithin(g, {24.0f, 18.0f, 214.0f, 48.0f}, juce::RectanglePlacement::xLeft, 1.0f);
    display::drawPanel(g, display::displayPanel.toFloat(), 1);
    display::drawPanel(g, display::lowerPanel.toFloat(), 1);
    display::paintLowerPanelCaptions(g, labels);
    display::drawPanel(g, display::controlPanel.toFloat(), 2);
    display::paintControlPanelLabels(g, labels);
    display::drawPanel(g, display::meterStrip.toFloat(), 1);
    return staticLayer;
}

void PlinthEditor::Content::paint(juce::Graphics& g)
{
    const float scale = juce::jlimit(0.25f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto& layer = staticLayerFor(scale);
    g.drawImageTransformed(layer, juce::AffineTransform::scale(1.0f / scale));

    const auto clip = g.getClipBounds();
    if (clip.intersects(display::displayArea))
        paintDisplay(g);
    if (controlState.kickMode && !controlState.kickCurve && !controlState.scopeFrozen &&
        clip.intersects(display::followDiagram))
    {
        const auto& range = historyParameters.parameter(hp::recovery).getNormalisableRange();
        display::paintFollowDiagram(g, historyParameters.realValue(hp::recovery), range.end,
                                    recoveryHighlight);
    }
    if (controlState.kickMode && controlState.scopeFrozen && clip.intersects(display::lowerPanel))
        scope::paintCapturedInspection(g, scopePaintState());
    if (clip.intersects(display::meterStrip))
        paintMeterStrip(g);
}

void PlinthEditor::Content::paintDisplay(juce::Graphics& g)
{
    display::paintLiveReduction(g, liveHold);
    if (display::readoutArea.contains(g.getClipBounds()))
        return;

    const bool kick = controlState.kickMode;
    if (!(kick && controlState.scopeFrozen)) // a frozen scope shows its badge there
        drawThemeText(g, kick ? "LIVE DUCKING" : "SYNC ENVELOPE", {52.0f, 119.0f, 210.0f, 29.0f}, 21.0f,
                      Palette::ivory, juce::Justification::centredLeft, true);

    auto chip =
        [&g](float x, const juce::String& text, juce::Colour swatch, juce::Colour textColour, bool dashed)
    {
        g.setColour(swatch);
        if (dashed)
            for (float d = 0.0f; d < 14.0f; d += 5.0f)
                g.fillRect(x + d, 153.0f, 3.0f, 1.5f);
        else
            g.fillRoundedRectangle(x, 152.5f, 14.0f, 2.5f, 1.0f);
        drawThemeText(g, text, {x + 19.0f, 144.0f, 120.0f, 19.0f}, 11.5f, textColour,
                      juce::Justification::centredLeft);
    };

    if (kick)
    {
        paintKickScope(g);
        if (!controlState.scopeFrozen && historyMessage.untilMs > 0.0)
            paintHistoryMessage(g);
        return;
    }

    const bool reference = referenceCurve.has_value();
    if (reference)
    {
        const auto active = slots.activeIsB() ? "B" : "A";
        chip(78.0f, juce::String(active) + " playing", Palette::amber, Palette::amberLight, false);
        chip(171.0f, referenceCurve->letter + " reference", Palette::skyBlue, Palette::skyBlue, false);
        chip(controlState.customSync && !controlState.patternOn ? 520.0f : 282.0f, "Depth limit",
             Palette::amber.withAlpha(0.48f), Palette::stone, true);
    }
    else
    {
        chip(78.0f, "Curve shape", Palette::amber, Palette::stone, false);
        chip(178.0f, "Depth limit", Palette::amber.withAlpha(0.48f), Palette::stone, true);
    }

    syncEnvelope.setInputs(currentEnvelopeInputs());
    const bool depthHovered = depthKnob.isMouseOverOrDragging();
    syncEnvelope.paintGrid(g, depthHovered);
    syncEnvelope.paintRuler(g);
    const auto editing = syncEditing.view();
    paintSyncGuides(g, editing);
    if (referenceCurve)
        paintReferenceComparison(g);
    syncEnvelope.paintCurve(g, editing.curveHovered || editing.curveDragging);
    if (referenceCurve)
        paintReferenceCurve(g);
    if (syncWaveform > 0)
        display::paintWaveformLane(g, waveformPoller.snapshot(), syncWaveform);
    syncEnvelope.paintOffsetMarker(g);
    if (editing.offsetHovered || editing.offsetDragging)
        paintOffsetCaption(g);
    syncEnvelope.paintPlayhead(g, playhead.getPhase(), playhead.getTrailWidth());
    paintHoverCursor(g, editing);

    // The info row: the undo/redo message while it lasts, else a hint.
    if (historyMessage.untilMs > 0.0)
        paintHistoryMessage(g);
    else if (!paintSyncReadouts(g, editing))
    {
        const char* hint = controlState.patternOn ? "Multi-point: edit the points in the envelope below"
                           : reference ? "Drag solid curve to edit  \xc2\xb7  Hover to compare cuts"
                                       : "Drag curve: left/right for timing  \xc2\xb7  up/down for depth";
        drawThemeText(g, juce::String::fromUTF8(hint), {92.0f, 326.0f, 700.0f, 18.0f}, 11.5f,
                      editing.curveHovered ? Palette::ivory : Palette::stone,
                      juce::Justification::centredLeft);
    }
    if (snap > 0)
    {
        const double cycle = currentTimingCycleSeconds();
        drawThemeText(g, "Snap step", {792.0f, 326.0f, 56.0f, 18.0f}, 11.0f, Palette::stone,
                      juce::Justification::centredLeft);
        drawThemeText(g,
                      cycle > 0.0 ? formatTimingDuration(cycle / snap) : juce::String(100.0 / snap, 2) + "%",
                      {848.0f, 326.0f, 78.0f, 18.0f}, 11.5f, Palette::sage, juce::Justification::centredLeft);
    }
}

void PlinthEditor::Content::paintHistoryMessage(juce::Graphics& g)
{
    fillAndStrokeRoundedRect(g, {92.0f, 327.0f, 700.0f, 17.0f}, Palette::inkBlack, Palette::lineGrey, 3.0f);
    drawThemeText(g, historyMessage.redo ? "Redone" : "Undone", {96.0f, 327.0f, 43.0f, 17.0f}, 10.5f,
                  Palette::amberLight, juce::Justification::centredLeft, true);
    drawThemeText(g, historyMessage.label, {143.0f, 327.0f, 645.0f, 17.0f}, 11.5f, Palette::ivory,
                  juce::Justification::centredLeft, true);
}

namespace
{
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
} // namespace

void PlinthEditor::Content::paintSyncGuides(juce::Graphics& g, const SyncCurveEditing::View&)
{
    const auto plot = display::plot.toFloat();
    for (bool isReturn : {false, true})
    {
        const auto& handle = syncEditing.getHandle(isReturn);
        const float amount = handle.isDragging() ? 1.0f : handle.getHoverAmount();
        if (!handle.isVisible() || amount <= 0.0f)
            continue;
        const float x = handle.getPoint().x;
        juce::ColourGradient band(Palette::amber.withAlpha(0.0f), x - 9.0f, 0.0f,
                                  Palette::amber.withAlpha(0.0f), x + 9.0f, 0.0f, false);
        band.addColour(0.5, Palette::amber.withAlpha(0.16f * amount));
        g.setGradientFill(band);
        g.fillRect(juce::Rectangle<float>(x - 9.0f, plot.getY(), 18.0f, plot.getHeight()));
    }
    const auto& node = syncEditing.getNode();
    if (node.isVisible())
    {
        const auto p = node.getPoint();
        const auto colour = Palette::skyBlue.withAlpha(0.55f);
        dashedLine(g, {p.x, plot.getY(), p.x, plot.getBottom()}, colour);
        dashedLine(g, {plot.getX(), p.y, plot.getRight(), p.y}, colour);
    }
}

void PlinthEditor::Content::paintHoverCursor(juce::Graphics& g, const SyncCurveEditing::View& editing)
{
    if (editing.hoveredPhase < 0.0 || editing.curveDragging || editing.timingEngaged)
        return;
    const auto plot = display::plot.toFloat();
    const float x = display::phaseToX(editing.hoveredPhase);
    g.setColour(Palette::inkBlack.withAlpha(0.6f));
    g.fillRect(x - 1.5f, plot.getY(), 3.0f, plot.getHeight());
    dashedLine(g, {x, plot.getY(), x, plot.getBottom()}, Palette::ivory.withAlpha(0.53f));
    const float y = display::cutToY(syncEnvelope.cutDbAt(editing.hoveredPhase));
    g.setColour(Palette::inkBlack);
    g.fillEllipse(juce::Rectangle<float>(9.0f, 9.0f).withCentre({x, y}));
    g.setColour(Palette::amberLight);
    g.fillEllipse(juce::Rectangle<float>(5.5f, 5.5f).withCentre({x, y}));
    if (referenceCurve)
    {
        // The reference's point: a diamond, a little larger when it sits on the live dot.
        const float ry = display::cutToY(referenceCutAt(editing.hoveredPhase));
        const float half = std::abs(ry - y) < 7.0f ? 4.3f : 3.8f;
        juce::Path diamond;
        diamond.addQuadrilateral(x, ry - half, x + half, ry, x, ry + half, x - half, ry);
        g.setColour(Palette::inkBlack);
        g.fillPath(diamond);
        g.setColour(Palette::skyBlue);
        g.strokePath(diamond, juce::PathStrokeType(1.1f));
    }
}

bool PlinthEditor::Content::paintSyncReadouts(juce::Graphics& g, const SyncCurveEditing::View& editing)
{
    const double cycle = currentTimingCycleSeconds();
    const auto curve = currentCurve();
    const float depthDb = historyParameters.realValue(hp::depth);
    const bool inverted = historyParameters.value(hp::syncInvert) >= 0.5f;
    const juce::Justification left = juce::Justification::centredLeft;

    const auto& node = syncEditing.getNode();
    if (node.isVisible() &&
        (node.isDragging() || node.getHoverAmount() > 0.5f || node.getReadoutUntilMs() > syncEditing.now()))
    {
        const double ramp = curve.returnPhase - curve.hold;
        const double position = historyParameters.realValue(hp::syncNodePosition);
        const double phase = curve.hold + position / 100.0 * ramp;
        juce::String timing = juce::String(phase * 100.0, 2) + "%";
        if (cycle > 0.0)
            timing << "  " << timeText(phase * cycle);
        const float cutDb = cutAt(curve, phase) * depthDb;
        drawThemeText(g, "Node time", {84.0f, 326.0f, 60.0f, 20.0f}, 11.5f, Palette::stone, left);
        drawThemeText(g, timing, {144.0f, 326.0f, 150.0f, 20.0f}, 11.0f, Palette::ivory, left);
        drawThemeText(g, "Cut", {298.0f, 326.0f, 28.0f, 20.0f}, 11.5f, Palette::stone, left);
        drawThemeText(g, cutDb < 0.05f ? juce::String("0 dB") : juce::String(-cutDb, 1) + " dB",
                      {326.0f, 326.0f, 70.0f, 20.0f}, 11.0f, Palette::amberLight, left);
        drawThemeText(g, inverted ? "Ramp" : "Recovery", {400.0f, 326.0f, 56.0f, 20.0f}, 11.5f,
                      Palette::stone, left);
        drawThemeText(g, juce::String(position, 1) + "%", {456.0f, 326.0f, 60.0f, 20.0f}, 11.0f,
                      Palette::ivory, left);
        return true;
    }

    const bool holdDragged = syncEditing.getHandle(false).isDragging();
    const bool returnDragged = syncEditing.getHandle(true).isDragging();
    if (editing.timingEngaged || holdDragged || returnDragged || editing.readoutHandle >= 0)
    {
        auto emphasis = [&](int handle)
        {
            if (editing.timingEngaged || (handle == 0 && holdDragged) || (handle == 1 && returnDragged))
                return 1.0f;
            return editing.readoutHandle == handle ? (float)editing.readoutEmphasis : 0.0f;
        };
        auto chip = [&](juce::Rectangle<float> r, const juce::String& label, float labelWidth,
                        float valueWidth, double fraction, float e)
        {
            fillAndStrokeRoundedRect(
                g, {r.getX() + 0.5f, r.getY() + 1.5f, r.getWidth() - 1.0f, r.getHeight() - 3.0f},
                Palette::inkBlack.interpolatedWith(Palette::umber, 0.16f * e),
                Palette::lineGrey.interpolatedWith(Palette::amber, 0.56f * e), 3.0f);
            drawThemeText(g, label, r.withTrimmedLeft(5.0f).withWidth(labelWidth), 11.0f,
                          Palette::stone.interpolatedWith(Palette::amberLight, e), left, e > 0.5f);
            const auto valueColour = Palette::ivory.interpolatedWith(Palette::amberLight, e);
            const auto rest = r.withTrimmedLeft(5.0f + labelWidth).withTrimmedRight(4.0f);
            const auto value = juce::String(fraction * 100.0, 1) + "%";
            g.setColour(valueColour);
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
        chip({78.0f, 326.0f, 117.0f, 20.0f}, "Hold", 23.0f, 36.0f, curve.hold, emphasis(0));
        chip({199.0f, 326.0f, 147.0f, 20.0f}, inverted ? "Full cut" : "Full volume", 54.0f, 37.0f,
             curve.returnPhase, emphasis(1));
        const float depthX = 350.0f;
        const float e = editing.depthEngaged ? 1.0f : 0.0f;
        fillAndStrokeRoundedRect(g, {depthX + 0.5f, 327.5f, 81.0f, 17.0f},
                                 Palette::inkBlack.interpolatedWith(Palette::umber, 0.16f * e),
                                 Palette::lineGrey.interpolatedWith(Palette::amber, 0.56f * e), 3.0f);
        drawThemeText(g, "Depth", {depthX + 5.0f, 326.0f, 27.0f, 20.0f}, 11.0f,
                      Palette::stone.interpolatedWith(Palette::amberLight, e), left, e > 0.5f);
        drawThemeText(g, juce::String(depthDb, 1) + " dB", {depthX + 32.0f, 326.0f, 45.0f, 20.0f}, 10.5f,
                      e > 0.5f ? Palette::amberLight : Palette::ivory, juce::Justification::centredRight);
        return true;
    }

    if (editing.hoveredPhase >= 0.0 && referenceCurve.has_value())
    {
        // Both slots' cuts under the pointer and which one ducks deeper.
        const float live = syncEnvelope.cutDbAt(editing.hoveredPhase);
        const float other = referenceCutAt(editing.hoveredPhase);
        const auto active = juce::String(slots.activeIsB() ? "B" : "A");
        const auto cutText = [](float cut)
        { return cut < 0.05f ? juce::String("0 dB") : juce::String(-cut, 1) + " dB"; };
        drawThemeText(g, juce::String(editing.hoveredPhase * 100.0, 1) + "%", {84.0f, 326.0f, 38.0f, 20.0f},
                      11.0f, Palette::ivory, left);
        drawThemeText(g, active + "  " + cutText(live), {190.0f, 326.0f, 89.0f, 20.0f}, 11.0f,
                      Palette::amberLight, left);
        drawThemeText(g, referenceCurve->letter + "  " + cutText(other), {283.0f, 326.0f, 89.0f, 20.0f},
                      11.0f, Palette::skyBlue, left);
        const float difference = live - other;
        if (std::abs(difference) < 0.05f)
            drawThemeText(g, "Same cut", {378.0f, 326.0f, 54.0f, 20.0f}, 10.5f, Palette::ivory, left);
        else
            drawThemeText(g,
                          (difference > 0.0f ? active : referenceCurve->letter) + " +" +
                              juce::String(std::abs(difference), 1) + " dB",
                          {378.0f, 326.0f, 54.0f, 20.0f}, 10.5f,
                          difference > 0.0f ? Palette::amberLight : Palette::skyBlue, left);
        return true;
    }

    if (editing.hoveredPhase >= 0.0)
    {
        const bool bar = syncDivisionBox.getSelectedItemIndex() == 3;
        drawThemeText(g, bar ? "Bar" : "Cycle", {84.0f, 326.0f, 33.0f, 20.0f}, 11.5f, Palette::stone, left);
        juce::String at = juce::String(editing.hoveredPhase * 100.0, 1) + "%";
        drawThemeText(g, at, {117.0f, 326.0f, 48.0f, 20.0f}, 11.0f, Palette::ivory, left);
        if (cycle > 0.0)
            drawThemeText(g, timeText(editing.hoveredPhase * cycle), {165.0f, 326.0f, 75.0f, 20.0f}, 11.0f,
                          Palette::sage, left);
        const float cutDb = syncEnvelope.cutDbAt(editing.hoveredPhase);
        drawThemeText(g, "Target cut", {242.0f, 326.0f, 60.0f, 20.0f}, 11.5f, Palette::stone, left);
        drawThemeText(g, cutDb < 0.05f ? juce::String("0 dB") : juce::String(-cutDb, 1) + " dB",
                      {302.0f, 326.0f, 59.0f, 20.0f}, 11.0f, Palette::amberLight, left);
        if (editing.curveHovered)
            drawThemeText(g, "Drag to edit", {365.0f, 326.0f, 67.0f, 20.0f}, 11.0f, Palette::stone, left);
        return true;
    }
    return false;
}

void PlinthEditor::Content::paintMeterStrip(juce::Graphics& g)
{
    display::paintMeter(g, display::meterSlotX[0], "Program In", Palette::steelBlue, meterLanes[1], true);
    display::paintMeter(g, display::meterSlotX[1], "Program Out", Palette::steelBlue, meterLanes[2], true);
    const auto& meters = plinth.getMeterReadings();
    if (controlState.kickMode)
    {
        display::paintMeter(g, display::meterSlotX[2], "Kick Key", Palette::amberLight, meterLanes[0], false,
                            historyParameters.realValue(hp::threshold));
        const auto text =
            display::describeKickStatus(kickStatus, controlState.kickCurve, meters.isHostBypassed(),
                                        historyParameters.realValue(hp::depth), meters.isCurvePlaying(),
                                        audioFlowing && meters.isDuckingNow());
        display::paintKickStatus(g, kickStatus, text, hitFlash);
    }
    else
    {
        const auto [num, den] = plinth.getTimeSignature();
        display::paintHostTempo(g, plinth.getHostBpm(), shownBypass, playhead.getPhase() >= 0.0, num, den);
        juce::String laneStatus;
        if (syncWaveform > 0 && waveformPoller.status() == LaneStatus::NotPlaying)
            laneStatus = "Start host playback to see the waveform";
        else if (syncWaveform > 0 && waveformPoller.status() == LaneStatus::KeyInactive)
            laneStatus = "Waveform: Kick Key input inactive";
        display::paintSyncLegend(g, syncWaveform, laneStatus);
    }
}

//==============================================================================
// Refresh

void PlinthEditor::Content::resetModeDisplay()
{
    meterLanes[0] = PeakLane{};
    liveHold = LiveReductionHold{};
    hitFlash = 0.0f;
    lastHitTime = -1.0e9;
    playhead.reset();
    kickStatus = {};
}

void PlinthEditor::Content::updatePlayhead(double nowMs)
{
    const double oldPhase = playhead.getPhase(), oldTrail = playhead.getTrailWidth();
    if (controlState.kickMode)
    {
        if (oldPhase >= 0.0)
        {
            playhead.reset();
            repaint(display::plot.expanded(8, 12));
        }
        return;
    }
    if (const auto s = plinth.getCyclePosition(); s.valid)
        positionCopy = s;
    const auto result = playhead.update(positionCopy, nowMs, display::plot.getWidth());
    if (result.epochChanged && syncWaveform > 0 && waveformPoller.clear())
        repaint(display::displayArea); // a jump of the host starts the lane afresh
    if (!result.changed)
        return;
    const double newPhase = playhead.getPhase(), newTrail = playhead.getTrailWidth();
    if ((oldPhase < 0.0) != (newPhase < 0.0))
        repaint(hostStatusLine);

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
    if (!a.isEmpty() && !b.isEmpty() && a.intersects(b))
        repaint(a.getUnion(b));
    else
    {
        if (!a.isEmpty())
            repaint(a);
        if (!b.isEmpty())
            repaint(b);
    }
    // Trails that wrap past the cycle start continue at the right end of the plot.
    const juce::Rectangle<int> wrapped{display::plot.getRight() - 44, display::plot.getY(), 46,
                                       display::plot.getHeight() + 2};
    if ((oldPhase >= 0.0 && display::phaseToX(oldPhase) - oldTrail < display::plot.getX()) ||
        (newPhase >= 0.0 && display::phaseToX(newPhase) - newTrail < display::plot.getX()))
        repaint(wrapped);
}

void PlinthEditor::Content::refreshMeters(double nowMs, double dtSeconds)
{
    const auto& meters = plinth.getMeterReadings();
    const auto blocks = meters.getBlockCount();
    const bool newBlock = blocks != lastBlockCount;
    if (newBlock)
    {
        lastBlockCount = blocks;
        lastBlockTime = nowMs;
    }
    audioFlowing = nowMs - lastBlockTime < audioFlowMs;

    if (liveHold.update(meters.getReductionDb(), meters.getReductionPeakDb(), newBlock, audioFlowing, nowMs,
                        dtSeconds))
    {
        repaint(display::readoutArea);
        liveReduction.show(liveHold.getShownReduction(), liveHold.isHeldActive(),
                           liveHold.getHeldReduction());
    }

    // Without blocks the meters fall from what they last showed.
    const float levels[3] = {audioFlowing ? meters.getKeyLevel() : 0.0f,
                             audioFlowing ? meters.getInputPeak() : 0.0f,
                             audioFlowing ? meters.getOutputPeak() : 0.0f};
    const int slotX[3] = {display::meterSlotX[2], display::meterSlotX[0], display::meterSlotX[1]};
    for (int i = 0; i < 3; ++i)
    {
        const bool overCapable = i != 0;
        const auto u = meterLanes[(size_t)i].update(levels[i], nowMs, dtSeconds, overCapable);
        if (i == 0 && !controlState.kickMode)
            continue; // the key meter's slot shows the host tempo in Sync mode
        const int x = slotX[i];
        if (u.levelChanged)
            repaint(x + 168, 680, 145, 19);
        if (u.needsRepaint)
            repaint(x + 1, 700, 316, 21);
        if (u.overChanged)
            repaint(x + 248, 715, 65, 14);
    }

    const auto hits = meters.getHitCount();
    if (controlState.kickMode && audioFlowing && hits != 0 && hits != lastHitCount)
        lastHitTime = nowMs;
    lastHitCount = hits;
    const float flash =
        controlState.kickMode && audioFlowing
            ? (float)juce::square(juce::jlimit(0.0, 1.0, 1.0 - (nowMs - lastHitTime) / hitFlashMs))
            : 0.0f;
    if (flash != hitFlash)
    {
        hitFlash = flash;
        if (controlState.kickMode)
            repaint(52, 731, 24, 15);
    }
}

void PlinthEditor::Content::refreshKickStatus()
{
    const auto& meters = plinth.getMeterReadings();
    display::KickStatusInputs in;
    in.audioFlowing = audioFlowing;
    in.bypassShown = audioFlowing && meters.isHostBypassed();
    in.keyActive = audioFlowing && meters.isKeyBusActive() && !in.bypassShown;
    in.gateShown = audioFlowing && meters.isFollowGateOpen();
    in.duckingShown = audioFlowing && meters.isDuckingNow();
    in.hitFlash = hitFlash;
    in.keyLevelDb = toDb(audioFlowing ? meters.getKeyLevel() : 0.0f);
    in.thresholdDb = historyParameters.realValue(hp::threshold);
    in.depthDb = historyParameters.realValue(hp::depth);
    in.inputLevelDb = meterLanes[1].getLevel();
    const auto next = display::decideKickStatus(in);
    if (next.state != kickStatus.state)
        repaint(52, 731, 164, 15);
    if (next != kickStatus)
        repaint(227, 731, 841, 15);
    kickStatus = next;
}

void PlinthEditor::Content::refreshWaveformLane(double nowMs)
{
    if (controlState.kickMode || syncWaveform == 0)
        return;
    const auto& meters = plinth.getMeterReadings();
    const auto r = waveformPoller.poll(plinth.getMetering().waveformLanes(), syncWaveform,
                                       playhead.getPhase(), meters.isKeyBusActive(), nowMs);
    if (r.curveArea)
        repaint(display::displayArea);
    else if (r.lane)
        repaint(display::waveformLane.withLeft(40).expanded(0, 2));
    if (r.legend)
        repaint(display::statusRow);
}

// While the offset flag is hovered or dragged: how far the duck sits from the grid, in percent and time.
void PlinthEditor::Content::paintOffsetCaption(juce::Graphics& g)
{
    const double offset = historyParameters.realValue(hp::syncOffset);
    const auto text = display::offsetCaptionText(offset, currentTimingCycleSeconds());
    const float markerX = display::phaseToX(offset / 100.0 - std::floor(offset / 100.0));
    const float width = std::min(280.0f, themeFont(12.0f, true).getStringWidthFloat(text) + 8.0f);
    const bool rightHalf = markerX > (float)display::plot.getCentreX();
    const juce::Rectangle<float> box{rightHalf ? markerX - 13.0f - width : markerX + 13.0f, 136.0f, width,
                                     20.0f};
    drawThemeText(g, text, box, 12.0f, Palette::amberLight,
                  rightHalf ? juce::Justification::centredRight : juce::Justification::centredLeft, true);
}

float PlinthEditor::Content::referenceCutAt(double gridPhase) const
{
    if (!referenceCurve || referenceCurve->cycleWidth <= 0.0)
        return 0.0f;
    const auto& r = *referenceCurve;
    const double phase = gridPhase * display::plot.getWidth() / r.cycleWidth - r.offsetFraction;
    return cutAt(r.curve, phase - std::floor(phase)) * r.depthDb;
}

// Where the two slots differ: amber where the playing curve cuts deeper, sky blue where the reference does,
// each bounded above by the shallower curve. Sampled at 1953 columns, rebuilt when either curve changes.
void PlinthEditor::Content::paintReferenceComparison(juce::Graphics& g)
{
    const auto live = currentEnvelopeInputs();
    if (comparisonFor != referenceCurve || !comparisonLive.sameCurveAs(live))
    {
        comparisonFor = referenceCurve;
        comparisonLive = live;
        liveDeeper.clear();
        referenceDeeper.clear();
        constexpr int samples = 1953;
        std::vector<juce::Point<float>> top(samples), liveEdge(samples), referenceEdge(samples);
        for (int i = 0; i < samples; ++i)
        {
            const double phase = (double)i / (samples - 1);
            const float x = display::phaseToX(phase);
            const float yl = display::cutToY(syncEnvelope.cutDbAt(phase));
            const float yr = display::cutToY(referenceCutAt(phase));
            top[(size_t)i] = {x, std::min(yl, yr)};
            liveEdge[(size_t)i] = {x, yl};
            referenceEdge[(size_t)i] = {x, yr};
        }
        auto area = [&](juce::Path& path, const std::vector<juce::Point<float>>& lower)
        {
            path.startNewSubPath(top[0]);
            for (int i = 1; i < samples; ++i)
                path.lineTo(top[(size_t)i]);
            for (int i = samples - 1; i >= 0; --i)
                path.lineTo(lower[(size_t)i].x, std::max(lower[(size_t)i].y, top[(size_t)i].y));
            path.closeSubPath();
        };
        area(liveDeeper, liveEdge);
        area(referenceDeeper, referenceEdge);
    }
    g.setColour(Palette::amber.withAlpha(0.23f));
    g.fillPath(liveDeeper);
    g.setColour(Palette::skyBlue.withAlpha(0.22f));
    g.fillPath(referenceDeeper);
}

// The other slot's curve, repeated at its own cycle length from the cycle start, as a dashed outline.
void PlinthEditor::Content::paintReferenceCurve(juce::Graphics& g)
{
    if (referencePathFor != referenceCurve)
    {
        referencePathFor = referenceCurve;
        referencePath.clear();
        const auto& r = *referenceCurve;
        const auto plot = display::plot.toFloat();
        CurveEvaluator evaluator(r.curve);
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
        juce::PathStrokeType(1.4f).createDashedStroke(dashed, referencePath, dashes, 2);
        referencePath = dashed;
    }
    g.setColour(Palette::skyBlue.withAlpha(0.86f));
    g.fillPath(referencePath);
}

} // namespace quill
