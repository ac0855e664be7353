#include "Plot.h"

#include "editor/look/ThemeHelpers.h"

#include <algorithm>
#include <cmath>

namespace quill::render
{
namespace
{

constexpr int margin = 12;
constexpr int labelWidth = 112;
constexpr int laneGap = 8;
constexpr int titleHeight = 30;
constexpr int axisHeight = 24;

float decibels(float gain)
{
    return gain > 0.0f ? 20.0f * std::log10(gain) : -200.0f;
}

// Largest absolute sample over all channels in [from, to).
float peakOver(const juce::AudioBuffer<float>& buffer, int from, int to)
{
    float peak = 0.0f;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = from; i < to; ++i)
            if (std::isfinite(buffer.getSample(c, i)))
                peak = std::max(peak, std::abs(buffer.getSample(c, i)));
    return peak;
}

void drawLaneFrame(juce::Graphics& g, juce::Rectangle<int> lane, int plotLeft, const juce::String& label,
                   juce::Colour colour)
{
    g.setColour(Palette::charcoal);
    g.fillRect(lane.withLeft(plotLeft));
    g.setColour(colour);
    g.setFont(themeFont(14.0f, true));
    g.drawText(label,
               lane.withWidth(labelWidth - 8).withX(lane.getX()).withHeight(std::min(lane.getHeight(), 60)),
               juce::Justification::centredLeft);
}

// Seconds between labelled ticks: the smallest of 0.1, 0.2, 0.5, 1, 2, 5... that leaves room for a label.
double timeStep(double seconds, int columns)
{
    const double minimum = seconds * 70.0 / std::max(1, columns);
    for (double decade = 0.1;; decade *= 10.0)
        for (const double m : {1.0, 2.0, 5.0})
            if (m * decade >= minimum)
                return m * decade;
}

juce::String secondsText(double s, double step)
{
    return juce::String(s, step < 1.0 ? 1 : 0) + " s";
}

// One vertical line per column from -peak to +peak: how loud the signal is, over time.
void drawPeaks(juce::Graphics& g, const juce::AudioBuffer<float>& buffer, const PlotLayout& layout,
               juce::Rectangle<int> lane, int numSamples, juce::Colour colour)
{
    if (buffer.getNumChannels() == 0 || numSamples == 0)
        return;
    const float centre = (float)lane.getCentreY();
    const float half = (float)lane.getHeight() * 0.5f - 2.0f;
    g.setColour(colour);
    const int columns = layout.plotRight - layout.plotLeft;
    for (int x = 0; x < columns; ++x)
    {
        const int from = (int)((int64_t)x * numSamples / columns);
        const int to = std::max(from + 1, (int)((int64_t)(x + 1) * numSamples / columns));
        const float extent =
            std::min(1.0f, peakOver(buffer, from, std::min(to, buffer.getNumSamples()))) * half;
        g.drawVerticalLine(layout.plotLeft + x, centre - extent, centre + extent + 1.0f);
    }
}

} // namespace

int PlotLayout::columnOfSample(int sample, int numSamples) const noexcept
{
    if (numSamples <= 0)
        return plotLeft;
    return plotLeft + (int)((int64_t)sample * (plotRight - plotLeft) / numSamples);
}

float PlotLayout::rowOfGainDb(float db) const noexcept
{
    const float t = std::clamp(db / gainFloorDb, 0.0f, 1.0f);
    return (float)gain.getY() + 2.0f + t * (float)(gain.getHeight() - 4);
}

float deepestReductionDb(const std::vector<float>& gain)
{
    float deepest = 0.0f;
    for (const float g : gain)
        if (std::isfinite(g))
            deepest = std::max(deepest, -decibels(g));
    return deepest;
}

