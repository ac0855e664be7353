/*
 * Pins down what hosts and stored data rely on in the parameter set: IDs, names, ranges, defaults,
 * texts and the orders in which the IDs are listed. Expected values are written out by hand in the
 * tables below, so a changed declaration fails here instead of quietly changing both sides. The
 * last test closes the loop by comparing the declarations with the host's parameters and with the
 * engine's own defaults. Tests that need a processor build a fresh one, so no values carry over
 * between them. Lookups by position assume layout order, which is why the parameter count is
 * asserted before the tables are walked.
 */
#include "editor/editing/EditStep.h"
#include "engine/EngineTypes.h"
#include "engine/ParameterDeclarations.h"
#include "processor/ParameterIds.h"
#include "processor/PlinthProcessor.h"
#include "processor/SteppedParameter.h"

#include <gtest/gtest.h>

#include <set>

using quill::PlinthProcessor;
using quill::SteppedParameter;

namespace
{

// One expected parameter as the host should see it. Rows are filled by position, both in the table
// below and from the declarations in the last test, so reordering these fields means reordering
// both.
struct ParameterRow
{
    const char* id;
    const char* name;
    // Everything but the skew is in the parameter's own units, not 0..1; for choices and toggles
    // that is the index. A skew of 1 is linear.
    float start, end, interval, skew, defaultValue;
    const char* label;
    int versionHint;
};

// The first seventeen parameters, exactly as the host must see them.
const ParameterRow rows[]{
    {"mode", "Trigger", 0, 1, 1, 1, 0, "", 1},
    {"division", "Division", 0, 3, 1, 1, 1, "", 1},
    {"shape", "Shape", 0, 2, 1, 1, 1, "", 1},
    {"depth", "Depth", 0, 36, 0.1f, 1, 24, "dB", 1},
    {"recovery", "Recovery", 20, 500, 1, 0.5f, 100, "ms", 1},
    {"threshold", "Threshold", -60, -6, 0.1f, 1, -30, "dBFS", 1},
    {"customShape", "Custom Shape", 0, 1, 1, 1, 0, "", 2},
    {"syncHold", "Sync Hold", 0.2f, 98.5f, 0.1f, 1, 7, "%", 2},
    {"syncReturn", "Sync Return", 1.2f, 99.5f, 0.1f, 1, 72, "%", 2},
    {"syncOffset", "Sync Offset", -50, 50, 0.1f, 1, 0, "%", 3},
    {"syncNodeEnabled", "Sync Recovery Node", 0, 1, 1, 1, 0, "", 4},
    {"syncNodePosition", "Sync Node Position", 5, 95, 0.1f, 1, 50, "%", 4},
    {"syncNodeDepth", "Sync Node Depth", 0, 100, 0.1f, 1, 50, "%", 4},
    {"syncInvert", "Sync Invert", 0, 1, 1, 1, 0, "", 5},
    {"kickBehavior", "Kick Behavior", 0, 1, 1, 1, 0, "", 6},
    {"patternEnabled", "Multi-point Enabled", 0, 1, 1, 1, 0, "", 7},
    {"patternCount", "Multi-point Count", 2, 12, 1, 1, 10, "", 7},
};

// One row per point, with time in percent, cut in percent and the index of the segment choice.
// Point 2 is at 2 %, cuts 100 % and has segment 2, Smooth. Points 11 and 12 lie beyond the default
// count of 10 and rest at the end of the cycle with no cut.
const float pointDefaults[12][3]{
    {0, 0, 0},  {2, 100, 2},  {23, 0, 0}, {27, 100, 2}, {48, 0, 0},  {52, 100, 2},
    {73, 0, 0}, {77, 100, 2}, {98, 0, 1}, {100, 0, 1},  {100, 0, 1}, {100, 0, 1},
};

// Takes a position in layout order. Callers assert the number of parameters first, so that the
// index is within the list.
juce::RangedAudioParameter& param(PlinthProcessor& p, int index)
{
    auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p.getParameters()[index]);
    EXPECT_NE(ranged, nullptr);
    return *ranged;
}

