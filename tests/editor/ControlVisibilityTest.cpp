#include "editor/face/ControlVisibility.h"

#include <gtest/gtest.h>

namespace quill
{
namespace
{

TEST(ControlVisibility, RulesForEveryModeAndState)
{
    // kick, curve, custom, pattern, node, frozen -> what is shown
    struct Case
    {
        const char* name;
        ControlState state;
        ControlVisibility expected;
    };
    auto shown = [](std::initializer_list<bool ControlVisibility::*> fields)
    {
        ControlVisibility v;
        for (auto f : fields)
            v.*f = true;
        return v;
    };
    using V = ControlVisibility;
    const Case cases[] = {
        {"Sync, ready shape",
         {false, false, false, false, false, false},
         shown({&V::syncDivision, &V::syncSnap, &V::syncOffset, &V::shapeButtons, &V::referenceButton,
                &V::syncWaveform, &V::multipointButton})},
        {"Sync, Custom with node",
         {false, false, true, false, true, false},
         shown({&V::syncDivision, &V::syncSnap, &V::syncOffset, &V::shapeButtons, &V::referenceButton,
                &V::syncWaveform, &V::curveEditing, &V::recoveryNode, &V::timingLabels,
                &V::multipointButton})},
        {"Sync, Custom, pattern on",
         {false, false, true, true, true, false},
         shown({&V::syncDivision, &V::referenceButton, &V::syncWaveform, &V::multipointButton,
                &V::multipointEditor})},
        {"Kick Follow",
         {true, false, true, false, false, false},
         shown({&V::kickControls, &V::returnKnob, &V::nextHitCapture})},
        {"Kick Follow, pattern on: no multi-point controls",
         {true, false, false, true, false, false},
         shown({&V::kickControls, &V::returnKnob, &V::nextHitCapture})},
        {"Kick Curve",
         {true, true, false, false, false, false},
         shown({&V::kickControls, &V::kickCurveDuration, &V::timingLabels, &V::timingDials,
                &V::kickTargetEditor, &V::multipointButton, &V::nextHitCapture})},
        {"Kick Curve, frozen",
         {true, true, false, false, false, true},
         shown({&V::kickControls, &V::kickCurveDuration, &V::timingLabels, &V::timingDials,
                &V::multipointButton, &V::frozenScopeControls})},
        {"Kick Curve, pattern on",
         {true, true, false, true, false, false},
         shown({&V::kickControls, &V::kickCurveDuration, &V::multipointButton, &V::multipointEditor,
                &V::nextHitCapture})},
        {"Kick Curve, pattern on, frozen",
         {true, true, false, true, false, true},
         shown({&V::kickControls, &V::kickCurveDuration, &V::multipointButton, &V::frozenScopeControls})},
        {"Kick Follow, frozen with a hit out of view",
         {true, false, false, false, false, true, true},
         shown({&V::kickControls, &V::returnKnob, &V::frozenScopeControls, &V::findHit})},
    };
    const std::pair<const char*, bool V::*> fields[] = {
        {"syncDivision", &V::syncDivision},
        {"syncSnap", &V::syncSnap},
        {"syncOffset", &V::syncOffset},
        {"shapeButtons", &V::shapeButtons},
        {"referenceButton", &V::referenceButton},
        {"syncWaveform", &V::syncWaveform},
        {"curveEditing", &V::curveEditing},
        {"recoveryNode", &V::recoveryNode},
        {"timingLabels", &V::timingLabels},
        {"kickControls", &V::kickControls},
        {"returnKnob", &V::returnKnob},
        {"kickCurveDuration", &V::kickCurveDuration},
        {"timingDials", &V::timingDials},
        {"kickTargetEditor", &V::kickTargetEditor},
        {"multipointButton", &V::multipointButton},
        {"multipointEditor", &V::multipointEditor},
        {"frozenScopeControls", &V::frozenScopeControls},
        {"nextHitCapture", &V::nextHitCapture},
        {"findHit", &V::findHit},
    };
    for (const auto& c : cases)
    {
        const auto v = visibilityFor(c.state);
        for (const auto& [name, field] : fields)
            EXPECT_EQ(v.*field, c.expected.*field) << c.name << ": " << name;
    }
}

} // namespace
} // namespace quill