PlotLayout makePlotLayout(int width, int height, float deepestReduction, bool keyLane)
{
    PlotLayout layout;
    auto area = juce::Rectangle<int>(width, height).reduced(margin);
    layout.title = area.removeFromTop(titleHeight);
    layout.timeAxis = area.removeFromBottom(axisHeight);
    const int lanes = keyLane ? 3 : 2;
    const int laneHeight = std::max(1, (area.getHeight() - lanes * laneGap) / (lanes + 2));
    layout.programIn = area.removeFromTop(laneHeight);
    area.removeFromTop(laneGap);
    layout.programOut = area.removeFromTop(laneHeight);
    area.removeFromTop(laneGap);
    if (keyLane)
    {
        layout.key = area.removeFromTop(laneHeight);
        area.removeFromTop(laneGap);
    }
    layout.gain = area; // the gain lane gets the rest: twice the height of the others
    layout.plotLeft = area.getX() + labelWidth;
    layout.plotRight = std::max(layout.plotLeft + 1, area.getRight());
    layout.timeAxis = layout.timeAxis.withLeft(layout.plotLeft).withRight(layout.plotRight);
    // Whole steps of 6 dB, at least 12 dB, so that a shallow duck still reads as shallow.
    layout.gainFloorDb = -std::max(12.0f, 6.0f * std::ceil(std::min(deepestReduction, 120.0f) / 6.0f));
    return layout;
}

