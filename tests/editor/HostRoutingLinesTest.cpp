// The Kick mode routing lines for the host in use: which host, which words, and that they fit their line.
#include "editor/display/HostRoutingLines.h"
#include "editor/display/KickStatus.h"
#include "editor/look/ThemeHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace quill::display
{
namespace
{

using Host = juce::PluginHostType;

const std::vector<RoutingHost> allHosts{RoutingHost::flStudio, RoutingHost::ardour,     RoutingHost::reaper,
                                        RoutingHost::bitwig,   RoutingHost::renoise,    RoutingHost::waveform,
                                        RoutingHost::carla,    RoutingHost::standalone, RoutingHost::other};

TEST(HostRoutingLines, TheHostComesFromJucesGuessThenFromTheExecutablesName)
{
    struct Case
    {
        const char* name;
        Host::HostType type;
        const char* path;
        RoutingHost expected;
    };
    const Case cases[] = {
        {"FL Studio", Host::FruityLoops, "C:\\Program Files\\Image-Line\\FL Studio 21\\FL64.exe",
         RoutingHost::flStudio},
        {"Ardour", Host::Ardour, "/usr/lib/ardour7/ardour-7.3.0~ds0", RoutingHost::ardour},
        {"REAPER as JUCE knows it", Host::Reaper, "C:\\Program Files\\REAPER (x64)\\reaper.exe",
         RoutingHost::reaper},
        {"REAPER on Linux", Host::UnknownHost, "/opt/REAPER/reaper", RoutingHost::reaper},
        {"Bitwig Studio", Host::BitwigStudio, "/opt/bitwig-studio/bin/BitwigPluginHost-X64-SSE41",
         RoutingHost::bitwig},
        {"Renoise as JUCE knows it", Host::Renoise, "C:\\Program Files\\Renoise\\Renoise.exe",
         RoutingHost::renoise},
        {"Renoise on Linux", Host::UnknownHost, "/usr/local/bin/renoise-3.4.3", RoutingHost::renoise},
        {"Tracktion 3", Host::Tracktion3, "/opt/Tracktion 3/tracktion", RoutingHost::waveform},
        {"Tracktion", Host::TracktionGeneric, "/usr/bin/Tracktion", RoutingHost::waveform},
        {"Waveform", Host::TracktionWaveform, "/usr/bin/Waveform12", RoutingHost::waveform},
        {"Carla's plug-in bridge", Host::UnknownHost, "/usr/lib/carla/carla-bridge-native",
         RoutingHost::carla},
        {"Carla, any case", Host::UnknownHost, "C:\\Program Files\\Carla\\Carla.exe", RoutingHost::carla},
        {"a folder named carla is no Carla", Host::UnknownHost, "/home/carla/bin/jalv", RoutingHost::other},
        {"a folder named reaper is no REAPER", Host::UnknownHost, "/home/reaper/bin/jalv",
         RoutingHost::other},
        {"JUCE's guess wins over the name", Host::Ardour, "/opt/carla-tools/ardour8", RoutingHost::ardour},
        {"another known host", Host::AbletonLive11, "C:\\ProgramData\\Ableton\\Live 11\\Ableton Live 11.exe",
         RoutingHost::other},
        {"a validator", Host::pluginval, "/usr/bin/pluginval", RoutingHost::other},
        {"no path", Host::UnknownHost, "", RoutingHost::other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(routingHostFor(c.type, c.path), c.expected) << c.name;

    // This test program is no host of ours.
    EXPECT_EQ(routingHostFor(juce::PluginHostType{}), RoutingHost::other);
}

TEST(HostRoutingLines, EachHostGetsItsOwnStepsOrTheGeneralLines)
{
    struct Case
    {
        const char* name;
        RoutingHost host;
        std::vector<const char*> words; // each somewhere in the two lines
        bool general;
    };
    const Case cases[] = {
        {"FL Studio", RoutingHost::flStudio, {"FL Mixer", "FL Wrapper", "Kick Key"}, false},
        {"Ardour",
         RoutingHost::ardour,
         {"Ardour", "Pin Connections...", "Sidechain", "Kick track", "summed on input 3 (+6 dB)",
          "inputs 3-4"},
         false},
        {"REAPER",
         RoutingHost::reaper,
         {"REAPER", "Track channels: 4", "send", "channels 3/4", "In/Out"},
         false},
        {"Carla", RoutingHost::carla, {"Carla", "Patchbay", "inputs 3-4"}, false},
        {"the Standalone",
         RoutingHost::standalone,
         {"Standalone", "Audio settings...", "inputs 3-4", "Kick Key"},
         false},
        {"Bitwig Studio", RoutingHost::bitwig, {}, true},
        {"Renoise", RoutingHost::renoise, {}, true},
        {"Waveform", RoutingHost::waveform, {}, true},
        {"an unknown host", RoutingHost::other, {"Kick Key", "inputs 3-4"}, true},
    };
    const auto general = routingLinesFor(RoutingHost::other);
    for (const auto& c : cases)
    {
        const auto lines = routingLinesFor(c.host);
        const auto both = lines.first + "\n" + lines.second;
        for (const auto* word : c.words)
            EXPECT_TRUE(both.contains(word)) << c.name << ": no \"" << word << "\" in\n" << both;
        if (c.general)
        {
            EXPECT_EQ(lines.first, general.first) << c.name;
            EXPECT_EQ(lines.second, general.second) << c.name;
        }
        else
        {
            EXPECT_NE(lines.first, general.first) << c.name;
            EXPECT_NE(lines.second, general.second) << c.name;
        }
    }

    // FL Studio keeps the lines it has always had.
    const auto fl = routingLinesFor(RoutingHost::flStudio);
    EXPECT_EQ(fl.first, juce::String(routingLine1));
    EXPECT_EQ(fl.second, juce::String(routingLine2));
}

TEST(HostRoutingLines, EveryLineFitsItsBoxAndNamesTheKickKey)
{
    constexpr float lineWidth = 841.0f; // the routing lines' box, right-aligned, 11 px theme font
    const auto font = themeFont(11.0f);
    for (const auto host : allHosts)
    {
        const auto lines = routingLinesFor(host);
        for (const auto& line : {lines.first, lines.second})
        {
            EXPECT_TRUE(line.isNotEmpty()) << static_cast<int>(host);
            EXPECT_LE(font.getStringWidthFloat(line), lineWidth) << line;
            EXPECT_LT(line.length(), 95) << line;
            for (const auto c : line)
                EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "not plain ASCII: " << line;
        }
        const auto both = lines.first + " " + lines.second;
        EXPECT_TRUE(both.contains("Kick Key") || both.contains("3-4")) << both;
    }
}

} // namespace
} // namespace quill::display
