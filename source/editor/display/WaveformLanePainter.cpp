#include "editor/display/WaveformLanePainter.h"

#include "editor/face/PainterLayout.h"
#include "editor/look/ThemeHelpers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quill::display
{
namespace
{
struct LaneStyle
{
    WaveformSnapshot::LaneIndex lane;
    juce::Colour colour;
    float bandAlpha, lineAlpha, lineWidth;
};

const LaneStyle inputStyle{WaveformSnapshot::inputLane, Palette::steelBlue, 0.22f, 0.58f, 0.8f};
const LaneStyle outputStyle{WaveformSnapshot::outputLane, Palette::mint, 0.38f, 0.9f, 1.0f};
const LaneStyle keyStyle{WaveformSnapshot::keyLane, Palette::amberLight, 0.18f, 0.86f, 0.9f};

bool showsInput(int c) noexcept
{
    return c == 1 || c == 5;
}
bool showsOutput(int c) noexcept
{
    return c >= 3 && c <= 6;
}
bool showsKey(int c) noexcept
{
    return c == 2 || c == 3 || c == 6;
}

// The lanes a choice shows, in drawing order; returns how many.
int shownStyles(int choice, std::array<const LaneStyle*, 3>& shown) noexcept
{
    int count = 0;
    if (showsInput(choice))
        shown[(size_t)count++] = &inputStyle;
    if (showsOutput(choice))
        shown[(size_t)count++] = &outputStyle;
    if (showsKey(choice))
        shown[(size_t)count++] = &keyStyle;
    return count;
}

float pointStep() noexcept
{
    return (float)waveformLane.getWidth() / (float)WaveformSnapshot::numPoints;
}

// How far past the clip the drawn points reach: the band's closing edges and the lines' ends stay outside.
constexpr float pointMargin = 4.0f;
} // namespace

float waveformLaneScale(const WaveformSnapshot& snapshot, int choice) noexcept
{
    std::array<const LaneStyle*, 3> shown{};
    const int count = shownStyles(choice, shown);
    float largest = 0.0f;
    for (int s = 0; s < count; ++s)
        for (const auto& p : snapshot.lanes[shown[(size_t)s]->lane])
            if (p.valid)
                largest = std::max({largest, std::abs(p.minimum), std::abs(p.maximum)});
    return waveformLaneScale(largest);
}

juce::Rectangle<int> waveformLaneColumns(int firstPoint, int lastPoint) noexcept
{
    const float left = (float)waveformLane.getX() + ((float)firstPoint + 0.5f) * pointStep() - pointMargin;
    const float right = (float)waveformLane.getX() + ((float)lastPoint + 0.5f) * pointStep() + pointMargin;
    return juce::Rectangle<float>::leftTopRightBottom(left, (float)waveformLane.getY() - 2.0f, right,
                                                      (float)waveformLane.getBottom() + 2.0f)
        .getSmallestIntegerContainer()
        .getIntersection(waveformLane.expanded(1, 2));
}

float waveformLaneScale(float m) noexcept
{
    if (!(m > 0.0f) || !std::isfinite(m))
        return 1.0f;
    return std::max(0.125f, std::ceil(4.0f * m) / 4.0f);
}

void paintWaveformLane(juce::Graphics& g, const WaveformSnapshot& snapshot, int choice)
{
    const auto lane = waveformLane.toFloat();
    g.setGradientFill(juce::ColourGradient(Palette::inkBlack, 0.0f, lane.getY(),
                                           Palette::inkBlack.brighter(0.06f), 0.0f, lane.getBottom(), false));
    g.fillRect(lane);
    g.setColour(Palette::inkBlack);
    g.drawRect(lane.expanded(1.0f), 1.0f);
    g.setColour(Palette::lineGrey.withAlpha(0.5f));
    g.fillRect(lane.getX(), lane.getCentreY() - 0.5f, lane.getWidth(), 1.0f);

    std::array<const LaneStyle*, 3> shown{};
    const int count = shownStyles(choice, shown);
    const float scale = waveformLaneScale(snapshot, choice);
    // The labels left of the lane; a repaint of the lane's columns (each playhead frame, each poll) leaves
    // them.
    const auto name = laneName(lane.getY() + 1.0f), scaleText = laneScale(lane.getY() + 16.0f);
    if (g.clipRegionIntersects(name.getUnion(scaleText).toNearestInt()))
    {
        drawThemeText(g, "Audio", name, 10.0f, Palette::stone, juce::Justification::centredRight);
        drawThemeText(g, "+/-" + juce::String(scale, scale < 1.0f ? 2 : 1), scaleText, 9.5f, Palette::stone,
                      juce::Justification::centredRight);
    }

    const float centre = lane.getCentreY();
    const float unit = 0.46f * lane.getHeight() / scale;
    const float step = pointStep();
    auto y = [&](float v) { return centre - std::clamp(v, -scale, scale) * unit; };
    // The points whose x lies within the clip and a margin past it.
    const auto clip = g.getClipBounds().toFloat();
    const int from = std::max(0, (int)std::floor((clip.getX() - pointMargin - lane.getX()) / step - 0.5f));
    const int to = std::min(WaveformSnapshot::numPoints,
                            (int)std::ceil((clip.getRight() + pointMargin - lane.getX()) / step + 0.5f) + 1);

    for (int s = 0; s < count; ++s)
    {
        const auto& style = *shown[(size_t)s];
        const auto& points = snapshot.lanes[style.lane];
        juce::Path band, means;
        for (int k = from; k < to;)
        {
            if (!points[(size_t)k].valid)
            {
                ++k;
                continue;
            }
            int end = k;
            while (end < to && points[(size_t)end].valid)
                ++end;
            // One closed band per run of valid points: along the maxima and back along the minima.
            for (int i = k; i < end; ++i)
            {
                const float x = lane.getX() + ((float)i + 0.5f) * step;
                if (i == k)
                {
                    band.startNewSubPath(x, y(points[(size_t)i].maximum));
                    means.startNewSubPath(x, y(points[(size_t)i].mean));
                }
                else
                {
                    band.lineTo(x, y(points[(size_t)i].maximum));
                    means.lineTo(x, y(points[(size_t)i].mean));
                }
            }
            for (int i = end - 1; i >= k; --i)
                band.lineTo(lane.getX() + ((float)i + 0.5f) * step, y(points[(size_t)i].minimum));
            band.closeSubPath();
            k = end;
        }
        g.setColour(style.colour.withAlpha(style.bandAlpha));
        g.fillPath(band);
        g.setColour(style.colour.withAlpha(style.lineAlpha));
        g.strokePath(means, juce::PathStrokeType(style.lineWidth));
    }
}

} // namespace quill::display
