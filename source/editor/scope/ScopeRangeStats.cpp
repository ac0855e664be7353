#include "editor/scope/ScopeRangeStats.h"

namespace quill::scope
{

ScopeRangeStats measureScopeRange(const ScopeWindow&, int, int) noexcept { return {}; }

} // namespace quill::scope
