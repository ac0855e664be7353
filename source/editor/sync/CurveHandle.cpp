#include "editor/sync/CurveHandle.h"

#include "editor/look/ThemeHelpers.h"
#include "editor/sync/SyncCurveEditing.h"

namespace quill
{
namespace hp = historyPosition;

namespace
{
constexpr float markerDistance = 15.0f; // from the curve point to the marker's centre
constexpr int ignoredTop = 6;           // a Return handle leaves the top of its box to what lies under it

class HandleValue : public juce::AccessibilityValueInterface
{
public:
    explicit HandleValue(CurveHandle& h, SyncCurveEditing& o) : handle(h), owner(o) {}

    bool isReadOnly() const override { return false; }
    double getCurrentValue() const override { return handle.getValue(); }
    void setValue(double newValue) override
    {
        if (std::isfinite(newValue) && !handle.isDragging())
            handle.applyValue(newValue);
    }
    juce::String getCurrentValueAsString() const override { return juce::String(handle.getValue(), 1) + "%"; }
    void setValueAsString(const juce::String& text) override
    {
        const auto trimmed = text.trim().trimCharactersAtEnd("%").trim();
        if (trimmed.containsOnly("0123456789.-+") && trimmed.containsAnyOf("0123456789"))
            setValue(trimmed.getDoubleValue());
    }
    AccessibleValueRange getRange() const override
    {
        const auto range = owner.handleRange(handle.isReturnHandle());
        if (range.isEmpty())
            return {};
        return {{range.getStart(), range.getEnd()}, 0.1};
    }

private:
    CurveHandle& handle;
    SyncCurveEditing& owner;
};
} // namespace

CurveHandle::CurveHandle(SyncCurveEditing& o, bool returnHandle)
    : owner(o), isReturn(returnHandle), gesture(o.getRecorder())
{
    setBufferedToImage(true);
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
    setSize(size, size);
    updateTitle(false);
}

CurveHandle::~CurveHandle() = default;

int CurveHandle::position() const noexcept
{
    return isReturn ? historyPosition::syncReturn : historyPosition::syncHold;
}

void CurveHandle::updateTitle(bool inverted)
{
    const juce::String title = isReturn ? (inverted ? "Full cut" : "Full volume") : "Hold ends";
    if (title == getTitle())
        return;
    setTitle(title);
    const juce::String help = "Drag, scroll, or use arrows to set " +
                              (isReturn ? title.toLowerCase() : juce::String("when the hold ends")) +
                              ". Hold Shift for fine adjustment.";
    setTooltip(help);
    setDescription(help);
    if (hasKeyboardFocus(false))
        if (auto* handler = getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
}

void CurveHandle::place(juce::Point<float> curvePoint, float percent, juce::Rectangle<float> area,
                        bool inverted)
{
    updateTitle(inverted);
    if (!std::isfinite(curvePoint.x) || !std::isfinite(curvePoint.y))
        return;
    point = curvePoint;
    const bool flip =
        area.getBottom() - curvePoint.y < (float)size || (isReturn && curvePoint.y <= area.getY());
    const float fx = std::floor(curvePoint.x), fy = std::floor(curvePoint.y);
    const juce::Point<float> remainder{curvePoint.x - fx, curvePoint.y - fy};
    setBounds((int)fx - size / 2, flip ? (int)fy - size : (int)fy, size, size);
    if (remainder != subPixel || flip != flipped)
    {
        subPixel = remainder;
        flipped = flip;
        repaint();
    }
    if (percent != value)
    {
        value = percent;
        if (auto* handler = getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
    }
}

bool CurveHandle::applyValue(double percent)
{
    if (!std::isfinite(percent))
        return false;
    const auto range = owner.handleRange(isReturn);
    EditGesture single{owner.getRecorder()};
    const bool changed = single.set(position(), (float)range.clipValue(percent), false);
    single.commit();
    return changed;
}

void CurveHandle::finishDrag()
{
    if (!dragging)
        return;
    dragging = false;
    gesture.commit();
    repaint();
}

bool CurveHandle::animateHover(double elapsedMs)
{
    return stepHoverAmount(*this, hover, dragging, elapsedMs);
}

bool CurveHandle::hitTest(int, int y)
{
    return !(isReturn && y < ignoredTop);
}

void CurveHandle::mouseEnter(const juce::MouseEvent&)
{
    repaint();
}

void CurveHandle::mouseExit(const juce::MouseEvent&)
{
    repaint();
}

void CurveHandle::mouseDown(const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown() || dragging || owner.isAnyDragActive())
        return;
    owner.endKeyboardReadout(isReturn);
    grabKeyboardFocus();
    previousX = e.getEventRelativeTo(&owner.getOwner()).position.x;
    dragValue = owner.getParameters().realValue(position());
    gesture.cancel();
    dragging = true;
    gesture.hold(owner.getParameters().parameter(position()));
    repaint();
}

void CurveHandle::mouseDrag(const juce::MouseEvent& e)
{
    if (!dragging)
        return;
    const float x = e.getEventRelativeTo(&owner.getOwner()).position.x;
    const double delta = (x - previousX) * 100.0 / SyncCurveEditing::area.getWidth();
    previousX = x;
    if (delta == 0.0 || !std::isfinite(delta))
        return;
    const auto range = owner.handleRange(isReturn);
    dragValue = range.clipValue(dragValue + delta);
    const double snapped =
        owner.snapTiming(dragValue, range.getStart(), range.getEnd(), e.mods.isShiftDown());
    gesture.set(position(), (float)snapped, true);
}

void CurveHandle::mouseUp(const juce::MouseEvent&)
{
    finishDrag();
}

void CurveHandle::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    owner.wheelOnHandle(isReturn, e, wheel);
}

bool CurveHandle::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    const bool down = code == juce::KeyPress::leftKey || code == juce::KeyPress::downKey;
    const bool up = code == juce::KeyPress::rightKey || code == juce::KeyPress::upKey;
    if ((!down && !up) || key.getModifiers().isCommandDown() || key.getModifiers().isAltDown())
        return false;
    if (dragging)
        return true;
    const double amount = key.getModifiers().isShiftDown() ? 0.1 : 1.0;
    applyValue(owner.getParameters().realValue(position()) + (up ? amount : -amount));
    owner.showTimingReadout(isReturn, SyncCurveEditing::timingReadoutMs, true);
    return true;
}

