#include "editor/controls/EntryGrammar.h"

#include <gtest/gtest.h>

#include <optional>

namespace quill
{
namespace
{

struct NumberCase
{
    const char* typed; // UTF-8
    const char* unit;
    std::optional<double> expected;
};

const NumberCase numberCases[] = {
    // Depth ("dB"): unit optional, any case, with or without a space, decimal comma, one leading plus.
    {"12", "dB", 12.0},
    {"12 dB", "dB", 12.0},
    {"12dB", "dB", 12.0},
    {"12 DB", "dB", 12.0},
    {"12,0", "dB", 12.0},
    {"+12", "dB", 12.0},
    {"  12  ", "dB", 12.0},
    {"12 dBFS", "dB", std::nullopt},
    {"-200 dB", "dB", -200.0},
    {"abc", "dB", std::nullopt},
    // Threshold ("dBFS"): plain and typographic minus.
    {"-30", "dBFS", -30.0},
    {"\xe2\x88\x92"
     "30",
     "dBFS", -30.0},
    {"-30 dBFS", "dBFS", -30.0},
    {"-30,0", "dBFS", -30.0},
    // Signs and separators that must be rejected.
    {"+-3", "dB", std::nullopt},
    {"++3", "dB", std::nullopt},
    {"1,5.0", "dB", std::nullopt},
    {"1,5,0", "dB", std::nullopt},
    {"--3", "dB", std::nullopt},
    {"3-", "dB", std::nullopt},
    {"", "dB", std::nullopt},
    {"dB", "dB", std::nullopt},
    {"-", "dB", std::nullopt},
    // Plain and scientific notation; nothing left over; finite only.
    {"0.25", "", 0.25},
    {".5", "", 0.5},
    {"1e-3", "", 0.001},
    {"2.5E2", "%", 250.0},
    {"12 3", "", std::nullopt},
    {"0x10", "", std::nullopt},
    {"inf", "", std::nullopt},
    {"nan", "", std::nullopt},
    {"1e999", "", std::nullopt},
    {"12abc", "", std::nullopt},
    // Percent with and without a space; the compact signed form the offset shows.
    {"+12.5%", "%", 12.5},
    {"25 %", "%", 25.0},
    {"-3.0%", "%", -3.0},
};

TEST(EntryGrammar, NumberWithUnitTable)
{
    for (const auto& c : numberCases)
    {
        SCOPED_TRACE(c.typed);
        const auto result = parseNumberWithUnit(juce::String::fromUTF8(c.typed), c.unit);
        ASSERT_EQ(result.has_value(), c.expected.has_value());
        if (c.expected)
        {
            EXPECT_DOUBLE_EQ(*result, *c.expected);
        }
    }
}

TEST(EntryGrammar, MillisecondsTable)
{
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"250", 250.0},
        {"250 ms", 250.0},
        {"250ms", 250.0},
        {"250 MS", 250.0},
        {"0.25 s", 250.0},
        {"0.25s", 250.0},
        {"1.5 s", 1500.0},
        {"1,5 s", 1500.0},
        {"0.25 S", 250.0},
        {"s", std::nullopt},
        {"ms", std::nullopt},
        {"fast", std::nullopt},
        {"1e308 s", std::nullopt},
        {"+-1 s", std::nullopt},
    };
    for (const auto& [typed, expected] : cases)
    {
        SCOPED_TRACE(typed);
        const auto result = parseMilliseconds(typed);
        ASSERT_EQ(result.has_value(), expected.has_value());
        if (expected)
        {
            EXPECT_DOUBLE_EQ(*result, *expected);
        }
    }
}

