#include "editor/scope/KickScopeInput.h"

#include "editor/face/DisplayGeometry.h"
#include "editor/platform/WheelNotches.h"
#include "editor/scope/KickScopeView.h"
#include "editor/scope/ScopeTexts.h"

namespace quill
{
namespace hp = historyPosition;
namespace geo = scope::geometry;
namespace
{
constexpr float hitReach = 6.0f;      // a hit marker takes a press this close
constexpr float snapReach = 14.0f;    // Shift snaps the ruler to a hit this close
constexpr float endpointReach = 5.0f; // a ruler endpoint takes a press this close
constexpr int scopeArea = 0, overviewArea = 1, markerArea = 2;

// The threshold line's handle at the left end of the key lane.
juce::Rectangle<float> thresholdHandle(float thresholdDbfs)
{
    return {display::thresholdHandleX - 3.0f, geo::keyLevelToY(thresholdDbfs) - 7.0f, 14.0f, 14.0f};
}
} // namespace

KickScopeInput::KickScopeInput(KickScopeView& v, const HistoryParameters& p, NumericSlider& thresholdKnob,
                               AnimatedButton& copyReport)
    : view(v), parameters(p), threshold(thresholdKnob), copyReportButton(copyReport)
{
}

// The pointer over the scope belongs to the editor's canvas, which shows the cursor.
void KickScopeInput::setPointerCursor(const juce::MouseCursor& shape)
{
    if (auto* canvas = view.getParentComponent())
        canvas->setMouseCursor(shape);
}

void KickScopeInput::endThresholdDrag()
{
    thresholdDrag.active = false;
    view.endThresholdDrag();
    setPointerCursor(juce::MouseCursor::NormalCursor);
}

void KickScopeInput::reset()
{
    hoverX.reset();
    overviewDragging = overviewHovered = false;
    if (thresholdDrag.active)
        endThresholdDrag();
}

void KickScopeInput::repaintRuler()
{
    view.repaintCanvas(display::displayArea);
    view.repaintCanvas(display::inspectionPanel);
}

int KickScopeInput::hitNear(float x, float reach) const
{
    const auto& shot = view.getModel().freezeSnapshot();
    const auto& window = view.getModel().window();
    const auto& navigation = view.getNavigation();
    int hit = -1;
    float best = reach;
    for (int h = 0; h < shot.retainedHitCount(); ++h)
    {
        const int frame = shot.retainedHit(h);
        if (!navigation.isInView(frame))
            continue;
        const float d = std::abs(navigation.hitX(frame, window[frame].hitPosition) - x);
        if (d <= best)
        {
            best = d;
            hit = h;
        }
    }
    return hit;
}

int KickScopeInput::rulerFrameAt(float x, bool snapToHit) const
{
    const auto& navigation = view.getNavigation();
    int frame = navigation.frameAt(x);
    if (!snapToHit)
        return frame;
    const auto& shot = view.getModel().freezeSnapshot();
    float best = snapReach;
    for (int h = 0; h < shot.retainedHitCount(); ++h)
    {
        const int f = shot.retainedHit(h);
        const float d = std::abs(navigation.rulerEndX(f, view.getModel().window()) - x);
        if (navigation.isInView(f) && d <= best)
        {
            best = d;
            frame = f;
        }
    }
    return frame;
}

//==============================================================================
// The pointer over the scope's area

void KickScopeInput::pointerExit()
{
    pointerOverEditor = false;
    auto& navigation = view.getNavigation();
    if (hoverX || navigation.getPreviewHit() >= 0)
    {
        hoverX.reset();
        navigation.setPreviewHit(-1);
        view.repaintCanvas(display::displayArea);
        view.repaintCanvas(display::lowerPanel);
    }
}

void KickScopeInput::pointerMove(const juce::MouseEvent& e)
{
    pointerOverEditor = true;
    const auto p = e.position;
    std::optional<float> hover;
    if (geo::scopeArea.contains(p))
        hover = p.x;
    const bool frozen = view.getModel().freezeSnapshot().isFrozen();
    const int preview =
        frozen && geo::markerRow.expanded(0.0f, 2.0f).contains(p) ? hitNear(p.x, hitReach) : -1;
    const bool overHandle = !frozen && thresholdHandle(parameters.realValue(hp::threshold)).contains(p);
    if (!thresholdDrag.active)
        setPointerCursor(overHandle ? juce::MouseCursor::UpDownResizeCursor
                                    : juce::MouseCursor::NormalCursor);
    auto& navigation = view.getNavigation();
    if (hover != hoverX || preview != navigation.getPreviewHit())
    {
        const bool previewChanged = preview != navigation.getPreviewHit();
        hoverX = hover;
        navigation.setPreviewHit(preview);
        view.repaintCanvas(display::displayArea);
        if (previewChanged)
            view.repaintCanvas(display::inspectionPanel);
    }
}

bool KickScopeInput::pointerDown(const juce::MouseEvent& e)
{
    const auto p = e.position;
    auto& navigation = view.getNavigation();
    if (view.getModel().freezeSnapshot().isFrozen())
    {
        if (geo::markerRow.contains(p))
            if (const int hit = hitNear(p.x, hitReach); hit >= 0)
            {
                view.selectHit(hit);
                return true;
            }
        if (!geo::scopeArea.contains(p) && !geo::markerRow.contains(p))
            return false;
        const auto& ruler = navigation.getRuler();
        if (ruler.active)
            for (bool high : {true, false})
            {
                const int endpoint = high ? ruler.hi() : ruler.lo();
                if (navigation.isInView(endpoint) &&
                    std::abs(navigation.rulerEndX(endpoint, view.getModel().window()) - p.x) <= endpointReach)
                {
                    navigation.grabRulerEndpoint(high, p.x);
                    view.repaintCanvas(display::displayArea);
                    return true;
                }
            }
        navigation.startRuler(rulerFrameAt(p.x, e.mods.isShiftDown()), view.getModel().window());
        hoverX.reset();
        repaintRuler();
        return true;
    }

    if (thresholdHandle(parameters.realValue(hp::threshold)).contains(p) && view.beginThresholdDrag())
    {
        thresholdDrag.active = true;
        thresholdDrag.lastY = p.y;
        thresholdDrag.value = threshold.getValue();
        setPointerCursor(juce::MouseCursor::UpDownResizeCursor);
        view.repaintCanvas(geo::keyLaneRepaint);
        return true;
    }
    return false;
}

void KickScopeInput::pointerDrag(const juce::MouseEvent& e)
{
    const auto p = e.position;
    if (thresholdDrag.active)
    {
        const double perPixel = 60.0 / 36.0 * (e.mods.isShiftDown() ? 0.15 : 1.0);
        const auto& range = parameters.parameter(hp::threshold).getNormalisableRange();
        thresholdDrag.value = juce::jlimit((double)range.start, (double)range.end,
                                           thresholdDrag.value + (thresholdDrag.lastY - p.y) * perPixel);
        thresholdDrag.lastY = p.y;
        if (!juce::approximatelyEqual((double)range.snapToLegalValue((float)thresholdDrag.value),
                                      threshold.getValue()))
            threshold.setValue(thresholdDrag.value, juce::sendNotificationSync);
        view.repaintCanvas(geo::keyLaneRepaint);
        return;
    }
    if (overviewDragging)
    {
        moveOverviewTo(p.x, false);
        return;
    }
    auto& navigation = view.getNavigation();
    const auto& ruler = navigation.getRuler();
    if (ruler.active && ruler.dragging)
    {
        const float x = ruler.grabUsed ? p.x - ruler.grabOffset : p.x;
        const int frame = rulerFrameAt(x, e.mods.isShiftDown());
        const int before = ruler.moving;
        navigation.dragRuler(frame, view.getModel().window());
        if (navigation.getRuler().moving != before)
            repaintRuler();
    }
}

void KickScopeInput::pointerUp(const juce::MouseEvent&)
{
    if (thresholdDrag.active)
    {
        endThresholdDrag();
        view.repaintCanvas(geo::keyLaneRepaint);
    }
    if (overviewDragging)
    {
        overviewDragging = false;
        view.repaintCanvas(display::displayArea);
    }
    auto& navigation = view.getNavigation();
    if (navigation.getRuler().dragging)
    {
        navigation.endRulerDrag();
        repaintRuler();
        if (overview != nullptr)
            overview->viewChanged();
    }
}

bool KickScopeInput::wheel(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel, bool overOverview)
{
    const auto p = e.position;
    auto& navigation = view.getNavigation();
    const int area = overOverview                 ? overviewArea
                     : geo::markerRow.contains(p) ? markerArea
                     : geo::scopeArea.contains(p) ? scopeArea
                                                  : -1;
    if (area < 0 || thresholdDrag.active || overviewDragging || navigation.getRuler().dragging)
        return false;
    const double nowMs = view.now();
    const bool horizontal = std::abs(wheel.deltaX) > std::abs(wheel.deltaY);
    if (horizontal || e.mods.isShiftDown())
    {
        if (!navigation.canPan())
            return true;
        double delta = horizontal ? wheel.deltaX : wheel.deltaY;
        if (wheel.isReversed)
            delta = -delta;
        const double notches = wheelNotches(delta, wheel) * standardWheelNotch;
        const double frames = -(double)navigation.getSpanFrames() * notches / 1.875;
        const int whole = navigation.takeWheel(scope::ScopeNavigation::WheelKind::pan, area, frames, nowMs);
        if (navigation.pan(whole))
            view.viewChanged();
        return true;
    }
    double delta = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;
    const int steps = navigation.takeWheel(scope::ScopeNavigation::WheelKind::zoom, area,
                                           wheelNotches(delta, wheel), nowMs);
    if (steps == 0)
        return true;
    const int index = juce::jlimit(0, 2, navigation.getSpanIndex() - steps);
    if (area == overviewArea)
        view.setSpan(index, display::plotFraction(p.x) * 240.0, {});
    else
        view.setSpan(index, {}, display::plotFraction(p.x));
    return true;
}

//==============================================================================
// Keys

bool KickScopeInput::keyPressedInScope(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();
    const auto& model = view.getModel();
    const bool frozen = model.freezeSnapshot().isFrozen();
    auto& navigation = view.getNavigation();
    const auto& ruler = navigation.getRuler();
    const bool pointerHere = pointerOverEditor || (overview != nullptr && overview->hasKeyboardFocus(false));

    if (code == juce::KeyPress::escapeKey)
    {
        if (model.capture().isArmed())
        {
            view.toggleNextHitCapture();
            return true;
        }
        if (ruler.active)
        {
            navigation.clearRuler();
            view.viewChanged();
            return true;
        }
        return false;
    }
    if (!frozen)
        return false;

    const bool left = code == juce::KeyPress::leftKey, right = code == juce::KeyPress::rightKey;
    const auto character = juce::CharacterFunctions::toLowerCase(key.getTextCharacter());
    if (mods.isCommandDown() && !mods.isShiftDown() && !mods.isAltDown() &&
        (character == 'c' || code == 'C' || code == 'c'))
    {
        if (ruler.active && !ruler.dragging && !overviewDragging && copyReportButton.isEnabled() &&
            pointerHere)
        {
            view.copyReport();
            return true;
        }
        return false;
    }
    if ((left || right) && mods.isAltDown() && !mods.isCommandDown())
    {
        if (ruler.active && !ruler.dragging && pointerHere &&
            navigation.nudgeRuler(mods.isShiftDown(), right ? 1 : -1, model.window()))
            repaintRuler();
        return true;
    }
    if ((left || right) && mods.isCommandDown())
    {
        view.stepHit(right);
        return true;
    }
    if (left || right)
    {
        if (ruler.dragging)
            return true; // swallowed while the ruler is held
        const int step = mods.isShiftDown() ? navigation.getSpanFrames() / 4 : 1;
        if (navigation.pan(right ? step : -step))
            view.viewChanged();
        return navigation.canPan();
    }
    if ((code == juce::KeyPress::homeKey || code == juce::KeyPress::endKey) && navigation.canPan())
    {
        if (navigation.setViewEnd(code == juce::KeyPress::homeKey ? navigation.getSpanFrames()
                                                                  : scope::ScopeNavigation::windowFrames))
            view.viewChanged();
        return true;
    }
    return false;
}

} // namespace quill