void CurveHandle::focusGained(FocusChangeType cause)
{
    if (cause == focusChangedByTabKey)
        owner.showTimingReadout(isReturn, SyncCurveEditing::timingReadoutMs, true);
    repaint();
}

void CurveHandle::focusLost(FocusChangeType)
{
    owner.endKeyboardReadout(isReturn);
    repaint();
}

void CurveHandle::visibilityChanged()
{
    if (!isVisible())
        finishDrag();
}

void CurveHandle::paint(juce::Graphics& g)
{
    const juce::Point<float> anchor{(float)(size / 2) + subPixel.x,
                                    (flipped ? (float)size : 0.0f) + subPixel.y};
    const juce::Point<float> centre = anchor.translated(0.0f, flipped ? -markerDistance : markerDistance);
    const float emphasis = dragging ? 1.0f : hover;
    const float half = 5.2f + 0.55f * emphasis;

    g.setColour(Palette::amber.withAlpha(0.55f + 0.35f * emphasis));
    g.drawLine({anchor, centre}, 1.2f);

    juce::Path marker;
    if (isReturn)
    {
        marker.startNewSubPath(centre.x, centre.y - half);
        marker.lineTo(centre.x + half, centre.y);
        marker.lineTo(centre.x, centre.y + half);
        marker.lineTo(centre.x - half, centre.y);
        marker.closeSubPath();
    }
    else
        marker.addRoundedRectangle(centre.x - half, centre.y - half, 2.0f * half, 2.0f * half, 1.6f);

    if (hasKeyboardFocus(false))
    {
        g.setColour(Palette::ivory.withAlpha(0.8f));
        g.drawRoundedRectangle(juce::Rectangle<float>(16.4f, 16.4f).withCentre(centre), 3.0f, 1.2f);
    }
    g.setColour(Palette::inkBlack.withAlpha(0.55f));
    g.fillEllipse(juce::Rectangle<float>(2.0f * half + 4.0f, 2.0f * half + 4.0f).withCentre(centre));
    g.setColour(Palette::amber.interpolatedWith(Palette::amberLight, emphasis));
    g.fillPath(marker);
    g.setColour(Palette::inkBlack);
    g.strokePath(marker, juce::PathStrokeType(1.3f));
}

std::unique_ptr<juce::AccessibilityHandler> CurveHandle::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(
        *this, juce::AccessibilityRole::slider, juce::AccessibilityActions{},
        juce::AccessibilityHandler::Interfaces{std::make_unique<HandleValue>(*this, owner)});
}

} // namespace quill
