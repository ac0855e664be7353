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
    s.cycleSeconds = controlState.kickMode ? 0.0 : timing.cycleSeconds();
    return s;
}

display::SyncEnvelopeInputs PlinthEditor::Content::currentEnvelopeInputs() const
{
    display::SyncEnvelopeInputs in;
    in.curve = timing.currentCurve();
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
    if (wordmark != nullptr) // the mark alone, where it sits in the wordmark's 214 x 48 box
        wordmark->draw(g, 1.0f, juce::AffineTransform::translation(24.0f, 18.0f));
    display::paintProductTitle(g);
    display::drawPanel(g, display::displayPanel.toFloat(), 1);
    display::drawPanel(g, display::lowerPanel.toFloat(), 1);
    display::paintLowerPanelCaptions(g, labels);
    display::drawPanel(g, display::controlPanel.toFloat(), 2);
    display::paintControlPanelLabels(g, labels);
    display::drawPanel(g, display::meterStrip.toFloat(), 1);
    return staticLayer;
}

// The views paint the living parts over this layer.
void PlinthEditor::Content::paint(juce::Graphics& g)
{
    const float scale = juce::jlimit(0.25f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    g.drawImageTransformed(staticLayerFor(scale), juce::AffineTransform::scale(1.0f / scale));
}

float PlinthEditor::Content::nodePosition() const
{
    return historyParameters.realValue(hp::syncNodePosition);
}

bool PlinthEditor::Content::inverted() const
{
    return historyParameters.value(hp::syncInvert) >= 0.5f;
}

float PlinthEditor::Content::thresholdDb() const
{
    return historyParameters.realValue(hp::threshold);
}

float PlinthEditor::Content::depthDb() const
{
    return historyParameters.realValue(hp::depth);
}

//==============================================================================
// Refresh

void PlinthEditor::Content::resetModeDisplay()
{
    meterView.resetMode();
    syncView.resetPlayhead();
}

void PlinthEditor::Content::updatePlayhead(double nowMs)
{
    if (controlState.kickMode)
        syncView.resetPlayhead();
    else
        syncView.updatePlayhead(plinth.getCyclePosition(), nowMs);
}

} // namespace quill