juce::Image drawPlot(const PlotInput& input, int width, int height)
{
    juce::Image image(juce::Image::RGB, width, height, true);
    juce::Graphics g(image);
    g.fillAll(Palette::inkBlack);

    const auto& gain = *input.gain;
    const int numSamples = (int)gain.size();
    const bool keyLane = input.keyLane && input.key != nullptr;
    const auto layout = makePlotLayout(width, height, deepestReductionDb(gain), keyLane);
    const double seconds = numSamples / input.sampleRate;

    g.setColour(Palette::ivory);
    g.setFont(themeFont(17.0f, true));
    g.drawText(input.title, layout.title, juce::Justification::centredLeft, true);

    juce::Array<juce::Rectangle<int>> lanes{layout.programIn, layout.programOut, layout.gain};
    drawLaneFrame(g, layout.programIn, layout.plotLeft, "Program in", Palette::stone);
    drawLaneFrame(g, layout.programOut, layout.plotLeft, "Program out", Palette::amber);
    if (keyLane)
    {
        drawLaneFrame(g, layout.key, layout.plotLeft, "Key", Palette::skyBlue);
        lanes.add(layout.key);
    }
    drawLaneFrame(g, layout.gain, layout.plotLeft, "Gain (dB)", Palette::mint);

    // Seconds beneath the lanes, with a faint line through every lane at each labelled time.
    if (numSamples > 0)
    {
        const double step = timeStep(seconds, layout.plotRight - layout.plotLeft);
        g.setFont(themeFont(13.0f));
        for (int k = 0; k * step <= seconds + 1.0e-9; ++k)
        {
            const double t = k * step;
            const int x = layout.columnOfSample((int)std::lround(t * input.sampleRate), numSamples);
            g.setColour(Palette::panelGrey);
            for (const auto& lane : lanes)
                g.drawVerticalLine(x, (float)lane.getY(), (float)lane.getBottom());
            g.setColour(Palette::stone);
            const auto text = secondsText(t, step);
            const int textWidth = 60;
            const int left =
                std::clamp(x - textWidth / 2, layout.timeAxis.getX(), layout.timeAxis.getRight() - textWidth);
            g.drawText(text, juce::Rectangle<int>(left, layout.timeAxis.getY() + 4, textWidth, 16),
                       x - textWidth / 2 < left                         ? juce::Justification::centredLeft
                       : x + textWidth / 2 > layout.timeAxis.getRight() ? juce::Justification::centredRight
                                                                        : juce::Justification::centred);
        }
    }

    // The beat grid behind the signals: beats faint, bars brighter and numbered at the top of the first
    // lane ("2" is the second bar; beats inside a bar are numbered when there is room, "2.3").
    if (input.beatGrid && input.bpm > 0.0 && input.denominator > 0 && numSamples > 0)
    {
        const double beatLength = 4.0 / input.denominator; // in quarter notes
        const double samplesPerQuarter = input.sampleRate * 60.0 / input.bpm;
        const double endPpq = input.startPpq + numSamples / samplesPerQuarter;
        const double beatPixels =
            (layout.plotRight - layout.plotLeft) * beatLength * samplesPerQuarter / numSamples;
        g.setFont(themeFont(12.0f, true));
        for (long beat = (long)std::ceil(input.startPpq / beatLength); beat * beatLength < endPpq; ++beat)
        {
            const int sample = (int)std::lround((beat * beatLength - input.startPpq) * samplesPerQuarter);
            const int x = layout.columnOfSample(sample, numSamples);
            const bool barLine = input.numerator > 0 && beat % input.numerator == 0;
            g.setColour(barLine ? Palette::lineGrey.brighter(0.4f) : Palette::lineGrey);
            for (const auto& lane : lanes)
                g.drawVerticalLine(x, (float)lane.getY(), (float)lane.getBottom());
            const long bar = input.numerator > 0 ? beat / input.numerator + 1 : 1;
            const long beatInBar = input.numerator > 0 ? beat % input.numerator + 1 : beat + 1;
            if (barLine || beatPixels >= 36.0)
            {
                g.setColour(barLine ? Palette::ivory : Palette::stone);
                g.drawText(barLine ? juce::String(bar) : juce::String(bar) + "." + juce::String(beatInBar),
                           juce::Rectangle<int>(x + 3, layout.programIn.getY() + 2, 40, 14),
                           juce::Justification::centredLeft);
            }
        }
    }

    drawPeaks(g, *input.program, layout, layout.programIn, numSamples, Palette::stone);
    drawPeaks(g, *input.output, layout, layout.programOut, numSamples, Palette::amber);
    if (keyLane)
        drawPeaks(g, *input.key, layout, layout.key, numSamples, Palette::skyBlue);

    // Gain: dB lines every 6 dB (labelled inside the lane's height, so the deepest is not cut by its
    // edge), then the deepest gain of every column as one line.
    g.setFont(themeFont(13.0f));
    for (float db = 0.0f; db >= layout.gainFloorDb; db -= 6.0f)
    {
        const float y = layout.rowOfGainDb(db);
        g.setColour(Palette::mossGrey.brighter(0.25f));
        g.drawHorizontalLine((int)y, (float)layout.plotLeft, (float)layout.plotRight);
        g.setColour(Palette::ivory);
        const float labelY =
            std::clamp(y - 8.0f, (float)layout.gain.getY(), (float)layout.gain.getBottom() - 16.0f);
        g.drawText(juce::String((int)db),
                   juce::Rectangle<float>((float)layout.plotLeft - 40.0f, labelY, 34.0f, 16.0f),
                   juce::Justification::centredRight);
    }
    if (numSamples > 0)
    {
        juce::Path line;
        const int columns = layout.plotRight - layout.plotLeft;
        for (int x = 0; x < columns; ++x)
        {
            const int from = (int)((int64_t)x * numSamples / columns);
            const int to =
                std::min(numSamples, std::max(from + 1, (int)((int64_t)(x + 1) * numSamples / columns)));
            const float lowest = *std::min_element(gain.begin() + from, gain.begin() + to);
            const float y = layout.rowOfGainDb(decibels(lowest));
            const float px = (float)(layout.plotLeft + x) + 0.5f;
            if (x == 0)
                line.startNewSubPath(px, y);
            else
                line.lineTo(px, y);
        }
        g.setColour(Palette::mint);
        g.strokePath(line, juce::PathStrokeType(2.0f));
    }
    return image;
}

bool writePlot(const juce::File& file, const PlotInput& input, int width, int height, juce::String& error)
{
    const auto image = drawPlot(input, width, height);
    juce::TemporaryFile temp(file);
    {
        juce::FileOutputStream stream(temp.getFile());
        juce::PNGImageFormat png;
        if (!stream.openedOk() || !png.writeImageToStream(image, stream))
        {
            error = "could not write " + file.getFullPathName();
            return false;
        }
    }
    if (!temp.overwriteTargetFileWithTemporary())
    {
        error = "could not write " + file.getFullPathName();
        return false;
    }
    return true;
}

} // namespace quill::render
