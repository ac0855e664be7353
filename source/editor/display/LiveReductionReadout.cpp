#include "editor/display/LiveReductionReadout.h"

namespace quill
{

LiveReductionReadout::LiveReductionReadout()
{
    setTitle("Live gain reduction");
    setInterceptsMouseClicks(false, false);
}

} // namespace quill
