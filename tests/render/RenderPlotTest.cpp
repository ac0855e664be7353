// plinth-render --plot: the picture exists, has the requested size, and its gain line dips where the gain
// CSV of the same render dips.
#include "Plot.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

struct PlotCase
{
    const char* name;
    std::vector<const char*> arguments;
    int width, height;
};

// The gain CSV as linear gains, one per sample.
std::vector<float> readGainCsv(const juce::File& file)
{
    std::vector<float> gain;
    juce::StringArray lines;
    file.readLines(lines);
    for (int i = 1; i < lines.size(); ++i)
        if (lines[i].isNotEmpty())
            gain.push_back((float)std::pow(
                10.0, lines[i].fromFirstOccurrenceOf(",", false, false).getDoubleValue() / 20.0));
    return gain;
}

bool isGainLineColour(juce::Colour c)
{
    const auto mint = juce::Colour(0xffa8d6b7u); // the palette's mint, which draws the gain
    return std::abs(c.getRed() - mint.getRed()) < 40 && std::abs(c.getGreen() - mint.getGreen()) < 40 &&
           std::abs(c.getBlue() - mint.getBlue()) < 40 && c.getGreen() > 150;
}

// The rows of a column of the gain lane that the gain line covers: first and last.
std::pair<int, int> gainLineRows(const juce::Image& image, const juce::Rectangle<int>& lane, int x)
{
    int first = -1, last = -1;
    for (int y = lane.getY(); y < lane.getBottom(); ++y)
        if (isGainLineColour(image.getPixelAt(x, y)))
        {
            if (first < 0)
                first = y;
            last = y;
        }
    return {first, last};
}

class RenderPlot : public testing::TestWithParam<PlotCase>
{
};

TEST_P(RenderPlot, DrawsTheGainDipsWhereTheCsvHasThem)
{
    const auto& c = GetParam();
    const juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE(folder.createDirectory());
    const auto png = folder.getChildFile("plot.png");
    const auto csv = folder.getChildFile("gain.csv");

    juce::StringArray command{PLINTH_RENDER_PATH,
                              "--generate",
                              "4",
                              "--output",
                              folder.getChildFile("out.wav").getFullPathName(),
                              "--gain-csv",
                              csv.getFullPathName(),
                              "--plot",
                              png.getFullPathName(),
                              "--plot-size",
                              juce::String(c.width) + "x" + juce::String(c.height)};
    for (const auto* a : c.arguments)
        command.add(a);
    juce::ChildProcess render;
    ASSERT_TRUE(render.start(command));
    const auto output = render.readAllProcessOutput();
    ASSERT_EQ(render.getExitCode(), 0u) << output;

    const auto image = juce::ImageFileFormat::loadFrom(png);
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getWidth(), c.width);
    EXPECT_EQ(image.getHeight(), c.height);

    const auto gain = readGainCsv(csv);
    ASSERT_FALSE(gain.empty());
    // Sync mode does not listen to the key, and its picture has no key lane.
    const bool kick = std::any_of(c.arguments.begin(), c.arguments.end(),
                                  [](const char* a) { return juce::String(a) == "mode=1"; });
    const auto layout =
        quill::render::makePlotLayout(c.width, c.height, quill::render::deepestReductionDb(gain), kick);
    const int columns = layout.plotRight - layout.plotLeft;
    const int numSamples = (int)gain.size();

    // Column by column, the deepest gain the CSV holds for it; the line must sit at that depth (within a
    // few pixels: it is drawn 2 px wide and joins its neighbours), at the top where the gain stays at unity.
    int dips = 0, unity = 0;
    for (int x = 3; x < columns - 3; x += 7) // the ends of the line are antialiased against the frame
    {
        const int from = (int)((int64_t)x * numSamples / columns);
        const int to = std::max(from + 1, (int)((int64_t)(x + 1) * numSamples / columns));
        float lowest = 1.0f, highest = 0.0f;
        for (int i = from; i < std::min(to, numSamples); ++i)
        {
            lowest = std::min(lowest, gain[(size_t)i]);
            highest = std::max(highest, gain[(size_t)i]);
        }
        const float db = 20.0f * std::log10(lowest);
        const int row = (int)layout.rowOfGainDb(db);
        const auto [first, last] = gainLineRows(image, layout.gain, layout.plotLeft + x);
        ASSERT_GE(first, 0) << "no gain line in column " << x;
        EXPECT_LE(first, row + 3) << "column " << x << " at " << db << " dB";
        EXPECT_GE(last, row - 3) << "column " << x << " at " << db << " dB";
        if (db < -6.0f)
            ++dips;
        if (highest == 1.0f && lowest == 1.0f)
            ++unity;
    }
    EXPECT_GT(dips, 0) << "the render never ducked: nothing was checked at depth";
    EXPECT_GT(unity, 0) << "the render never rested at unity: nothing was checked at the top";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderPlot,
    testing::Values(
        PlotCase{"SyncBeatGrid", {"--set", "mode=0", "--set", "depth=18"}, 900, 450},
        PlotCase{"KickFollowLarge", {"--kick-train", "--set", "mode=1", "--set", "depth=24"}, 1600, 800},
        PlotCase{"KickCurveSmall", {"--kick-train", "--set", "mode=1", "--set", "kickBehavior=1"}, 480, 300}),
    [](const testing::TestParamInfo<PlotCase>& p) { return std::string(p.param.name); });

} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
