#include "editor/display/ScopeOverviewControl.h"

namespace quill
{

ScopeOverviewControl::ScopeOverviewControl()
{
    setTitle("Kick scope overview");
}

} // namespace quill
