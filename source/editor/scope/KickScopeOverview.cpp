// KickScopeInput: the overview strip under the frozen scope, which shows and moves the visible part of the
// frozen history.
#include "editor/face/DisplayGeometry.h"
#include "editor/scope/KickScopeInput.h"
#include "editor/scope/KickScopeView.h"
#include "editor/scope/ScopeTexts.h"

namespace quill
{

// The pointer's place along the plot becomes a frame from 0 to 240, and the view's end is set from
// that frame plus a grab offset. Only a press sets the offset, so a drag relies on the press
// before it.
void KickScopeInput::moveOverviewTo(float x, bool pressed)
{
    auto& navigation = view.getNavigation();
    const double f = display::plotFraction(x) * 240.0;
    if (pressed)
    {
        // A press inside the view keeps its distance to the view's end, so nothing jumps: with a
        // view of 60 to 120, a press at 100 stores 20 and a drag to 110 asks for an end of 130. A
        // press outside stores half the span, which centres the view on the pointer.
        const bool inside = f >= navigation.getViewStart() && f <= navigation.getViewEnd();
        overviewGrabOffset = inside ? navigation.getViewEnd() - f : navigation.getSpanFrames() / 2.0;
    }
    if (navigation.setViewEnd((int)std::lround(f + overviewGrabOffset)))
        view.viewChanged();
}

void KickScopeInput::overviewMouse(const juce::MouseEvent& e, int kind)
{
    using K = ScopeOverviewControl::MouseKind;
    const bool adjustable = overviewAdjustable();
    switch (kind)
    {
    case K::move:
    case K::enter:
        pointerOverEditor = true;
        // Moves arrive continuously, so the area is repainted only when the hover state flips.
        if (!overviewHovered)
        {
            overviewHovered = true;
            view.repaintCanvas(display::displayArea);
        }
        break;
    case K::exit:
        if (overviewHovered)
        {
            overviewHovered = false;
            view.repaintCanvas(display::displayArea);
        }
        break;
    case K::down:
        if (adjustable && !e.mods.isPopupMenu())
        {
            overviewDragging = true;
            if (overview != nullptr)
                overview->setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
            moveOverviewTo(e.position.x, true);
            view.repaintCanvas(display::displayArea);
        }
        break;
    case K::drag:
        if (overviewDragging)
            moveOverviewTo(e.position.x, false);
        break;
    case K::up:
        // Drag and release test the drag flag, not whether the strip is adjustable, so a drag that
        // has begun is still ended if that changes midway.
        if (overviewDragging)
        {
            overviewDragging = false;
            if (overview != nullptr)
                overview->setMouseCursor(juce::MouseCursor::NormalCursor);
            view.repaintCanvas(display::displayArea);
        }
        break;
    default:
        break;
    }
}

void KickScopeInput::overviewWheel(const juce::MouseEvent& e, const juce::MouseWheelDetails& details)
{
    wheel(e, details, true);
}

void KickScopeInput::overviewDoubleClick()
{
    if (view.getNavigation().isFrozen() && !overviewDragging && view.getNavigation().getSpanIndex() < 2)
        view.setSpan(2);
}

bool KickScopeInput::overviewAdjustable() const
{
    return view.getNavigation().isFrozen() && view.getNavigation().getSpanIndex() < 2;
}

double KickScopeInput::overviewValue() const
{
    return view.getNavigation().getViewEnd();
}

juce::Range<double> KickScopeInput::overviewRange() const
{
    // The value is the view's end, so its lowest setting is one whole span: the view then starts
    // at frame 0.
    return {(double)view.getNavigation().getSpanFrames(), (double)scope::ScopeNavigation::windowFrames};
}

juce::String KickScopeInput::overviewValueText() const
{
    return scope::overviewValueText(view.getNavigation().getSpanFrames(), view.getNavigation().getViewEnd());
}

void KickScopeInput::setOverviewValue(double frames)
{
    // A pointer drag of the strip or the ruler wins over a value set here. NaN is refused first
    // because jlimit would let it through to lround, whose result for it is unspecified.
    if (!overviewAdjustable() || overviewDragging || view.getNavigation().getRuler().dragging ||
        !std::isfinite(frames))
        return;
    if (view.getNavigation().setViewEnd((int)std::lround(juce::jlimit(0.0, 240.0, frames))))
        view.viewChanged();
}

juce::String KickScopeInput::overviewHelp() const
{
    const auto& ruler = view.getNavigation().getRuler();
    return scope::overviewHelpText(view.getNavigation().getSpanIndex() == 2, ruler.active && !ruler.dragging);
}

} // namespace quill
