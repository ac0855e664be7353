// KickScopeView: the overview strip under the frozen scope, which shows and moves the visible part of the
// frozen history.
#include "editor/display/DisplayGeometry.h"
#include "editor/scope/KickScopeView.h"
#include "editor/scope/ScopeTexts.h"

namespace quill
{

void KickScopeView::moveOverviewTo(float x, bool pressed)
{
    const double f = display::plotFraction(x) * 240.0;
    if (pressed)
    {
        const bool inside = f >= navigation.getViewStart() && f <= navigation.getViewEnd();
        overviewGrabOffset = inside ? navigation.getViewEnd() - f : navigation.getSpanFrames() / 2.0;
    }
    if (navigation.setViewEnd((int)std::lround(f + overviewGrabOffset)))
        viewChanged();
}

void KickScopeView::overviewMouse(const juce::MouseEvent& e, int kind)
{
    using K = ScopeOverviewControl::MouseKind;
    const bool adjustable = overviewAdjustable();
    switch (kind)
    {
    case K::move:
    case K::enter:
        pointerOverEditor = true;
        if (!overviewHovered)
        {
            overviewHovered = true;
            repaintCanvas(display::displayArea);
        }
        break;
    case K::exit:
        if (overviewHovered)
        {
            overviewHovered = false;
            repaintCanvas(display::displayArea);
        }
        break;
    case K::down:
        if (adjustable && !e.mods.isPopupMenu())
        {
            overviewDragging = true;
            if (overview != nullptr)
                overview->setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
            moveOverviewTo(e.position.x, true);
            repaintCanvas(display::displayArea);
        }
        break;
    case K::drag:
        if (overviewDragging)
            moveOverviewTo(e.position.x, false);
        break;
    case K::up:
        if (overviewDragging)
        {
            overviewDragging = false;
            if (overview != nullptr)
                overview->setMouseCursor(juce::MouseCursor::NormalCursor);
            repaintCanvas(display::displayArea);
        }
        break;
    default:
        break;
    }
}

void KickScopeView::overviewWheel(const juce::MouseEvent& e, const juce::MouseWheelDetails& details)
{
    KickScopeView::wheel(e, details, true);
}

void KickScopeView::overviewDoubleClick()
{
    if (navigation.isFrozen() && !overviewDragging && navigation.getSpanIndex() < 2)
        setSpan(2);
}

bool KickScopeView::overviewAdjustable() const
{
    return navigation.isFrozen() && navigation.getSpanIndex() < 2;
}

double KickScopeView::overviewValue() const
{
    return navigation.getViewEnd();
}

juce::Range<double> KickScopeView::overviewRange() const
{
    return {(double)navigation.getSpanFrames(), (double)scope::ScopeNavigation::windowFrames};
}

juce::String KickScopeView::overviewValueText() const
{
    return scope::overviewValueText(navigation.getSpanFrames(), navigation.getViewEnd());
}

void KickScopeView::setOverviewValue(double frames)
{
    if (!overviewAdjustable() || overviewDragging || navigation.getRuler().dragging || !std::isfinite(frames))
        return;
    if (navigation.setViewEnd((int)std::lround(juce::jlimit(0.0, 240.0, frames))))
        viewChanged();
}

juce::String KickScopeView::overviewHelp() const
{
    const auto& ruler = navigation.getRuler();
    return scope::overviewHelpText(navigation.getSpanIndex() == 2, ruler.active && !ruler.dragging);
}

} // namespace quill