// Compares every property in a row and, for all parameters alike, that the host may automate them
// and that none is a meta parameter. It uses EXPECT, so one run reports all the differences of a
// parameter.
void expectSeenAs(const juce::RangedAudioParameter& rp, const ParameterRow& row)
{
    EXPECT_EQ(rp.getParameterID(), row.id);
    EXPECT_EQ(rp.getName(100), row.name);
    EXPECT_EQ(rp.getVersionHint(), row.versionHint);
    EXPECT_EQ(rp.getLabel(), row.label);
    const auto& range = rp.getNormalisableRange();
    EXPECT_FLOAT_EQ(range.start, row.start);
    EXPECT_FLOAT_EQ(range.end, row.end);
    EXPECT_FLOAT_EQ(range.interval, row.interval);
    EXPECT_FLOAT_EQ(range.skew, row.skew);
    // A symmetric skew bends the range around its centre, so the same start, end and skew would
    // map to other values.
    EXPECT_FALSE(range.symmetricSkew);
    // The default is stored normalised and has to be converted back: Recovery's 100 ms is held as
    // the square root of 80 / 480, about 0.408.
    EXPECT_FLOAT_EQ(rp.convertFrom0to1(rp.getDefaultValue()), row.defaultValue);
    EXPECT_TRUE(rp.isAutomatable());
    EXPECT_FALSE(rp.isMetaParameter());
}

} // namespace

TEST(ParameterModel, FreshInstanceHasTheFullTableInLayoutOrder)
{
    PlinthProcessor p;
    // Seventeen single parameters and three for each of twelve points: 17 + 12 * 3 = 53. This is
    // fatal because the loops below index up to 52.
    ASSERT_EQ(p.getParameters().size(), 53);

    for (int i = 0; i < 17; ++i)
    {
        const auto& row = rows[i];
        auto& rp = param(p, i);
        SCOPED_TRACE(row.id);
        expectSeenAs(rp, row);
        // The preset order is the layout order, so a parameter's place in one serves as its index
        // in the other.
        EXPECT_EQ(juce::String(quill::presetOrder[(size_t)i]), row.id);
    }

    for (int n = 1; n <= 12; ++n)
    {
        // The three arrays and the columns of pointDefaults share the index k, so their order must
        // stay the same.
        const char* suffixes[]{"Phase", "Cut", "Curve"};
        const char* names[]{" Time", " Cut", " Segment"};
        const float intervals[]{0.01f, 0.1f, 1.0f};
        for (int k = 0; k < 3; ++k)
        {
            // Points are stored one after the other, three parameters each. The cut of point 3 is
            // at 17 + 2 * 3 + 1 = 24, and the last segment at 17 + 11 * 3 + 2 = 52.
            const int index = 17 + (n - 1) * 3 + k;
            auto& rp = param(p, index);
            const auto id = "patternP" + juce::String(n) + suffixes[k];
            SCOPED_TRACE(id);
            EXPECT_EQ(rp.getParameterID(), id);
            EXPECT_EQ(rp.getName(100), "Point " + juce::String(n) + names[k]);
            EXPECT_EQ(rp.getVersionHint(), 7);
            EXPECT_FLOAT_EQ(rp.convertFrom0to1(rp.getDefaultValue()), pointDefaults[n - 1][k]);
            EXPECT_EQ(juce::String(quill::presetOrder[(size_t)index]), id);
            const auto& range = rp.getNormalisableRange();
            EXPECT_FLOAT_EQ(range.interval, intervals[k]);
            EXPECT_EQ(rp.getLabel(), k == 2 ? "" : "%");
        }
    }
}

TEST(ParameterModel, ChoicesAndTextsAreTheOnesTheHostShows)
{
    PlinthProcessor p;
    // Gives null both for a parameter that is not stepped and for one of another kind, so a
    // non-null result proves type and kind together.
    const auto stepped = [&](const char* id, SteppedParameter::Kind kind)
    {
        auto* parameter = dynamic_cast<SteppedParameter*>(p.parameters.getParameter(id));
        return parameter != nullptr && parameter->getKind() == kind ? parameter : nullptr;
    };
    auto* mode = stepped("mode", SteppedParameter::Kind::choice);
    auto* division = stepped("division", SteppedParameter::Kind::choice);
    auto* shape = stepped("shape", SteppedParameter::Kind::choice);
    auto* behaviour = stepped("kickBehavior", SteppedParameter::Kind::choice);
    auto* segment = stepped("patternP12Curve", SteppedParameter::Kind::choice);
    ASSERT_TRUE(mode && division && shape && behaviour && segment);
    // The order matters as much as the words, because a choice's value is its index in this list.
    EXPECT_EQ(mode->choices, juce::StringArray({"Sync", "Kick"}));
    EXPECT_EQ(division->choices, juce::StringArray({"1/8", "1/4", "1/2", "1 Bar"}));
    EXPECT_EQ(shape->choices, juce::StringArray({"Tight", "Smooth", "Long"}));
    EXPECT_EQ(behaviour->choices, juce::StringArray({"Follow", "Curve"}));
    EXPECT_EQ(segment->choices, juce::StringArray({"Step", "Linear", "Smooth"}));
    EXPECT_NE(stepped("patternCount", SteppedParameter::Kind::count), nullptr);
    EXPECT_NE(stepped("syncInvert", SteppedParameter::Kind::toggle), nullptr);

    // Text shows as many decimals as the step implies.
    auto* depth = p.parameters.getParameter("depth");
    auto* recovery = p.parameters.getParameter("recovery");
    auto* phase = p.parameters.getParameter("patternP3Phase");
    // Steps of 0.1, 1 and 0.01 give one, no and two decimals.
    EXPECT_EQ(depth->getText(depth->getDefaultValue(), 32), "24.0");
    EXPECT_EQ(recovery->getText(recovery->getDefaultValue(), 32), "100");
    EXPECT_EQ(phase->getText(phase->getDefaultValue(), 32), "23.00");
}

