// The editor shows exactly the curve the engine plays: for random parameter sets, every value of the
// parameters included (the pattern's too), the curves the editor builds match the engine's block curve
// at every phase, bit for bit.
#include "ContentFixture.h"
#include "editor/editing/SlotValues.h"
#include "engine/DuckCurve.h"
#include "engine/EngineTypes.h"

#include <random>

namespace quill
{
namespace
{
struct CurveAgreement : testsupport::ContentFixture
{
    // The parameter set as the processor hands it to the engine: its raw values, by preset place.
    RawParameters engineParameters()
    {
        return readRawParameters(
            [this](int place)
            { return processor.parameters.getRawParameterValue(presetOrder[(size_t)place])->load(); });
    }

    static void expectSameCurve(const DuckCurve& shown, const DuckCurve& played, const char* view)
    {
        SCOPED_TRACE(view);
        EXPECT_EQ(shown.pattern.count, played.pattern.count);
        for (int i = 0; i <= 512; ++i)
        {
            const double phase = i / 512.0;
            ASSERT_EQ(cutAt(shown, phase), cutAt(played, phase)) << "at phase " << phase;
        }
    }
};

TEST_F(CurveAgreement, TheEditorsCurvesAreTheEnginesBlockCurveForRandomParameterSets)
{
    std::mt19937 random(20270104);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::bernoulli_distribution half(0.5);
    for (int set = 0; set < 200; ++set)
    {
        SCOPED_TRACE(set);
        for (auto* p : processor.getParameters())
            p->setValueNotifyingHost(unit(random));
        // Switches land on both sides often enough that every branch is met.
        for (const char* id : {"customShape", "patternEnabled", "syncNodeEnabled", "syncInvert"})
            param(id).setValueNotifyingHost(half(random) ? 1.0f : 0.0f);
        pump();

        const auto params = engineParameters();
        const auto played = blockCurve(params);
        expectSameCurve(SlotValues(processor.parameters, SlotValues::current(processor.parameters)).curve(),
                        played, "A/B slot");
        auto& display = c().getSyncPanel().getView();
        (void)display.createComponentSnapshot(display.getLocalBounds());
        expectSameCurve(display.getDrawnInputs().curve, played, "Sync display");

        // The curve editor edits the curve under the pattern: the same curve with the pattern off.
        auto withoutPattern = params;
        withoutPattern.patternEnabled = 0.0f;
        expectSameCurve(c().getSyncPanel().getCurveEditing().curve(), blockCurve(withoutPattern),
                        "Sync curve editing");
    }
}

} // namespace
} // namespace quill
