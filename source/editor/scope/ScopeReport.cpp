#include "editor/scope/ScopeReport.h"

namespace quill::scope
{

juce::String buildScopeReport(const ScopeWindow&, const FreezeSnapshot&, const RulerRange*) { return {}; }
juce::String rangeSummaryText(const ScopeRangeStats&) { return {}; }

} // namespace quill::scope