TEST(ParameterModel, RecoveryHalfWayIs140msAndMovesInWholeMilliseconds)
{
    PlinthProcessor p;
    auto* recovery = dynamic_cast<juce::RangedAudioParameter*>(p.parameters.getParameter("recovery"));
    ASSERT_NE(recovery, nullptr);
    // With a skew of 0.5 the proportion is squared: 20 + 480 * 0.25 = 140.
    EXPECT_FLOAT_EQ(recovery->convertFrom0to1(0.5f), 140.0f);
    // Unrounded, 0.3 would give 20 + 480 * 0.09 = 63.2 ms; the interval of 1 snaps it to 63.
    EXPECT_FLOAT_EQ(recovery->convertFrom0to1(0.3f), std::round(recovery->convertFrom0to1(0.3f)));
}

TEST(ParameterModel, TheThreeOrdersArePermutationsOfTheSameIds)
{
    // The entries are copied into std::string so that the set compares text. A set of character
    // pointers would compare addresses.
    const std::set<std::string> layout(quill::presetOrder.begin(), quill::presetOrder.end());
    // A set drops duplicates, so 53 entries also means that no ID is listed twice.
    ASSERT_EQ(layout.size(), 53u);
    EXPECT_EQ(std::set<std::string>(quill::snapshotOrder.begin(), quill::snapshotOrder.end()), layout);
    EXPECT_EQ(std::set<std::string>(quill::historyOrder.begin(), quill::historyOrder.end()), layout);

    // Only the first seventeen places differ between the orders, so these are spelled out and the
    // point IDs are compared with the preset order.
    const char* snapshotHead[]{"syncHold",      "syncReturn", "shape",           "division",
                               "depth",         "recovery",   "threshold",       "customShape",
                               "mode",          "syncOffset", "syncNodeEnabled", "syncNodePosition",
                               "syncNodeDepth", "syncInvert", "kickBehavior",    "patternEnabled",
                               "patternCount"};
    const char* historyHead[]{"shape",         "syncHold",   "syncReturn",      "depth",
                              "customShape",   "syncOffset", "syncNodeEnabled", "syncNodePosition",
                              "syncNodeDepth", "threshold",  "recovery",        "syncInvert",
                              "mode",          "division",   "kickBehavior",    "patternEnabled",
                              "patternCount"};
    for (size_t i = 0; i < 17; ++i)
    {
        EXPECT_STREQ(quill::snapshotOrder[i], snapshotHead[i]);
        EXPECT_STREQ(quill::historyOrder[i], historyHead[i]);
    }
    // The point IDs follow in the same order in all three.
    for (size_t i = 17; i < 53; ++i)
    {
        EXPECT_STREQ(quill::snapshotOrder[i], quill::presetOrder[i]);
        EXPECT_STREQ(quill::historyOrder[i], quill::presetOrder[i]);
    }
}

