#include "editor/scope/ScopeRangeStats.h"

#include <algorithm>
#include <utility>

namespace quill::scope
{

ScopeRangeStats measureScopeRange(const ScopeWindow& window, int lo, int hi) noexcept
{
    if (lo > hi)
        std::swap(lo, hi);

    ScopeRangeStats stats;
    stats.rangeFrames = hi - lo;

    const int first = std::max(lo, 0);
    const int last = std::min(hi, ScopeWindow::numFrames - 1);
    for (int index = first; index <= last; ++index)
    {
        const ScopeFrameView& frame = window[index];
        if (!frame.valid)
            continue;
        if (frame.hit)
            ++stats.hits;
        if (index == lo)
            continue; // the anchor frame ends where the range begins: only its hit belongs to the range
        ++stats.validFrames;
        if (frame.gateOpen)
            ++stats.gateFrames;
        stats.peakCut = std::max(stats.peakCut, frame.reductionDb);
    }
    return stats;
}

} // namespace quill::scope
