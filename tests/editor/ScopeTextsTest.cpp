// The Kick scope's texts and its clipboard report, from fixed windows.
#include "editor/scope/ScopeTexts.h"
#include "editor/scope/ScopeReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace quill::scope
{
namespace
{

// Expected texts that hold bytes outside ASCII must come through here, because the plain const
// char* constructor of juce::String expects ASCII and would not decode a multi-byte character.
// Plain ASCII comes out unchanged, so mixed tables can pass each entry through it.
juce::String utf8(const char* text)
{
    return juce::String::fromUTF8(text);
}

// Inverse of the amplitude formula 20 * log10(x): -20 dBFS gives 0.1 and 0 dBFS gives 1.0. It has
// no floor, so a test can build peaks below -60 dBFS and see the code under test clamp them.
float linearFromDbfs(float dbfs)
{
    return std::pow(10.0f, dbfs / 20.0f);
}

ScopeFrameView validFrame(float keyDbfs = -30.0f, float reductionDb = 0.0f, bool hit = false,
                          bool gate = false)
{
    ScopeFrameView frame;
    frame.valid = true;
    frame.keyPeak = linearFromDbfs(keyDbfs);
    frame.reductionDb = reductionDb;
    frame.hit = hit;
    frame.gateOpen = gate;
    return frame;
}

// The baseline that the expected strings spell out: "12.0 dB", "-30.0 dBFS" and "150 ms" are
// written as literals in the freeze button tests. A changed number here needs the same change in
// those literals.
FreezeSettings captureSettings()
{
    FreezeSettings settings;
    settings.depthDb = 12.0f;
    settings.thresholdDbfs = -30.0f;
    settings.recoveryMs = 150.0f;
    settings.keyBusActive = true;
    settings.hostBypassed = false;
    return settings;
}

// Builds the snapshot a frozen scope would hold. The partial flag goes into two arguments of
// apply, so the tests cover both set or both clear and no mix. The report takes the window as a
// separate argument, so callers pass the same window here and there.
FreezeSnapshot frozenOver(const ScopeWindow& window, const FreezeSettings& settings = captureSettings(),
                          bool partial = false)
{
    FreezeSnapshot snapshot;
    snapshot.apply(true, partial, window, 1000, settings, partial, 0);
    return snapshot;
}

// Blank lines stay in the result as empty strings, and a final line break yields one more empty
// entry. Callers that count rows have to drop those first.
juce::StringArray reportLines(const juce::String& report)
{
    juce::StringArray lines;
    lines.addTokens(report, "\n", {});
    return lines;
}

// The table rows: the lines after the column header, without the trailing empty line.
juce::StringArray tableRows(const juce::String& report)
{
    // The header has to match the report character for character, tabs included. It marks where
    // the table starts, so the preamble and a ruler block above it are cut off whatever their
    // length.
    const juce::String header = "Time (ms)\tKey peak (dBFS)\tApplied gain (dB)\tHit\tGate open\n";
    const int at = report.indexOf(header);
    // An empty report or a changed header gives no rows, so the size checks in the tests fail
    // instead of reading preamble lines as data.
    if (at < 0)
        return {};
    juce::StringArray rows = reportLines(report.substring(at + header.length()));
    rows.removeEmptyStrings();
    return rows;
}

// ---------------------------------------------------------------------------------------------------------
// Report

TEST(ScopeReport, OnlyTheNewestHundredFramesValid)
{
    // Slots 140 to 239 are the newest hundred of 240. Row 0 is slot 140, which lies 99 frames
    // before slot 239: 99 * 1000 / 120 = 825.0 ms. The invalid slots before it give no rows but
    // still count in the 240 of the header line.
    ScopeWindow window;
    for (int i = 140; i < 240; ++i)
        window[i] = validFrame();
    const juce::String report = buildScopeReport(window, frozenOver(window), nullptr);

    const juce::StringArray rows = tableRows(report);
    ASSERT_EQ(rows.size(), 100);
    EXPECT_TRUE(rows[0].startsWith("-825.0\t")) << rows[0];
    EXPECT_TRUE(rows[99].startsWith("0.0\t")) << rows[99];
    EXPECT_TRUE(report.contains("\nValid frames: 100 / 240 at 120 Hz. Marked frames: 0.\n"));
}

TEST(ScopeReport, HeaderWithTheSettingsAtFreeze)
{
    // The two frames are set newest first, yet the rows are expected oldest first, since the order
    // comes from the slot index. Slot 200 is 39 frames before slot 239, which gives -325.0 ms.
    ScopeWindow window;
    window[239] = validFrame(-20.0f, 3.0f, true);
    window[200] = validFrame(-20.0f, 3.0f, true);
    // Values with more digits than the report shows check the rounding: 12.26 reads as 12.3 dB and
    // 80.4 as 80 ms. Both flags are the opposite of the baseline, so the inactive and bypass
    // wordings are covered as well.
    FreezeSettings settings = captureSettings();
    settings.depthDb = 12.26f;
    settings.recoveryMs = 80.4f;
    settings.keyBusActive = false;
    settings.hostBypassed = true;

    const juce::String expected =
        "RIZURozori PLINTH 0.4.1 | Frozen Kick scope\n"
        "Settings at freeze: depth 12.3 dB, open threshold -30.0 dBFS, close threshold -36.0 dBFS, recovery "
        "80 "
        "ms, key bus inactive, host bypass on\n"
        "Valid frames: 2 / 240 at 120 Hz. Marked frames: 2.\n"
        "Time is relative to the newest capture slot. Detector peaks at or below -60 dBFS use the -60 dBFS "
        "floor.\n"
        "Applied gain is the deepest cut in each frame. A hit mark means one or more triggers in that "
        "frame.\n"
        "Gate open is the detector state at the end of the frame. The gate closes after the envelope stays "
        "below the close threshold for 6 ms.\n"
        "\n"
        "Time (ms)\tKey peak (dBFS)\tApplied gain (dB)\tHit\tGate open\n"
        "-325.0\t-20.0\t-3.0\t1\t0\n"
        "0.0\t-20.0\t-3.0\t1\t0\n";
    // Comparing the entire string fixes the wording, the order of the lines, the blank line before
    // the table and the final line break, which the tests using contains() leave open.
    EXPECT_EQ(buildScopeReport(window, frozenOver(window, settings), nullptr), expected);
}

// The close threshold is not a setting of its own but is derived from the open one by subtracting
// 6 dB. The -60 dBFS case expects -66.0, so the floor used for key peaks must not be applied to
// thresholds.
TEST(ScopeReport, CloseThresholdIsSixBelowTheThresholdAtFreeze)
{
    const struct
    {
        float threshold;
        const char* open;
        const char* close;
    } cases[] = {
        {-30.0f, "-30.0", "-36.0"},
        {-18.4f, "-18.4", "-24.4"},
        {0.0f, "0.0", "-6.0"},
        {-60.0f, "-60.0", "-66.0"},
    };
    ScopeWindow window;
    window[239] = validFrame();
    for (const auto& c : cases)
    {
        FreezeSettings settings = captureSettings();
        settings.thresholdDbfs = c.threshold;
        const juce::String report = buildScopeReport(window, frozenOver(window, settings), nullptr);
        // The leading comma and the trailing comma with its space anchor the match, so a value
        // with extra digits or a sign in front cannot pass as a partial match.
        EXPECT_TRUE(report.contains(juce::String(", open threshold ") + c.open + " dBFS, close threshold " +
                                    c.close + " dBFS, "))
            << c.threshold;
    }
}

TEST(ScopeReport, RowColumns)
{
    // Time is (index - 239) * 1000 / 120, so slot 209 gives -250.0 and slot 0 gives -1991.7. Peaks
    // clamp at -60 but not at 0 dBFS, as the 3.5 case shows. A cut of 0.04 rounds to 0.0 and must
    // lose its minus sign, while 0.05 rounds to -0.1.
    const struct
    {
        int index;
        ScopeFrameView frame;
        const char* row;
    } cases[] = {
        {209, validFrame(-18.4f, 6.2f, true, false), "-250.0\t-18.4\t-6.2\t1\t0"},
        {238, validFrame(-12.0f, 0.04f, false, true), "-8.3\t-12.0\t0.0\t0\t1"},
        {100, validFrame(-75.0f, 0.05f), "-1158.3\t-60.0\t-0.1\t0\t0"},
        {0, validFrame(-60.0f, 36.0f, true, true), "-1991.7\t-60.0\t-36.0\t1\t1"},
        {239, validFrame(3.5f, 0.0f), "0.0\t3.5\t0.0\t0\t0"},
    };
    for (const auto& c : cases)
    {
        // A new window for each case keeps a single valid frame in it, so row 0 is certain to be
        // the frame under test.
        ScopeWindow window;
        window[c.index] = c.frame;
        const juce::StringArray rows = tableRows(buildScopeReport(window, frozenOver(window), nullptr));
        ASSERT_EQ(rows.size(), 1) << c.row;
        EXPECT_EQ(rows[0], c.row);
    }

    ScopeWindow silent;
    silent[239].valid = true; // a key peak of 0 reads as the floor
    EXPECT_EQ(tableRows(buildScopeReport(silent, frozenOver(silent), nullptr))[0], "0.0\t-60.0\t0.0\t0\t0");
}

TEST(ScopeReport, InvalidFramesLeaveGapsInTheTimeColumn)
{
    // Slots 237 and 238 stay invalid. The row before the gap must still read -25.0, three frames
    // before slot 239, so times follow the slot index and not the number of rows printed.
    ScopeWindow window;
    window[236] = validFrame();
    window[239] = validFrame();
    const juce::StringArray rows = tableRows(buildScopeReport(window, frozenOver(window), nullptr));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith("-25.0\t"));
    EXPECT_TRUE(rows[1].startsWith("0.0\t"));
}

TEST(ScopeReport, EmptyWhenNotFrozenOrWithoutValidFrames)
{
    ScopeWindow window;
    window[239] = validFrame();
    FreezeSnapshot live;
    // With false as the first argument the snapshot is live, so the report stays empty although
    // slot 239 holds a valid frame.
    live.apply(false, false, window, 1000, captureSettings(), false, 0);
    EXPECT_TRUE(buildScopeReport(window, live, nullptr).isEmpty());

    // A ruler is no reason to write a report by itself: it must not turn an empty result into a
    // preamble with a measurement, neither on a live scope nor on a frozen one without valid
    // frames.
    const RulerRange ruler{200, 239};
    EXPECT_TRUE(buildScopeReport(window, live, &ruler).isEmpty());

    const ScopeWindow empty;
    EXPECT_TRUE(buildScopeReport(empty, frozenOver(empty), nullptr).isEmpty());
    EXPECT_TRUE(buildScopeReport(empty, frozenOver(empty), &ruler).isEmpty());
}

// A window of valid frames 200..239 without hits, gate or cut, changed per case.
struct RulerCase
{
    const char* name;
    // Slot indices of the two ruler endpoints, in either order. The measured frames run from just
    // after the lower one up to and including the higher one, so 227 and 239 span 12 frames or 100
    // ms.
    int lo, hi;
    // Edits the prepared window in place. It is a plain function pointer, so the lambdas in the
    // table cannot capture anything and each case has to be complete in itself.
    void (*change)(ScopeWindow&);
    const char* span;    // the "Ruler span: " line without its label
    const char* summary; // the range summary line
};

const RulerCase rulerCases[] = {
    {"partial", 227, 239,
     [](ScopeWindow& w)
     {
         // Both slots lie within the measured frames 228 to 239, which leaves 10 of 12 valid. With
         // gaps in the range the summary drops the gate time and the peak cut and reports the
         // partial capture instead.
         w[230].valid = false;
         w[231].valid = false;
     },
     "-100.0 ms to 0.0 ms", "100.0 ms  /  0 hits  /  Partial capture (10/12 frames)"},
    {"one hit", 227, 239,
     [](ScopeWindow& w)
     {
         w[233].hit = true;
         // Slots 230 to 233 are four frames with the gate open, and 4 * 1000 / 120 gives the 33.3
         // ms of the summary.
         for (int i = 230; i < 234; ++i)
             w[i].gateOpen = true;
         w[234].reductionDb = 6.2f;
         // A second, smaller cut inside the range shows that the summary takes the deepest one,
         // 6.2 dB, rather than the latest or a sum.
         w[235].reductionDb = 4.0f;
     },
     "-100.0 ms to 0.0 ms", "100.0 ms  /  1 hit  /  Gate open ~33.3 ms  /  Peak cut -6.2 dB"},
    {"no hits", 215, 227, [](ScopeWindow& w) { w[233].hit = true; }, "-200.0 ms to -100.0 ms",
     "100.0 ms  /  0 hits  /  Gate open ~0.0 ms  /  Peak cut 0.0 dB"},
    {"two hits", 215, 227,
     [](ScopeWindow& w)
     {
         // Slot 215 is the lower endpoint. Its hit counts although the frame adds nothing to the
         // length, so the range has two hits while its duration stays at 12 frames or 100.0 ms.
         w[215].hit = true;
         w[220].hit = true;
     },
     "-200.0 ms to -100.0 ms", "100.0 ms  /  2 hits  /  Gate open ~0.0 ms  /  Peak cut 0.0 dB"},
    {"reversed endpoints", 239, 227, [](ScopeWindow& w) { w[233].hit = true; }, "-100.0 ms to 0.0 ms",
     "100.0 ms  /  1 hit  /  Gate open ~0.0 ms  /  Peak cut 0.0 dB"},
    {"one frame", 238, 239, [](ScopeWindow& w) { w[239].reductionDb = 0.04f; }, "-8.3 ms to 0.0 ms",
     "8.3 ms  /  0 hits  /  Gate open ~0.0 ms  /  Peak cut 0.0 dB"},
    {"no length", 220, 220, [](ScopeWindow& w) { w[220].hit = true; }, "-158.3 ms to -158.3 ms",
     "0.0 ms  /  1 hit"},
};

TEST(ScopeReport, RulerBlock)
{
    for (const auto& c : rulerCases)
    {
        // The change function writes into the window, so each case gets a new one. Valid frames
        // from slot 200 on cover the lowest endpoint in the table, 215, and the gaps come from the
        // cases alone.
        ScopeWindow window;
        for (int i = 200; i < 240; ++i)
            window[i] = validFrame();
        c.change(window);
        const RulerRange ruler{c.lo, c.hi};
        const juce::String report = buildScopeReport(window, frozenOver(window), &ruler);
        // The blank lines on both sides and the start of the column header pin the block to its
        // place directly above the table, not just its wording.
        const juce::String block =
            juce::String("\n\nRuler span: ") + c.span + "\n" + c.summary + "\n\nTime (ms)\tKey peak (dBFS)";
        EXPECT_TRUE(report.contains(block)) << c.name << "\n" << report.substring(0, 900);
        // The same summary is built directly from the statistics as well, so the report line and
        // the standalone text cannot drift apart unnoticed.
        EXPECT_EQ(rangeSummaryText(measureScopeRange(window, c.lo, c.hi)), c.summary) << c.name;
    }
}

TEST(ScopeReport, NoRulerBlockWithoutARuler)
{
    ScopeWindow window;
    window[239] = validFrame();
    EXPECT_FALSE(buildScopeReport(window, frozenOver(window), nullptr).contains("Ruler span"));
}

// ---------------------------------------------------------------------------------------------------------
// Range statistics

TEST(ScopeRangeStats, TheAnchorFrameContributesOnlyItsHit)
{
    ScopeWindow window;
    // The lower endpoint gets the deepest cut, an open gate and a hit. If the frame were measured
    // in full, the peak cut would be 20 instead of 7.5 and the gate count 2 instead of 1.
    window[100] = validFrame(-10.0f, 20.0f, true, true);
    window[101] = validFrame(-10.0f, 5.0f, false, true);
    window[103] = validFrame(-10.0f, 7.5f, true, false);

    // The range covers slots 101 to 103, three frames. Slot 102 was never filled, so two are
    // valid. The hits come from slot 103 and from the endpoint at slot 100.
    const ScopeRangeStats stats = measureScopeRange(window, 100, 103);
    EXPECT_EQ(stats.rangeFrames, 3);
    EXPECT_EQ(stats.validFrames, 2);
    EXPECT_EQ(stats.hits, 2);
    EXPECT_EQ(stats.gateFrames, 1);
    EXPECT_FLOAT_EQ(stats.peakCut, 7.5f);

    // The anchor is the lower index, not the first argument. If swapped endpoints anchored at 103,
    // slot 100 would be measured in full and the peak cut would jump to 20.
    const ScopeRangeStats reversed = measureScopeRange(window, 103, 100);
    EXPECT_EQ(reversed.rangeFrames, stats.rangeFrames);
    EXPECT_EQ(reversed.validFrames, stats.validFrames);
    EXPECT_EQ(reversed.hits, stats.hits);
    EXPECT_EQ(reversed.gateFrames, stats.gateFrames);
    EXPECT_FLOAT_EQ(reversed.peakCut, stats.peakCut);
}

TEST(ScopeRangeStats, IndicesOutsideTheWindowAreSkipped)
{
    ScopeWindow window;
    window[0] = validFrame(-10.0f, 2.0f, true);
    window[239] = validFrame(-10.0f, 3.0f, true);

    // The measured slots are -2, -1 and 0. The two that lie before the window still count in the
    // range length but not as valid, so such a range reads as partial rather than as shorter.
    const ScopeRangeStats below = measureScopeRange(window, -3, 0);
    EXPECT_EQ(below.rangeFrames, 3);
    EXPECT_EQ(below.validFrames, 1);
    EXPECT_EQ(below.hits, 1);

    // Slots 239 and 240 are measured and 240 is one past the end. It must be skipped without a
    // read, leaving two frames of which one is valid.
    const ScopeRangeStats above = measureScopeRange(window, 238, 240);
    EXPECT_EQ(above.rangeFrames, 2);
    EXPECT_EQ(above.validFrames, 1);
    EXPECT_FLOAT_EQ(above.peakCut, 3.0f);

    // A range inside the window without valid frames gives zeros, so the peak cut has a defined
    // value even when no frame contributes to it.
    const ScopeRangeStats empty = measureScopeRange(window, 10, 20);
    EXPECT_EQ(empty.validFrames, 0);
    EXPECT_EQ(empty.hits, 0);
    EXPECT_FLOAT_EQ(empty.peakCut, 0.0f);
}

// ---------------------------------------------------------------------------------------------------------
// Scope texts

TEST(ScopeTexts, TimeAxisLabels)
{
    const struct
    {
        // The label index k runs from 0 to 4 across the view, and viewEnd is one past the last
        // visible slot, so 240 is the newest edge. The time is (viewEnd - span + k * span / 4 -
        // 240) * 1000 / 120. With k 1, span 60 and viewEnd 60 that is -225 frames, or -1875 ms.
        // Seconds appear from 1 s up and on multiples of 500 ms.
        int k, span, viewEnd;
        bool frozen;
        const char* label;
    } cases[] = {
        // 500 ms live: 125 ms steps.
        {0, 60, 240, false, "-500 ms"},
        {2, 60, 240, false, "-250 ms"},
        {3, 60, 240, false, "-125 ms"},
        {4, 60, 240, false, "Now"},
        // 2 s: whole and half seconds.
        {0, 240, 240, false, "-2 s"},
        {1, 240, 240, false, "-1.5 s"},
        {2, 240, 240, true, "-1 s"},
        {3, 240, 240, true, "-500 ms"},
        {4, 240, 240, true, "Freeze point"},
        // 1 s.
        {1, 120, 240, false, "-750 ms"},
        // A frozen 500 ms view at the oldest end: from 2 s before the freeze point.
        {0, 60, 60, true, "-2 s"},
        {1, 60, 60, true, "-1875 ms"},
        {2, 60, 60, true, "-1750 ms"},
        {4, 60, 60, true, "-1.5 s"},
        // Panned by one frame: not a multiple of 500 ms.
        {0, 120, 239, true, "-1008 ms"},
        {4, 120, 239, true, "-8 ms"},
        {4, 60, 120, true, "-1 s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timeAxisLabel(c.k, c.span, c.viewEnd, c.frozen), c.label)
            << c.k << " " << c.span << " " << c.viewEnd;
}

// Ages count back from slot 239, so the oldest slot is 1991.7 ms old. Durations count frames, so
// 240 of them last 2000.0 ms. Mixing up the two is an error of one frame, 8.3 ms.
TEST(ScopeTexts, FrameAgesAndDurations)
{
    EXPECT_EQ(frameAgeText(239, true), "Freeze point");
    EXPECT_EQ(frameAgeText(239, false), "Now");
    EXPECT_EQ(frameAgeText(238, true), "-8.3 ms");
    EXPECT_EQ(frameAgeText(209, false), "-250.0 ms");
    EXPECT_EQ(frameAgeText(0, true), "-1991.7 ms");

    EXPECT_EQ(framesDurationText(1), "8.3 ms");
    EXPECT_EQ(framesDurationText(0), "0.0 ms");
    EXPECT_EQ(framesDurationText(240), "2000.0 ms");
    EXPECT_EQ(gapText(5), "41.7 ms");
}

// The unit is chosen after rounding to whole milliseconds. 0.9996 s rounds to 1000 ms and so reads
// as 1.00 s, where choosing the unit first would print 1000 ms.
TEST(ScopeTexts, CurveSpans)
{
    const struct
    {
        float seconds;
        const char* text;
    } cases[] = {
        {0.35f, "350 ms"},   {0.0004f, "0 ms"}, {0.9994f, "999 ms"},
        {0.9996f, "1.00 s"}, {1.25f, "1.25 s"}, {2.0f, "2.00 s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(curveSpanText(c.seconds), c.text) << c.seconds;
}

TEST(ScopeTexts, KeyLevelsAndCuts)
{
    const struct
    {
        // A linear peak. 0.0009 is about -60.9 dBFS and lands on the floor, as do zero, a negative
        // value and NaN, for which a logarithm gives no usable level. Above full scale nothing is
        // clamped: 2.0 reads as 6.0 dBFS.
        float keyPeak;
        float dbfs;
        const char* text;
    } keys[] = {
        {linearFromDbfs(-18.4f), -18.4f, "-18.4 dBFS"},
        {linearFromDbfs(-75.0f), -60.0f, "\xe2\x89\xa4 -60 dBFS"},
        {0.0009f, -60.0f, "\xe2\x89\xa4 -60 dBFS"},
        {linearFromDbfs(-59.0f), -59.0f, "-59.0 dBFS"},
        {0.0f, -60.0f, "\xe2\x89\xa4 -60 dBFS"},
        {-0.5f, -60.0f, "\xe2\x89\xa4 -60 dBFS"},
        {std::nanf(""), -60.0f, "\xe2\x89\xa4 -60 dBFS"},
        {2.0f, 6.0206f, "6.0 dBFS"},
    };
    for (const auto& c : keys)
    {
        // The tolerance absorbs the rounding of a trip from decibels to a linear value and back
        // through float. The text is compared exactly, since it shows one decimal.
        EXPECT_NEAR(keyLevelDbfs(c.keyPeak), c.dbfs, 1.0e-3f) << c.text;
        EXPECT_EQ(keyLevelText(c.keyPeak), utf8(c.text));
    }

    const struct
    {
        // Positive reduction in, negative gain out. A value that rounds to zero must not leave a
        // stray minus sign, which the 0.04 case checks.
        float reductionDb;
        const char* text;
    } cuts[] = {
        {6.2f, "-6.2 dB"}, {0.04f, "0.0 dB"}, {0.0f, "0.0 dB"}, {0.05f, "-0.1 dB"}, {36.0f, "-36.0 dB"}};
    for (const auto& c : cuts)
        EXPECT_EQ(cutText(c.reductionDb), c.text) << c.reductionDb;
}

TEST(ScopeTexts, HitCounter)
{
    const struct
    {
        // Both indices start at 0 and -1 means none, while the text counts from 1. A preview wins
        // over the selection unless both name the same hit. An index at or past the count, such as
        // 7 of 7, is ignored, and with no hits at all the indices do not matter.
        int count, selected, previewed;
        const char* text;
    } cases[] = {
        {0, -1, -1, "No hits"}, {1, -1, -1, "1 hit"},     {7, -1, -1, "7 hits"},
        {7, 1, -1, "Hit 2/7"},  {7, 1, 2, "Preview 3/7"}, {7, -1, 6, "Preview 7/7"},
        {7, 1, 1, "Hit 2/7"},   {7, 7, -1, "7 hits"},     {0, 0, 0, "No hits"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hitCounterText(c.count, c.selected, c.previewed), c.text);
}

// Live values for the freeze button, changed per case from the captured ones.
struct FreezeCase
{
    const char* name;
    // Receives a copy of the captured settings and turns it into the live ones, so a case states
    // just the differences.
    void (*change)(FreezeSettings&);
    bool partial;
    // Affects the first line of the tooltip alone, which then mentions target editing too.
    bool kickCurve;
    const char* status;
    const char* tooltipTail; // what follows the "Kick Key" line
};

// Depth, threshold and recovery are compared with the live values, but a changed key bus is not.
// One difference is named in the status and several are counted. A partial curve takes over the
// status, while the tooltip still lists the differences and puts the capture limit after them.
const FreezeCase freezeCases[] = {
    {"unchanged", [](FreezeSettings&) {}, false, false, "", ""},
    {"key bus only", [](FreezeSettings& s) { s.keyBusActive = false; }, false, false, "", ""},
    {"depth", [](FreezeSettings& s) { s.depthDb = 9.0f; }, false, false, "Live Depth differs",
     "\nCaptured to live\nDepth  12.0 dB \xe2\x86\x92 9.0 dB"},
    {"threshold and recovery",
     [](FreezeSettings& s)
     {
         s.thresholdDbfs = -24.0f;
         s.recoveryMs = 80.4f;
     },
     false, true, "2 live settings differ",
     "\nCaptured to live\nThreshold  -30.0 dBFS \xe2\x86\x92 -24.0 dBFS\nRecovery  150 ms \xe2\x86\x92 80 "
     "ms"},
    {"all three",
     [](FreezeSettings& s)
     {
         s.depthDb = 3.0f;
         s.thresholdDbfs = -40.0f;
         s.recoveryMs = 400.0f;
     },
     false, false, "3 live settings differ",
     "\nCaptured to live\nDepth  12.0 dB \xe2\x86\x92 3.0 dB\nThreshold  -30.0 dBFS \xe2\x86\x92 -40.0 dBFS"
     "\nRecovery  150 ms \xe2\x86\x92 400 ms"},
    {"partial", [](FreezeSettings&) {}, true, true, "Partial curve: 1.8 s limit",
     "\nCapture limited to 1.8 s after the selected hit; full target/tail window exceeds the capture limit."},
    {"partial with a change", [](FreezeSettings& s) { s.depthDb = 9.0f; }, true, true,
     "Partial curve: 1.8 s limit",
     "\nCaptured to live\nDepth  12.0 dB \xe2\x86\x92 9.0 dB\nCapture limited to 1.8 s after the selected "
     "hit; "
     "full target/tail window exceeds the capture limit."},
};

TEST(ScopeTexts, FrozenFreezeButton)
{
    ScopeWindow window;
    window[239] = validFrame(-10.0f, 0.0f, true);
    for (const auto& c : freezeCases)
    {
        FreezeSettings live = captureSettings();
        c.change(live);
        // The captured settings go into the snapshot and the changed ones in as live. Swapping
        // them would turn the arrows in the tooltip around.
        const FreezeTexts texts =
            freezeButtonTexts(frozenOver(window, captureSettings(), c.partial), live, c.kickCurve);
        EXPECT_EQ(texts.text, "Resume") << c.name;
        EXPECT_EQ(texts.title, "Resume live Kick scope") << c.name;
        EXPECT_EQ(texts.status, c.status) << c.name;
        const juce::String status(c.status);
        // Without a status there is a fixed sentence about audio and meters. Otherwise the status
        // is embedded and closed with a full stop, so status texts must not end in one themselves.
        EXPECT_EQ(texts.description, status.isEmpty()
                                         ? juce::String("Frozen scope. Audio and meters are still live.")
                                         : "Frozen scope. " + status + ".")
            << c.name;
        const juce::String start =
            c.kickCurve ? "Resume live scrolling and target editing.\n" : "Resume live scrolling.\n";
        // The "At freeze" line keeps the captured values even when the live ones differ: it says
        // Depth 12.0 dB in the case where live Depth is 9.0 dB.
        EXPECT_EQ(texts.tooltip, start +
                                     "At freeze: Depth 12.0 dB, Threshold -30.0 dBFS, Recovery 150 ms.\n"
                                     "Kick Key active  /  Host effect enabled." +
                                     utf8(c.tooltipTail))
            << c.name;
    }
}

TEST(ScopeTexts, FreezeButtonKeyBusAndBypassAtFreeze)
{
    ScopeWindow window;
    window[239] = validFrame();
    FreezeSettings settings = captureSettings();
    settings.keyBusActive = false;
    settings.hostBypassed = true;
    // The same settings serve as captured and live, so no list of differences follows and the key
    // bus line is the last one of the tooltip.
    const FreezeTexts texts = freezeButtonTexts(frozenOver(window, settings), settings, false);
    EXPECT_TRUE(texts.tooltip.endsWith("\nKick Key inactive  /  Host bypassed.")) << texts.tooltip;
}

TEST(ScopeTexts, LiveFreezeButton)
{
    // A snapshot on which apply was never called counts as live. The texts then do not depend on
    // the curve flag, so both values expect the same strings.
    const FreezeSnapshot live;
    for (const bool curve : {false, true})
    {
        const FreezeTexts texts = freezeButtonTexts(live, captureSettings(), curve);
        EXPECT_EQ(texts.text, "Freeze");
        EXPECT_EQ(texts.title, "Freeze Kick scope");
        EXPECT_EQ(texts.description, "Live Kick scope.");
        EXPECT_EQ(texts.tooltip,
                  "Freeze the trace. Scroll over the plot to zoom and hold Shift while scrolling to pan.");
        EXPECT_TRUE(texts.status.isEmpty());
    }
}

TEST(ScopeTexts, NextHitButton)
{
    const juce::String follow =
        "Wait for the next detected kick, capture 400 ms after the hit, then freeze the scope.";
    const juce::String curve =
        "Capture the next hit and its target duration plus 100 ms. Maximum 1.8 s after the "
        "hit; longer curves are marked partial. Later hits remain visible without extending "
        "the capture.";
    const juce::String cancel = "Stop waiting or capturing and keep the scope live.";
    const struct
    {
        bool armed, kickCurve;
        const char* text;
        const char* title;
        // A reference, so the strings declared above must outlive the table. Once armed, the
        // cancel text applies whatever the curve flag says.
        const juce::String& tooltip;
    } cases[] = {
        {false, false, "Next hit", "Capture the next Kick hit", follow},
        {false, true, "Next hit", "Capture the next Kick hit", curve},
        {true, false, "Cancel", "Cancel next-hit capture", cancel},
        {true, true, "Cancel", "Cancel next-hit capture", cancel},
    };
    for (const auto& c : cases)
    {
        const ButtonTexts texts = nextHitButtonTexts(c.armed, c.kickCurve);
        EXPECT_EQ(texts.text, c.text);
        EXPECT_EQ(texts.title, c.title);
        EXPECT_EQ(texts.tooltip, c.tooltip);
        EXPECT_EQ(texts.description, c.tooltip);
    }
}

TEST(ScopeTexts, FindHitButton)
{
    // The arguments are a hit index from 0, the slot of that hit and whether it lies before the
    // view. Index 1 reads as hit 2, and slot 209 is 30 frames before slot 239, or 250.0 ms. The
    // arrow stands on the side where the hit lies.
    const FindHitTexts earlier = findHitTexts(1, 209, true);
    EXPECT_EQ(earlier.text, utf8("\xe2\x80\xb9 Find hit 2"));
    EXPECT_EQ(earlier.title, "Find hit 2, earlier than this view, 250.0 ms before freeze");
    EXPECT_EQ(earlier.description, "Hit 2 is earlier than this view, 250.0 ms before freeze.");
    EXPECT_EQ(
        earlier.help,
        "Hit 2 is earlier than this view, 250.0 ms before freeze. Bring it into view at the current zoom.");

    // Slot 239 has an age of zero, so the text says "at the freeze point" rather than "0.0 ms
    // before freeze".
    const FindHitTexts later = findHitTexts(6, 239, false);
    EXPECT_EQ(later.text, utf8("Find hit 7 \xe2\x80\xba"));
    EXPECT_EQ(later.title, "Find hit 7, later than this view, at the freeze point");
    EXPECT_EQ(later.description, "Hit 7 is later than this view, at the freeze point.");

    // An index of -1 means there is no hit to find. The button keeps a neutral label, the title
    // and help stay empty, and the slot argument has no influence.
    const FindHitTexts none = findHitTexts(-1, 0, true);
    EXPECT_EQ(none.text, "Find hit");
    EXPECT_TRUE(none.title.isEmpty());
    EXPECT_TRUE(none.help.isEmpty());
}

TEST(ScopeTexts, OverviewValueText)
{
    const struct
    {
        // The view runs from viewEnd - span to viewEnd, measured back from 240. For 120 and 181 it
        // starts 179 frames before the end, 1491.7 ms, and ends 59 frames before it, 491.7 ms.
        // Both round to whole milliseconds.
        int span, viewEnd;
        const char* text;
    } cases[] = {
        {60, 240, "500 ms before freeze to the freeze point"},
        {240, 240, "2000 ms before freeze to the freeze point"},
        {60, 60, "2000 ms before freeze to 1500 ms before freeze"},
        {120, 181, "1492 ms before freeze to 492 ms before freeze"},
        {120, 239, "1008 ms before freeze to 8 ms before freeze"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(overviewValueText(c.span, c.viewEnd), c.text);
}

TEST(ScopeTexts, OverviewHelpText)
{
    const juce::String fullSpan = "Scroll to zoom, or choose a shorter range to pan the capture.";
    const juce::String panning =
        "Drag the window to pan or click outside it to jump. Scroll to zoom. Double-click "
        "to fit the full capture.\nUse Left/Right to pan, Shift for larger steps, or "
        "Home/End to jump to either edge.";
    const juce::String ruler =
        "\nAlt+Left/Right moves the right ruler endpoint. Add Shift to move the left "
        "endpoint.\nCtrl+C copies the capture report with the measurement. Escape clears "
        "the ruler.";
    // The first argument says that the view already covers the full span, where panning has no
    // effect and its instructions are left out. The ruler text brings its own leading line break,
    // so it can follow either variant.
    EXPECT_EQ(overviewHelpText(true, false), fullSpan);
    EXPECT_EQ(overviewHelpText(false, false), panning);
    EXPECT_EQ(overviewHelpText(true, true), fullSpan + ruler);
    EXPECT_EQ(overviewHelpText(false, true), panning + ruler);
}

TEST(ScopeTexts, TypedOverviewValues)
{
    const struct
    {
        const char* typed;
        // The result is in frames at 120 Hz: a bare number is taken as frames, 500 ms becomes 60
        // and 1.5 s becomes 180. Spaces around the input, the case of the unit and a decimal comma
        // are tolerated. An unknown unit, a unit without a number or an empty text gives no value.
        std::optional<double> frames;
    } cases[] = {
        {"120", 120.0},         {" 180.5 ", 180.5},    {"500 ms", 60.0},     {"500ms", 60.0},
        {"1.5 s", 180.0},       {"2S", 240.0},         {"1,5 s", 180.0},     {"100 MS", 12.0},
        {"", std::nullopt},     {"abc", std::nullopt}, {"ms", std::nullopt}, {"12 frames", std::nullopt},
        {"5 dB", std::nullopt},
    };
    for (const auto& c : cases)
    {
        const auto parsed = parseOverviewValue(c.typed);
        // Checked first because value_or(0.0) below makes a missing value and a parsed zero look
        // alike.
        ASSERT_EQ(parsed.has_value(), c.frames.has_value()) << c.typed;
        EXPECT_DOUBLE_EQ(parsed.value_or(0.0), c.frames.value_or(0.0)) << c.typed;
    }
}

} // namespace
} // namespace quill::scope
