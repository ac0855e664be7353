#include "editor/scope/ScopeNavigation.h"

#include <algorithm>
#include <cmath>

namespace quill::scope
{

void ScopeNavigation::reset(bool isFrozen) noexcept
{
    frozen = isFrozen;
    viewEnd = windowFrames;
    ruler = Ruler{};
    previewHit = -1;
    wheel = WheelState{};
}

void ScopeNavigation::restoreSpan(int index) noexcept
{
    spanIndex = std::clamp(index, 0, 2);
    viewEnd = std::clamp(viewEnd, getSpanFrames(), windowFrames);
}

bool ScopeNavigation::setViewEnd(int end) noexcept
{
    end = std::clamp(end, getSpanFrames(), windowFrames);
    if (!frozen || end == viewEnd)
        return false;
    viewEnd = end;
    previewHit = -1;
    ruler.keyboardEndpoint = -1;
    return true;
}

bool ScopeNavigation::setSpan(int index, std::optional<double> overviewFrame,
                              std::optional<double> pointerFraction) noexcept
{
    index = std::clamp(index, 0, 2);
    if (index == spanIndex)
        return false;
    const int oldSpan = getSpanFrames();
    spanIndex = index;
    const int newSpan = getSpanFrames();
    if (!frozen)
        return true;

    int end = viewEnd;
    if (overviewFrame && std::isfinite(*overviewFrame))
        end = (int)std::lround(newSpan / 2.0 + *overviewFrame);
    else if (pointerFraction && std::isfinite(*pointerFraction))
        end += (int)std::lround((newSpan - oldSpan) * (1.0 - std::clamp(*pointerFraction, 0.0, 1.0)));
    else if (viewEnd != windowFrames)
        end += (newSpan - oldSpan) / 2;
    viewEnd = std::clamp(end, newSpan, windowFrames);
    previewHit = -1;
    ruler.keyboardEndpoint = -1;
    return true;
}

bool ScopeNavigation::pan(int frames) noexcept
{
    return canPan() && frames != 0 && setViewEnd(viewEnd + frames);
}

int ScopeNavigation::viewEndShowing(int frame) const noexcept
{
    if (isInView(frame))
        return getViewEnd();
    return std::clamp(frame + getSpanFrames() / 2 + 1, getSpanFrames(), windowFrames);
}

float ScopeNavigation::hitX(int index, float hitPosition) const noexcept
{
    if (hitPosition >= 0.0f && hitPosition <= 1.0f)
        return frameLeft(index) + hitPosition * frameWidth();
    return frameRight(index);
}

float ScopeNavigation::rulerEndX(int index, const ScopeWindow& window) const noexcept
{
    if (index >= 0 && index < ScopeWindow::numFrames && window[index].valid && window[index].hit)
        return hitX(index, window[index].hitPosition);
    return frameRight(index);
}

int ScopeNavigation::frameAt(float x) const noexcept
{
    const float f = std::floor((x - plotX) / frameWidth());
    const int relative = std::isfinite(f) ? (int)std::clamp(f, 0.0f, (float)(getSpanFrames() - 1)) : 0;
    return getViewStart() + relative;
}

int ScopeNavigation::nearestValidTowards(int from, int to, const ScopeWindow& window) noexcept
{
    const int step = from < to ? 1 : -1;
    for (int i = from;; i += step)
    {
        if (i >= 0 && i < windowFrames && window[i].valid)
            return i;
        if (i == to)
            return to;
    }
}

void ScopeNavigation::startRuler(int frame, const ScopeWindow& window) noexcept
{
    if (frame < 0 || frame >= windowFrames || !window[frame].valid)
    {
        clearRuler();
        return;
    }
    ruler = Ruler{};
    ruler.active = true;
    ruler.dragging = true;
    ruler.anchor = ruler.moving = frame;
}

void ScopeNavigation::grabRulerEndpoint(bool grabHigh, float pointerX) noexcept
{
    if (!ruler.active)
        return;
    const int lo = ruler.lo(), hi = ruler.hi();
    ruler.anchor = grabHigh ? lo : hi;
    ruler.moving = grabHigh ? hi : lo;
    ruler.grabOffset = pointerX - frameRight(ruler.moving);
    ruler.grabUsed = true;
    ruler.dragging = true;
    ruler.keyboardEndpoint = -1;
}

void ScopeNavigation::dragRuler(int frame, const ScopeWindow& window) noexcept
{
    if (!ruler.active || !ruler.dragging)
        return;
    frame = std::clamp(frame, 0, windowFrames - 1);
    ruler.moving = nearestValidTowards(frame, ruler.anchor, window);
}

void ScopeNavigation::endRulerDrag() noexcept
{
    if (!ruler.dragging)
        return;
    ruler.dragging = false;
    ruler.grabUsed = false;
    if (ruler.anchor == ruler.moving)
        clearRuler();
}

bool ScopeNavigation::nudgeRuler(bool moveLow, int direction, const ScopeWindow& window) noexcept
{
    if (!frozen || !ruler.active || ruler.dragging || direction == 0)
        return false;
    const int lo = ruler.lo(), hi = ruler.hi();
    const int from = moveLow ? lo : hi;
    const int to = from + (direction > 0 ? 1 : -1);
    if (!isInView(to) || !window[to].valid)
        return false;
    if ((moveLow && to > hi) || (!moveLow && to < lo))
        return false;
    ruler.anchor = moveLow ? hi : lo;
    ruler.moving = to;
    ruler.keyboardEndpoint = to;
    return true;
}

int ScopeNavigation::takeWheel(WheelKind kind, int area, double amount, double nowMs) noexcept
{
    if (amount == 0.0 || !std::isfinite(amount) || !std::isfinite(nowMs))
        return 0;
    const bool sameContext = wheel.kind == kind && wheel.area == area;
    wheel.kind = kind;
    wheel.area = area;
    const double whole = wheel.gesture.take(amount, sameContext, nowMs);
    return (int)std::clamp(whole, -1000.0, 1000.0);
}

} // namespace quill::scope
