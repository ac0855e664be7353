#include "editor/display/MeterPainter.h"

#include "editor/look/ThemeHelpers.h"

#include <cmath>

namespace quill::display
{
namespace
{
float levelToPixels(float db) noexcept
{
    return std::clamp((db + 72.0f) / 72.0f, 0.0f, 1.0f) * 310.0f;
}

const juce::Colour heldPeakColour = Palette::steelBlue.interpolatedWith(Palette::ivory, 0.66f);

// The scale under each meter: its marks hang from the well's lower edge, its figures sit under them, and the
// figures' ink (its faintest row included) begins 4 px below the marks' top.
constexpr float scaleFigureInk = 4.0f;
} // namespace

juce::String signedDbfsText(float x)
{
    if (x != 0.0f && std::abs(x) < 0.005f)
        return x < 0.0f ? "<0 dBFS" : ">0 dBFS";
    return (x > 0.0f ? "+" : "") + juce::String(x, std::abs(x) < 0.05f ? 2 : 1) + " dBFS";
}

juce::String meterValueText(float level, bool overCapable)
{
    if (level <= PeakLane::floorDb)
        return "Silent";
    return overCapable ? signedDbfsText(level) : juce::String(level, 1) + " dBFS";
}

float meterBarWidth(float level) noexcept
{
    return levelToPixels(level);
}

float meterHeldCentre(const PeakLane& lane, bool overCapable) noexcept
{
    const float held = lane.getHeld();
    if (!(held > PeakLane::floorDb))
        return -1.0f;
    const float w = overCapable && held >= 0.0f ? 3.5f : 2.0f;
    return std::clamp(3.0f + levelToPixels(held), 3.0f + w / 2.0f, 313.0f - w / 2.0f);
}

int meterLitMarks(float level) noexcept
{
    int lit = 0;
    for (float mark : {-60.0f, -48.0f, -36.0f, -24.0f, -12.0f, -6.0f})
        lit += level > mark ? 1 : 0;
    return lit;
}

void paintMeter(juce::Graphics& g, int xi, const juce::String& caption, juce::Colour colour,
                const PeakLane& lane, bool overCapable, const juce::String& valueText,
                std::optional<float> thresholdDb)
{
    const float x = (float)xi;
    const float scaleMarkTop = (float)MeterParts::marks(xi).getY();
    const float scaleFigureTop = (float)MeterParts::endLabel(xi).getY();
    const float level = lane.getLevel();
    drawThemeText(g, caption, MeterParts::caption(xi).toFloat(), 13.5f,
                  colour.interpolatedWith(Palette::ivory, 0.2f), juce::Justification::centredLeft, true);
    const bool silent = level <= PeakLane::floorDb;
    const auto valueColour = overCapable && level >= 0.0f ? Palette::salmon
                             : silent                     ? Palette::stone
                                                          : Palette::ivory;
    drawThemeText(g, valueText, MeterParts::value(xi).toFloat(), 13.0f, valueColour,
                  juce::Justification::centredRight);
    if (!g.clipRegionIntersects(MeterParts::fromBar(xi)))
        return;

    const auto well = MeterParts::well(xi);
    g.setColour(Palette::inkBlack);
    g.fillRoundedRectangle(well.expanded(1.0f), 2.8f);
    if (overCapable)
    {
        const float from = levelToPixels(-6.0f);
        g.setColour(Palette::salmon.withAlpha(lane.isOver() ? 0.35f : 0.12f));
        g.fillRect(well.getX() + from, well.getY(), levelToPixels(0.0f) - 0.8f - from, well.getHeight());
    }
    const float width = levelToPixels(level);
    if (width > 0.0f)
    {
        g.setGradientFill(juce::ColourGradient(colour.darker(0.4f), well.getX(), 0.0f, colour,
                                               well.getRight(), 0.0f, false));
        g.fillRoundedRectangle(well.withWidth(width), 2.0f);
        if (width > 2.0f)
        {
            g.setColour(colour.brighter(0.5f).withAlpha(0.7f));
            g.fillRect(well.getX() + 1.0f, well.getY(), width - 2.0f, 1.0f);
        }
    }
    g.setColour(Palette::inkBlack);
    for (int i = 1; i < 32; ++i)
        g.fillRect(well.getX() + (float)i * 310.0f / 32.0f - 0.5f, well.getY(), 1.0f, well.getHeight());

    // The marks stop at least 2 device pixels above the ink of the figures under them (which begins
    // scaleFigureInk below the marks' top), so "-48" never reads as "-|48": the long marks are 3 px long
    // where that leaves the room, and every mark is shorter at the small zooms.
    const float deviceScale = juce::jmax(0.25f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const float room = juce::jmax(1.0f, scaleFigureInk - 2.0f / deviceScale);
    for (float mark : {-60.0f, -48.0f, -36.0f, -24.0f, -12.0f, -6.0f})
    {
        const bool big = mark == -48.0f || mark == -24.0f;
        g.setColour(level > mark ? Palette::ivory.withAlpha(0.8f) : Palette::lineGrey);
        g.fillRect(well.getX() + levelToPixels(mark) - 0.5f, scaleMarkTop, 1.0f,
                   juce::jmin(big ? 3.0f : 2.0f, room));
    }

    const float held = lane.getHeld();
    if (held > PeakLane::floorDb)
    {
        const float w = overCapable && held >= 0.0f ? 3.5f : 2.0f;
        const float cx =
            std::clamp(well.getX() + levelToPixels(held), well.getX() + w / 2.0f, well.getRight() - w / 2.0f);
        g.setColour(heldPeakColour);
        g.fillRect(cx - w / 2.0f, well.getY(), w, well.getHeight());
    }
    if (thresholdDb)
    {
        const float tx = well.getX() + levelToPixels(*thresholdDb);
        juce::Path t;
        t.addTriangle(tx - 3.5f, 701.0f, tx + 3.5f, 701.0f, tx, 706.0f);
        g.setColour(Palette::skyBlue);
        g.fillPath(t);
    }

    if (!g.clipRegionIntersects(MeterParts::fromScale(xi)))
        return;
    drawThemeText(g, "-72", {x + 3.0f, scaleFigureTop, 30.0f, 14.0f}, 11.5f, Palette::stone,
                  juce::Justification::centredLeft);
    for (float mark : {-48.0f, -24.0f})
        drawThemeText(g, juce::String((int)mark),
                      {well.getX() + levelToPixels(mark) - 15.0f, scaleFigureTop, 30.0f, 14.0f}, 11.5f,
                      Palette::stone, juce::Justification::centred);
    if (overCapable && lane.isOver())
    {
        g.setColour(Palette::salmon.withAlpha(0.18f));
        const auto endLabel = MeterParts::endLabel(xi).toFloat();
        g.fillRoundedRectangle(endLabel.reduced(0.0f, 1.0f), 2.0f);
        drawThemeText(g, "FULL SCALE", endLabel, 10.5f, Palette::salmon, juce::Justification::centredRight,
                      true);
    }
    else
    {
        drawThemeText(g, "0", MeterParts::endLabel(xi).toFloat(), 11.5f, Palette::stone,
                      juce::Justification::centredRight);
    }
}

ReadoutTexts ReadoutTexts::of(const LiveReductionHold& hold)
{
    const float shown = hold.getShownReduction();
    ReadoutTexts t;
    if (shown >= LiveReductionHold::visibleDb)
        t.value = juce::String(-shown, 1);
    if (hold.isHeldActive())
        t.held = juce::String(-hold.getHeldReduction(), 1) + " dB";
    return t;
}

void paintLiveReduction(juce::Graphics& g, const LiveReductionHold& hold, const ReadoutTexts& texts)
{
    const float shown = hold.getShownReduction();
    const bool visible = shown >= LiveReductionHold::visibleDb;
    drawThemeText(g, "LIVE REDUCTION", readoutCaption, 10.0f, Palette::stone,
                  juce::Justification::centredLeft, true);
    drawThemeText(g, texts.value, readoutFigure, 24.5f, visible ? Palette::amberLight : Palette::ivory,
                  juce::Justification::centredRight, true);
    drawThemeText(g, "dB", readoutUnit, 11.0f, visible ? Palette::amberLight : Palette::stone,
                  juce::Justification::centredLeft, true);
    const bool heldActive = hold.isHeldActive();
    drawThemeText(g, heldActive ? "Held peak" : "Peak", readoutPeakName, 10.5f,
                  heldActive ? Palette::skyBlue : Palette::stone, juce::Justification::centredLeft,
                  heldActive);
    drawThemeText(g, texts.held, readoutPeak, 10.5f, Palette::stone, juce::Justification::centredRight);
    // The bar ends two rows above the plot's frame (row 165) rather than sitting on it.
    g.setColour(Palette::lineGrey);
    const auto& bar = readoutBar;
    g.fillRect(bar);
    if (visible)
    {
        g.setGradientFill(juce::ColourGradient(Palette::umber, bar.getX(), 0.0f, Palette::amberLight,
                                               bar.getRight(), 0.0f, false));
        g.fillRect(bar.withWidth(bar.getWidth() * std::min(shown / 36.0f, 1.0f)));
    }
    for (float mark : {12.0f, 24.0f})
    {
        g.setColour(shown >= mark ? Palette::ivory : Palette::stone.withAlpha(0.5f));
        g.fillRect(bar.withX(bar.getX() + bar.getWidth() * mark / 36.0f).withWidth(1.0f));
    }
}

void paintHostTempo(juce::Graphics& g, float bpm, bool bypassed, bool following, int numerator,
                    int denominator)
{
    const bool hasTempo = std::isfinite(bpm) && bpm > 0.0f;
    drawThemeText(g, "Host Tempo", tempoCaption, 12.0f, Palette::ivory, juce::Justification::centredLeft,
                  true);
    drawThemeText(g, hasTempo ? juce::String(bpm, 1) + " BPM" : juce::String("--"), tempoValue, 12.0f,
                  hasTempo ? Palette::ivory : Palette::stone, juce::Justification::centredRight);
    const auto& line = transportState;
    if (bypassed)
        drawThemeText(g, "Host bypass", line, 11.5f, Palette::salmon, juce::Justification::centredLeft, true);
    else if (!hasTempo)
        drawThemeText(g, "No host tempo", line, 11.5f, Palette::stone, juce::Justification::centredLeft);
    else
        drawThemeText(g, following ? "Following host" : "Waiting for playback", line, 11.5f,
                      following ? Palette::sage : Palette::stone, juce::Justification::centredLeft);
    if (hasTempo)
    {
        fillAndStrokeRoundedRect(g, signatureBox, Palette::inkBlack, Palette::lineGrey, 2.0f);
        drawThemeText(g, juce::String(numerator) + "/" + juce::String(denominator), signatureText, 11.5f,
                      Palette::ivory, juce::Justification::centredRight);
    }
}

void paintKickStatus(juce::Graphics& g, const KickStatus& status, const KickStatusText& text, float hitFlash,
                     const RoutingLines& routing)
{
    const auto c = statusIconCentre;
    g.setColour(text.colour);
    if (text.warning)
    {
        g.fillRect(c.x - 0.75f, c.y - 5.0f, 1.5f, 5.0f);
        g.fillEllipse(c.x - 0.95f, c.y + 1.5f, 1.9f, 1.9f);
    }
    else if (text.quiet)
    {
        g.drawEllipse(c.x - 3.25f, c.y - 3.25f, 6.5f, 6.5f, 1.25f);
    }
    else
    {
        g.fillEllipse(c.x - 3.0f, c.y - 3.0f, 6.0f, 6.0f);
    }
    if (hitFlash > 0.0f && status.state != 1 && status.state != 2)
    {
        const float r = (1.0f - hitFlash) * 4.5f + 3.5f;
        g.setColour(Palette::amber.withAlpha(0.62f * hitFlash));
        g.drawEllipse(c.x - r, c.y - r, 2.0f * r, 2.0f * r, 1.3f);
    }
    drawThemeText(g, text.status, statusWord, 12.5f,
                  text.quiet ? Palette::ivory : text.colour.interpolatedWith(Palette::ivory, 0.27f),
                  juce::Justification::centredLeft, true);

    if (text.routingLines && !status.programSilent)
    {
        // Two lines of one height between the meters' scale figures and the strip's inner edge, the second
        // line's descenders included.
        drawThemeText(g, routing.first, routingFirstLine, 10.5f, Palette::ivory,
                      juce::Justification::centredRight);
        drawThemeText(g, routing.second, routingSecondLine, 10.5f, Palette::stone,
                      juce::Justification::centredRight);
        return;
    }
    if (text.hint.isNotEmpty())
    {
        drawThemeText(g, text.hint, statusHint.toFloat(), 12.5f,
                      Palette::stone.interpolatedWith(Palette::ivory, text.warning ? 0.45f : 0.16f),
                      juce::Justification::centredRight);
        return;
    }
    if (status.keyPeakShown)
    {
        drawThemeText(g, "Key peak", keyPeakName, 12.0f, Palette::stone, juce::Justification::centredLeft);
        drawThemeText(g, juce::String(status.keyPeak, 1) + " dBFS", keyPeakFigure.toFloat(), 12.0f,
                      Palette::sage, juce::Justification::centredLeft, true);
    }
    if (status.thresholdShownValid)
    {
        drawThemeText(g, "Threshold", thresholdName, 12.0f, Palette::stone, juce::Justification::centredLeft);
        drawThemeText(g, juce::String(status.thresholdShown, 1) + " dBFS", thresholdFigure.toFloat(), 12.0f,
                      Palette::amberLight, juce::Justification::centredLeft, true);
    }
}

void paintSyncLegend(juce::Graphics& g, int choice, const juce::String& laneStatus)
{
    g.setColour(heldPeakColour);
    g.fillRoundedRectangle(heldPeakSwatch, 0.7f);
    drawThemeText(g, "Recent peak", recentPeakLegend, 12.5f, Palette::stone,
                  juce::Justification::centredLeft);
    if (choice > 0)
    {
        struct Chip
        {
            const char* name;
            juce::Colour colour;
            bool shown;
        };
        const Chip chips[] = {{"Input", Palette::steelBlue, choice == 1 || choice == 5},
                              {"Output", Palette::mint, choice >= 3 && choice <= 6},
                              {"Key", Palette::amberLight, choice == 2 || choice == 3 || choice == 6}};
        float x = 200.0f;
        for (const auto& chip : chips)
        {
            if (!chip.shown)
                continue;
            g.setColour(chip.colour);
            g.fillRoundedRectangle(laneChipSwatch(x), 1.5f);
            drawThemeText(g, chip.name, statusCell(x + 16.0f, 90.0f), 12.5f, Palette::stone,
                          juce::Justification::centredLeft);
            x += 110.0f;
        }
        if (laneStatus.isNotEmpty())
            drawThemeText(g, laneStatus, laneStatusText, 12.5f, Palette::stone,
                          juce::Justification::centredRight);
    }
}

} // namespace quill::display
