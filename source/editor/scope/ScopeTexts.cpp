#include "editor/scope/ScopeTexts.h"

namespace quill::scope
{

float keyLevelDbfs(float) noexcept { return -60.0f; }
juce::String keyLevelText(float) { return {}; }
juce::String cutText(float) { return {}; }
juce::String frameAgeText(int, bool) { return {}; }
juce::String timeAxisLabel(int, int, int, bool) { return {}; }
juce::String hitCounterText(int, int, int) { return {}; }
FreezeTexts freezeButtonTexts(const FreezeSnapshot&, const FreezeSettings&, bool) { return {}; }
ButtonTexts nextHitButtonTexts(bool, bool) { return {}; }
FindHitTexts findHitTexts(int, int, bool) { return {}; }
juce::String overviewValueText(int, int) { return {}; }
juce::String overviewHelpText(bool, bool) { return {}; }
std::optional<double> parseOverviewValue(const juce::String&) { return {}; }
juce::String gapText(int) { return {}; }
juce::String curveSpanText(float) { return {}; }
juce::String framesDurationText(int) { return {}; }

} // namespace quill::scope
