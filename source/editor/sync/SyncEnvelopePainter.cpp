/*
 * Turns one set of Sync inputs into the plot's picture. setInputs stores them, rebuild samples the
 * ducking curve into an open stroke path and a closed fill path, and the paint methods draw from
 * those paths and the stored values. setInputs has to run before any painting, since the paths are
 * empty until then. Positions are phases of the host grid's cycle, and both rebuild and cutDbAt
 * subtract the offset and wrap before evaluating the curve, which keeps the playhead's dot on the
 * drawn line. The paint methods change no state, so the caller decides the layering.
 */
#include "editor/sync/SyncEnvelopePainter.h"

#include "editor/face/PainterLayout.h"
#include "editor/look/ThemeHelpers.h"
#include "editor/sync/CycleRuler.h"

namespace quill::sync
{
namespace
{
// Brings any phase into 0 up to but not including 1, negative ones too: -0.25 becomes 0.75, and
// exactly 1.0 becomes 0.
double wrapPhase(double p) noexcept
{
    return p - std::floor(p);
}

const juce::Rectangle<float> plotF = display::plot.toFloat();
} // namespace

void SyncEnvelopePainter::setInputs(const SyncEnvelopeInputs& inputs)
{
    // Must be compared before in is overwritten. Inputs that leave the curve alone, such as the
    // snap steps, are still stored and reach the next paint without a rebuild; built forces the
    // first build even if the inputs equal the defaults.
    const bool curveChanged = !built || !inputs.sameCurveAs(in);
    in = inputs;
    if (curveChanged)
        rebuild();
}

// A positive offset moves the curve later, so it is subtracted: with an offset of 0.25, grid phase
// 0.10 reads the curve at 0.85. The result is a positive number of dB.
float SyncEnvelopePainter::cutDbAt(double gridPhase) const noexcept
{
    return cutAt(in.curve, wrapPhase(gridPhase - in.offsetFraction)) * in.depthDb;
}

void SyncEnvelopePainter::rebuild()
{
    built = true;
    stroke.clear();
    fill.clear();
    CurveEvaluator evaluator(in.curve);
    // The fill runs from the top left corner along the curve to the top right corner and closes
    // along the 0 dB edge, so it covers the cut itself. The stroke stays open, or the line would
    // gain an edge across the plot.
    fill.startNewSubPath(plotF.getX(), plotF.getY());
    for (int i = 0; i < samples; ++i)
    {
        // Dividing by samples - 1 puts the last point exactly on the right edge. There t is 1,
        // which with no offset wraps to curve phase 0, so the line ends at the height where it
        // began.
        const double t = (double)i / (samples - 1);
        const float x = display::phaseToX(t);
        const float y = display::cutToY(evaluator.cutAt(wrapPhase(t - in.offsetFraction)) * in.depthDb);
        if (i == 0)
            stroke.startNewSubPath(x, y);
        else
            stroke.lineTo(x, y);
        fill.lineTo(x, y);
    }
    fill.lineTo(plotF.getRight(), plotF.getY());
    fill.closeSubPath();
}

void SyncEnvelopePainter::paintGrid(juce::Graphics& g, bool depthHovered) const
{
    g.setGradientFill(juce::ColourGradient(Palette::inkBlack.brighter(0.08f), 0.0f, plotF.getY(),
                                           Palette::inkBlack, 0.0f, plotF.getBottom(), false));
    g.fillRect(plotF);
    g.setColour(Palette::inkBlack);
    g.drawRect(plotF.expanded(1.0f), 1.0f);

    static const juce::String labels[] = {"0", "-12", "-24", "-36"};
    for (int i = 0; i < 4; ++i)
    {
        const float y = plotF.getY() + (float)i * plotF.getHeight() / 3.0f;
        g.setColour(Palette::mossGrey.interpolatedWith(Palette::stone, i == 0 ? 0.25f : 0.10f));
        g.fillRect(plotF.getX(), y, plotF.getWidth(), 1.0f);
        drawThemeText(g, labels[i], display::scaleLabel(y, 16.0f), 12.0f,
                      i == 0 ? Palette::ivory : Palette::stone, juce::Justification::centredRight);
    }
    drawThemeText(g, "dB", display::syncScaleUnit, 11.5f,
                  Palette::stone, // clear of the offset flag at 0
                  juce::Justification::centredRight);

    // Depth limit: dashes of 3 px with 4 px gaps.
    if (in.depthDb >= 0.1f || depthHovered)
    {
        const float y = display::cutToY(in.depthDb);
        g.setColour(Palette::amber.withAlpha(depthHovered ? 0.92f : 0.44f));
        // The last dash is shortened so that it does not stick out of the plot.
        for (float x = plotF.getX(); x < plotF.getRight(); x += 7.0f)
            g.fillRect(x, y - 0.5f, std::min(3.0f, plotF.getRight() - x), 1.0f);
    }
}

void SyncEnvelopePainter::paintRuler(juce::Graphics& g) const
{
    auto tick = [&](double phase, bool strong)
    {
        const float x = display::phaseToX(phase);
        g.setColour(Palette::mossGrey.interpolatedWith(Palette::stone, strong ? 0.33f : 0.17f));
        g.fillRect(x - 0.5f, plotF.getY(), 1.0f, plotF.getHeight());
        g.fillRect(x - 0.5f, plotF.getBottom(), 1.0f, strong ? 4.0f : 2.5f);
    };
    tick(0.0, true);
    tick(1.0, true);
    for (const auto& t : cycleRulerTicks(in.divisionIndex, in.numerator, in.denominator))
        tick(t.phase, t.emphasised);

    if (in.snapSteps > 0)
    {
        const int n = in.snapSteps;
        // Snap marks travel with the offset, because they divide the curve's own cycle. Without an
        // offset mark 0 would fall on the strong tick at phase 0, so it is left out.
        for (int i = in.offsetFraction == 0.0 ? 1 : 0; i < n; ++i)
        {
            // Quarters of the cycle are major: with 16 steps every fourth mark, with 8 every
            // second, with 4 all of them. The division needs at least 4 steps.
            const bool major = i % (n / 4) == 0;
            const float x = display::phaseToX(wrapPhase((double)i / n + in.offsetFraction));
            g.setColour(Palette::amber.withAlpha(major ? 0.24f : 0.13f));
            for (float y = plotF.getY(); y < plotF.getBottom(); y += major ? 7.0f : 4.0f)
                g.fillRect(x - 0.5f, y, 1.0f, 1.0f);
            g.setColour(Palette::amberLight.withAlpha(major ? 0.65f : 0.45f));
            g.fillRect(x - 0.5f, plotF.getBottom(), 1.0f, major ? 7.0f : 4.0f);
        }
    }
}

void SyncEnvelopePainter::paintRulerLabels(juce::Graphics& g, bool overLane) const
{
    // Over the waveform lane each label gets a dark backing, so the timings stay readable on the audio. The
    // end labels then move in by the backing's margin, so that their plates stay inside the lane.
    auto label = [&](const juce::String& text, juce::Rectangle<float> r, juce::Justification justification,
                     juce::Colour colour)
    {
        if (overLane)
        {
            if (justification.testFlags(juce::Justification::left))
                r.removeFromLeft(4.0f);
            else if (justification.testFlags(juce::Justification::right))
                r.removeFromRight(4.0f);
            const float width = themeFont(11.5f).getStringWidthFloat(text) + 8.0f;
            auto backing = r.withSizeKeepingCentre(width, 15.0f);
            // Moving the plate back by the 4 px taken from r lines its outer edge up with the
            // original label box, while the text keeps a 4 px margin inside it.
            if (justification.testFlags(juce::Justification::left))
                backing.setX(r.getX() - 4.0f);
            else if (justification.testFlags(juce::Justification::right))
                backing.setX(r.getRight() - width + 4.0f);
            g.setColour(Palette::inkBlack.withAlpha(0.78f));
            g.fillRoundedRectangle(backing, 3.0f);
        }
        drawThemeText(g, text, r, 11.5f, colour, justification);
    };
    for (const auto& t : cycleRulerTicks(in.divisionIndex, in.numerator, in.denominator))
    {
        const float x = display::phaseToX(t.phase);
        // Labels near either end are dropped, since they would run into "Start" and the longer
        // text at the right end; their ticks are still drawn by paintRuler.
        if (t.label.isNotEmpty() && x - plotF.getX() > 50.0f && plotF.getRight() - x > 65.0f)
            label(t.label, display::cycleRulerRow.withX(x - 42.0f).withWidth(84.0f),
                  juce::Justification::centred, t.emphasised ? Palette::ivory : Palette::stone);
    }
    label("Start", display::cycleRulerStart, juce::Justification::centredLeft, Palette::stone);
    label(in.divisionIndex == 3 ? "Next bar" : "Next cycle", display::cycleRulerEnd,
          juce::Justification::centredRight, Palette::stone);
}

void SyncEnvelopePainter::paintCurve(juce::Graphics& g, bool emphasised, float fillAlpha) const
{
    paintCurveFill(g, fillAlpha);
    paintCurveStroke(g, emphasised);
}

void SyncEnvelopePainter::paintCurveFill(juce::Graphics& g, float fillAlpha) const
{
    if (fillAlpha > 0.0f)
    {
        juce::ColourGradient wash(Palette::amber.withAlpha(0.09f * fillAlpha), 0.0f, plotF.getY(),
                                  Palette::amber.withAlpha(0.30f * fillAlpha), 0.0f, plotF.getBottom(),
                                  false);
        // An even blend would reach about 0.20 here. The lower stop of 0.16 keeps the shallow part
        // of the wash faint and lets it gather towards deep cuts.
        wash.addColour(0.52, Palette::amber.withAlpha(0.16f * fillAlpha));
        g.setGradientFill(wash);
        g.fillPath(fill);
    }
}

void SyncEnvelopePainter::paintCurveStroke(juce::Graphics& g, bool emphasised) const
{
    // The wide faint stroke is the glow and has to come first, so that the thin bright line lies
    // on top of it.
    g.setColour(Palette::amber.withAlpha(emphasised ? 0.23f : 0.11f));
    g.strokePath(stroke,
                 juce::PathStrokeType(5.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setGradientFill(juce::ColourGradient(Palette::amberLight.withAlpha(emphasised ? 1.0f : 0.91f), 0.0f,
                                           plotF.getY(), Palette::amber, 0.0f, plotF.getBottom(), false));
    g.strokePath(stroke,
                 juce::PathStrokeType(1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void SyncEnvelopePainter::paintOffsetMarker(juce::Graphics& g) const
{
    // A negative offset wraps to the right part of the plot: -0.25 puts the flag at phase 0.75.
    const float x = display::phaseToX(wrapPhase(in.offsetFraction));
    g.setColour(Palette::sage.withAlpha(0.55f));
    g.fillRect(x - 0.5f, 155.0f, 1.0f, plotF.getBottom() - 155.0f);
    juce::Path flag;
    const auto flagArea = display::offsetFlag(x);
    flag.addRoundedRectangle(flagArea, 2.0f);
    g.setGradientFill(juce::ColourGradient(Palette::sage, 0.0f, flagArea.getY(), Palette::sage.darker(0.5f),
                                           0.0f, flagArea.getBottom(), false));
    g.fillPath(flag);
    g.setColour(Palette::inkBlack);
    g.strokePath(flag, juce::PathStrokeType(1.2f));
    if (in.offsetFraction != 0.0)
    {
        const float dir = in.offsetFraction > 0.0 ? 1.0f : -1.0f;
        juce::Path chevron;
        chevron.startNewSubPath(x - 2.0f * dir, 148.5f);
        chevron.lineTo(x + 2.0f * dir, 151.0f);
        chevron.lineTo(x - 2.0f * dir, 153.5f);
        g.strokePath(chevron, juce::PathStrokeType(1.2f));
        // The bar shows the offset's size and direction: it starts at the left edge for a later
        // curve and at the right edge for an earlier one. At -0.25 it covers the last quarter of
        // the plot.
        const float start = dir > 0.0f ? plotF.getX() : plotF.getRight();
        g.setColour(Palette::sage.withAlpha(0.16f));
        g.fillRect(juce::Rectangle<float>(juce::Point<float>(start, 157.0f), juce::Point<float>(x, 159.0f)));
    }
}

void SyncEnvelopePainter::paintPlayhead(juce::Graphics& g, double phase, double trailWidth) const
{
    if (phase < 0.0)
        return;
    const float xp = display::phaseToX(phase);
    // The trail's strength follows its length: 36 px gives full opacity, 18 px half of it.
    const float k = (float)(trailWidth / 36.0);
    auto trail = [&](float end, float width)
    {
        if (width <= 0.0f)
            return;
        const float start = end - width;
        juce::ColourGradient body(Palette::amber.withAlpha(0.0f), start, 0.0f,
                                  Palette::amber.withAlpha(0.13f * k), end, 0.0f, false);
        body.addColour(0.65, Palette::amber.withAlpha(0.13f * k / 3.0f));
        g.setGradientFill(body);
        const auto clipped =
            juce::Rectangle<float>(start, plotF.getY(), width, plotF.getHeight()).getIntersection(plotF);
        g.fillRect(clipped);
        juce::ColourGradient base(Palette::amberLight.withAlpha(0.0f), start, 0.0f,
                                  Palette::amberLight.withAlpha(0.62f * k), end, 0.0f, false);
        base.addColour(0.65, Palette::amberLight.withAlpha(0.62f * k / 3.0f));
        g.setGradientFill(base);
        g.fillRect(clipped.withTop(plotF.getBottom() - 2.0f));
    };
    const float w = (float)trailWidth;
    trail(xp, w);
    // The second copy ends one plot width further right, and clipping leaves just the part that
    // passed the left edge. With the playhead 10 px into the plot and a 36 px trail, the last 26
    // px of the plot are lit.
    if (xp - w < plotF.getX()) // the trail wraps with the cycle
        trail(xp + plotF.getWidth(), w);

    g.setColour(Palette::inkBlack.withAlpha(0.74f));
    g.fillRect(xp - 1.65f, plotF.getY(), 3.3f, plotF.getHeight());
    g.setColour(Palette::ivory.withAlpha(0.78f));
    g.fillRect(xp - 0.6f, plotF.getY(), 1.2f, plotF.getHeight());

    juce::Path marker;
    marker.addTriangle(xp - 4.0f, 277.0f, xp + 4.0f, 277.0f, xp, 271.5f);
    g.setColour(Palette::inkBlack);
    g.strokePath(marker, juce::PathStrokeType(1.5f));
    g.setColour(Palette::amberLight);
    g.fillPath(marker);

    const float y = display::cutToY(cutDbAt(phase));
    g.setColour(Palette::inkBlack);
    g.fillEllipse(xp - 6.0f, y - 6.0f, 12.0f, 12.0f);
    g.setColour(Palette::amberLight);
    g.drawEllipse(xp - 4.75f, y - 4.75f, 9.5f, 9.5f, 1.25f);
    g.setColour(Palette::ivory);
    g.fillEllipse(xp - 2.2f, y - 2.2f, 4.4f, 4.4f);
}

} // namespace quill::sync