// An undo step notes each parameter at its place in the history order; the editor names those places.
TEST(ParameterModel, HistoryPositionsNameTheirParameters)
{
    namespace hp = quill::historyPosition;
    const struct
    {
        int position;
        // The number is written out on purpose: comparing the constant with it catches constants
        // and order being moved together, which the ID check alone would let through.
        int released;
        const char* id;
    } positions[]{{hp::shape, 0, "shape"},
                  {hp::syncHold, 1, "syncHold"},
                  {hp::syncReturn, 2, "syncReturn"},
                  {hp::depth, 3, "depth"},
                  {hp::customShape, 4, "customShape"},
                  {hp::syncOffset, 5, "syncOffset"},
                  {hp::syncNodeEnabled, 6, "syncNodeEnabled"},
                  {hp::syncNodePosition, 7, "syncNodePosition"},
                  {hp::syncNodeDepth, 8, "syncNodeDepth"},
                  {hp::threshold, 9, "threshold"},
                  {hp::recovery, 10, "recovery"},
                  {hp::syncInvert, 11, "syncInvert"},
                  {hp::mode, 12, "mode"},
                  {hp::division, 13, "division"},
                  {hp::kickBehavior, 14, "kickBehavior"},
                  {hp::patternEnabled, 15, "patternEnabled"},
                  {hp::patternCount, 16, "patternCount"},
                  {hp::firstPatternPoint, 17, "patternP1Phase"}};
    for (const auto& p : positions)
    {
        SCOPED_TRACE(p.id);
        EXPECT_EQ(p.position, p.released);
        // Catches the opposite case, where the constant keeps its number but another ID has taken
        // that place in the order.
        EXPECT_STREQ(quill::historyOrder[(size_t)p.position], p.id);
    }
    // Positions 0 to 11, shape through syncInvert, lie below this number; mode is the first one
    // past them.
    EXPECT_EQ(hp::numAttached, 12);
}

TEST(ParameterModel, OneBarNormalisedReadsAsIndexThree)
{
    PlinthProcessor p;
    auto* division = p.parameters.getParameter("division");
    // The setter wants a normalised value, so index 3 of 0..3 goes in as 1.0, while the raw value
    // read below is the index itself.
    division->setValueNotifyingHost(division->convertTo0to1(3.0f));
    EXPECT_FLOAT_EQ(p.parameters.getRawParameterValue("division")->load(), 3.0f);
}

// The host's parameters and the engine's fallbacks come from the same declarations: every property the host
// sees is the declared one, and the values a fresh instance holds are the ones the engine assumes before its
// first block.
TEST(ParameterModel, HostParametersAndEngineDefaultsFollowTheDeclarations)
{
    PlinthProcessor p;
    ASSERT_EQ(p.getParameters().size(), quill::numParameters);

    const quill::RawParameters engineDefaults;
    // Pointers to the engine's single values, listed in preset order so that a place can index
    // them. A new parameter among the first seventeen needs its entry at the same place here.
    const float* heads[]{
        &engineDefaults.mode,           &engineDefaults.division,        &engineDefaults.shape,
        &engineDefaults.depth,          &engineDefaults.recovery,        &engineDefaults.threshold,
        &engineDefaults.customShape,    &engineDefaults.syncHold,        &engineDefaults.syncReturn,
        &engineDefaults.syncOffset,     &engineDefaults.syncNodeEnabled, &engineDefaults.syncNodePosition,
        &engineDefaults.syncNodeDepth,  &engineDefaults.syncInvert,      &engineDefaults.kickBehavior,
        &engineDefaults.patternEnabled, &engineDefaults.patternCount};
    // Stops the build when the list and the number of places before the first point no longer
    // agree.
    static_assert(std::size(heads) == quill::presetPlace::firstPatternPoint);
    // Reads the engine's default at a place in preset order. Places from 17 on fall into the flat
    // array of points: place 24, the cut of point 3, is points[7].
    const auto engineDefault = [&](int place)
    {
        return place < quill::presetPlace::firstPatternPoint
                   ? *heads[place]
                   : engineDefaults.points[(size_t)(place - quill::presetPlace::firstPatternPoint)];
    };

    for (int place = 0; place < quill::numParameters; ++place)
    {
        const auto& row = quill::parameterDeclarations[(size_t)place];
        auto& rp = param(p, place);
        SCOPED_TRACE(row.id);
        expectSeenAs(rp, {row.id, row.name, row.minimum, row.maximum, row.step, row.skew, row.defaultValue,
                          row.unit, row.versionHint});

        auto* stepped = dynamic_cast<SteppedParameter*>(&rp);
        // Only decimal parameters may be plain ones; every other kind has to be a
        // SteppedParameter.
        EXPECT_EQ(stepped == nullptr, row.kind == quill::ParameterKind::decimal);
        juce::StringArray choices;
        for (int i = 0; i < row.numChoices(); ++i)
            choices.add(row.choices[(size_t)i]);
        // Kinds without choices are compared too, and must then hold an empty list.
        if (stepped != nullptr)
        {
            EXPECT_EQ(stepped->choices, choices);
        }

        // What the engine reads from a fresh instance is what it falls back to.
        EXPECT_EQ(p.parameters.getRawParameterValue(row.id)->load(), row.defaultValue);
        // Together with the line above this is an exact comparison, without rounding tolerance:
        // host value, engine fallback and declaration must be the same float.
        EXPECT_EQ(engineDefault(place), row.defaultValue);
    }
}