TEST(EntryGrammar, TimingEntryTable)
{
    using O = TimingEntry::Outcome;
    struct Case
    {
        const char* typed;
        double cycleSeconds;
        O outcome;
        double percent;
    };
    // Cycle 0.5 s = 1/4 at 120 BPM.
    const Case cases[] = {
        {"125 ms", 0.5, O::percent, 25.0},
        {"0.125 s", 0.5, O::percent, 25.0},
        {"125ms", 0.5, O::percent, 25.0},
        {"125", 0.5, O::percent, 125.0}, // no unit: a percentage, limited later
        {"25%", 0.5, O::percent, 25.0},
        {"25 %", 0.5, O::percent, 25.0},
        {" 25 ", 0.5, O::percent, 25.0},
        {"12,5", 0.5, O::percent, 12.5},
        {"25 ms", 0.0, O::needsTempo, 0.0},
        {"0.1 s", -1.0, O::needsTempo, 0.0},
        {"25", 0.0, O::percent, 25.0}, // a percentage needs no tempo
        {"x", 0.5, O::notANumber, 0.0},
        {"xs", 0.5, O::notANumber, 0.0},
        {"", 0.5, O::notANumber, 0.0},
        {"25 dB", 0.5, O::notANumber, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        const auto entry = parseTimingEntry(c.typed, c.cycleSeconds);
        EXPECT_EQ(entry.outcome, c.outcome);
        if (c.outcome == O::percent)
        {
            EXPECT_NEAR(entry.value, c.percent, 1e-9);
        }
    }
    EXPECT_EQ(parseTimingEntry("x", 0.5).message(), "Enter %, ms, or s");
    EXPECT_EQ(parseTimingEntry("25 ms", 0.0).message(), "Host tempo needed");
}

TEST(EntryGrammar, CycleLength)
{
    // bpm, kick curve, division index, beats per bar -> seconds
    const std::tuple<double, bool, int, double, double> cases[] = {
        {120.0, false, 1, 4.0, 0.5},        {120.0, false, 0, 4.0, 0.25}, {120.0, false, 2, 4.0, 1.0},
        {120.0, false, 3, 3.0, 1.5},        {120.0, false, 3, 4.0, 2.0},  {0.0, false, 1, 4.0, 0.0},
        {0.0, true, 1, 4.0, 0.5},           {-5.0, true, 0, 4.0, 0.25},   {std::nan(""), true, 1, 4.0, 0.5},
        {std::nan(""), false, 1, 4.0, 0.0}, {120.0, false, -1, 4.0, 0.0}, {120.0, false, 4, 4.0, 0.0},
    };
    for (const auto& [bpm, kick, division, beatsPerBar, seconds] : cases)
        EXPECT_DOUBLE_EQ(timingCycleSeconds(bpm, kick, division, beatsPerBar), seconds)
            << bpm << " BPM, division " << division;
}

TEST(EntryGrammar, TimingLimitsKeepOnePercentApart)
{
    // Hold end: 0.2 .. min(return - 1 %, 98.5); full volume: hold + 1 % .. 99.5; never inverted.
    auto hold = timingLimits(false, 0.2, 0.6);
    EXPECT_DOUBLE_EQ(hold.getStart(), 0.2);
    EXPECT_DOUBLE_EQ(hold.getEnd(), 59.0);
    hold = timingLimits(false, 0.2, 1.0);
    EXPECT_DOUBLE_EQ(hold.getEnd(), 98.5);
    hold = timingLimits(false, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(hold.getEnd(), 0.2);
    auto full = timingLimits(true, 0.3, 0.6);
    EXPECT_DOUBLE_EQ(full.getStart(), 31.0);
    EXPECT_DOUBLE_EQ(full.getEnd(), 99.5);
    full = timingLimits(true, 0.995, 1.0);
    EXPECT_DOUBLE_EQ(full.getEnd(), full.getStart());
    EXPECT_DOUBLE_EQ(hold.clipValue(0.1), 0.2);
}

TEST(EntryGrammar, DurationAndDisplayText)
{
    const std::pair<double, const char*> durations[] = {
        {0.125, "125 ms"},   {0.0, "0 ms"},       {0.9994, "999 ms"}, {0.9996, "1.000 s"},
        {1.25, "1.250 s"},   {9.9994, "9.999 s"}, {12.5, "12.50 s"},  {99.99, "99.99 s"},
        {99.996, "100.0 s"}, {500.26, "500.3 s"}, {1234.4, "1234 s"}, {123456.0, "1.2e+05 s"},
    };
    for (const auto& [seconds, text] : durations)
        EXPECT_EQ(formatTimingDuration(seconds), text) << seconds;

    EXPECT_EQ(timingDisplayText(0.5, 1.5), "50.0%  /  750 ms");
    EXPECT_EQ(timingDisplayText(0.25, 0.0), "25.0%");
}

} // namespace
} // namespace quill
