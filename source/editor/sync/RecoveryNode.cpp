#include "editor/sync/RecoveryNode.h"
#include "editor/controls/GrabCursor.h"

#include "editor/editing/SnapGrid.h"
#include "editor/face/DisplayGeometry.h"
#include "editor/look/ThemeHelpers.h"
#include "editor/sync/SyncCurveEditing.h"

namespace quill
{
namespace hp = historyPosition;

namespace
{
const char* nodeHelp =
    "Drag horizontally or use Left/Right for timing. Drag vertically or use Up/Down for cut.\n"
    "Scroll for timing, or Ctrl+scroll for cut. Hold Shift for fine adjustment without "
    "Snap.\nPress Home or double-click to reset the node. Press Delete to remove it.";

class NodeAccessibility : public juce::AccessibilityHandler
{
public:
    explicit NodeAccessibility(RecoveryNode& n)
        : juce::AccessibilityHandler(n, juce::AccessibilityRole::slider), node(n)
    {
    }
    juce::String getTitle() const override { return node.describe(); }
    juce::String getDescription() const override { return node.getTooltip(); }

private:
    RecoveryNode& node;
};
} // namespace

RecoveryNode::RecoveryNode(SyncCurveEditing& o) : owner(o), gesture(o.getRecorder())
{
    setTitle("Sync recovery node");
    setTooltip(nodeHelp);
    setDescription(nodeHelp);
    setBufferedToImage(true);
    setWantsKeyboardFocus(true);
    setMouseCursor(grabCursor());
    setSize(size, size);
}

RecoveryNode::~RecoveryNode() = default;

juce::String RecoveryNode::describe() const
{
    const auto& p = owner.getParameters();
    const auto c = owner.curve();
    const double position = p.realValue(hp::syncNodePosition);
    const double timing = (c.hold + position / 100.0 * (c.returnPhase - c.hold)) * 100.0;
    const double cutDb = owner.depth() * cutAt(c, timing / 100.0);
    const bool inverted = owner.isInverted();
    return "Timing " + juce::String(timing, 1) + " % from duck start, " + juce::String(position, 1) + " %" +
           (inverted ? " through the ramp. Target cut " : " through recovery. Target cut ") +
           (cutDb < 0.05 ? juce::String("0") : juce::String(-cutDb, 1)) + " dB.";
}

void RecoveryNode::place(juce::Point<float> curvePoint)
{
    if (!std::isfinite(curvePoint.x) || !std::isfinite(curvePoint.y))
        return;
    if (curvePoint != point)
    {
        point = curvePoint;
        setBounds(juce::roundToInt(curvePoint.x - size * 0.5f), juce::roundToInt(curvePoint.y - size * 0.5f),
                  size, size);
        if (auto* handler = getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
    }
}

void RecoveryNode::finishDrag()
{
    if (!dragging)
        return;
    dragging = false;
    gesture.commit();
    repaint();
}

void RecoveryNode::reset()
{
    if (!isVisible() || dragging)
        return;
    auto& p = owner.getParameters();
    auto defaultOf = [&p](int position)
    {
        auto& param = p.parameter(position);
        return param.convertFrom0to1(param.getDefaultValue());
    };
    EditGesture single{owner.getRecorder()};
    single.set(hp::syncNodePosition, juce::jlimit(5.0f, 95.0f, defaultOf(hp::syncNodePosition)), false);
    single.set(hp::syncNodeDepth, juce::jlimit(0.0f, 100.0f, defaultOf(hp::syncNodeDepth)), false);
    single.commit();
}

bool RecoveryNode::animateHover(double elapsedMs)
{
    return stepHoverAmount(*this, hover, dragging, elapsedMs);
}

void RecoveryNode::showReadout()
{
    readoutUntilMs = owner.now() + readoutMs;
    owner.getOwner().repaint(display::infoRow);
}

void RecoveryNode::mouseEnter(const juce::MouseEvent&)
{
    owner.endTimingReadout();
    repaint();
}

void RecoveryNode::mouseExit(const juce::MouseEvent&)
{
    repaint();
}

void RecoveryNode::mouseDown(const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown() || dragging || owner.isAnyDragActive())
        return;
    grabKeyboardFocus();
    auto& p = owner.getParameters();
    previous = e.getEventRelativeTo(&owner.getOwner()).position;
    positionDrag = p.realValue(hp::syncNodePosition);
    depthDrag = p.realValue(hp::syncNodeDepth);
    gesture.cancel();
    dragging = true;
    movedInPress = false;
    gesture.hold(p.parameter(hp::syncNodePosition));
    gesture.hold(p.parameter(hp::syncNodeDepth));
    repaint();
}

void RecoveryNode::mouseDrag(const juce::MouseEvent& e)
{
    if (!dragging)
        return;
    const auto at = e.getEventRelativeTo(&owner.getOwner()).position;
    const float dx = at.x - previous.x, dy = at.y - previous.y;
    previous = at;
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    if (dx != 0.0f || dy != 0.0f)
        movedInPress = true;

    const double fine = e.mods.isShiftDown() ? 0.2 : 1.0;
    const auto c = owner.curve();
    const double ramp = c.returnPhase - c.hold, h = c.hold * 100.0;
    const auto& area = SyncCurveEditing::area;
    if (dx != 0.0f && ramp > 0.0)
    {
        positionDrag = juce::jlimit(5.0, 95.0, positionDrag + dx * 100.0 * fine / (area.getWidth() * ramp));
        const double timing =
            owner.snapTiming(h + positionDrag * ramp, h + 5.0 * ramp, h + 95.0 * ramp, e.mods.isShiftDown());
        gesture.set(hp::syncNodePosition, (float)juce::jlimit(5.0, 95.0, (timing - h) / ramp), true);
    }
    const double pixelsPerDepth = owner.depth() * area.getHeight() / display::maxShownCutDb;
    if (dy != 0.0f && pixelsPerDepth > 0.0)
    {
        const double sense = owner.isInverted() ? -1.0 : 1.0;
        depthDrag = juce::jlimit(0.0, 100.0, depthDrag + dy * 100.0 * fine * sense / pixelsPerDepth);
        gesture.set(hp::syncNodeDepth, (float)depthDrag, true);
    }
}

void RecoveryNode::mouseUp(const juce::MouseEvent&)
{
    finishDrag();
}

void RecoveryNode::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown() || e.mods.isAnyModifierKeyDown() || movedInPress)
        return;
    finishDrag(); // the second press opened a drag that moved nothing
    reset();
}

void RecoveryNode::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    owner.wheelOnNode(e, wheel);
    showReadout();
}

bool RecoveryNode::keyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (mods.isCtrlDown() || mods.isCommandDown() || mods.isAltDown())
        return false;
    const int code = key.getKeyCode();
    const bool home = code == juce::KeyPress::homeKey;
    const bool remove = code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey;
    const bool sideways = code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey;
    const bool vertical = code == juce::KeyPress::upKey || code == juce::KeyPress::downKey;
    if (!home && !remove && !sideways && !vertical)
        return false;
    if (dragging)
        return true;
    if (home)
        reset();
    else if (remove)
    {
        if (owner.onToggleNode)
            owner.onToggleNode();
        return true;
    }
    else
    {
        auto& p = owner.getParameters();
        const double amount = mods.isShiftDown() ? 0.1 : 1.0;
        EditGesture single{owner.getRecorder()};
        if (sideways)
        {
            const double next =
                p.realValue(hp::syncNodePosition) + (code == juce::KeyPress::rightKey ? amount : -amount);
            single.set(hp::syncNodePosition, (float)juce::jlimit(5.0, 95.0, next), false);
        }
        else
        {
            // Up lifts the node on the screen: less cut, or more of the inverted curve's depth value.
            const double sense =
                (code == juce::KeyPress::upKey ? -1.0 : 1.0) * (owner.isInverted() ? -1.0 : 1.0);
            const double next = p.realValue(hp::syncNodeDepth) + sense * amount;
            single.set(hp::syncNodeDepth, (float)juce::jlimit(0.0, 100.0, next), false);
        }
        single.commit();
    }
    showReadout();
    return true;
}

void RecoveryNode::focusGained(FocusChangeType cause)
{
    if (cause == focusChangedByTabKey)
        showReadout();
    repaint();
}

void RecoveryNode::focusLost(FocusChangeType)
{
    repaint();
}

void RecoveryNode::visibilityChanged()
{
    if (!isVisible())
        finishDrag();
}

void RecoveryNode::paint(juce::Graphics& g)
{
    const auto centre = point - getPosition().toFloat();
    const float emphasis = dragging ? 1.0f : hover;
    if (emphasis > 0.0f)
    {
        g.setColour(Palette::skyBlue.withAlpha(0.28f * emphasis));
        g.fillEllipse(juce::Rectangle<float>(14.0f, 14.0f).withCentre(centre));
    }
    if (hasKeyboardFocus(false))
    {
        g.setColour(Palette::ivory.withAlpha(0.8f));
        g.drawEllipse(juce::Rectangle<float>(13.6f, 13.6f).withCentre(centre), 1.1f);
    }
    const float r = 4.6f + 0.6f * emphasis;
    g.setColour(Palette::inkBlack);
    g.fillEllipse(juce::Rectangle<float>(2.0f * r + 2.6f, 2.0f * r + 2.6f).withCentre(centre));
    g.setColour(Palette::skyBlue.interpolatedWith(Palette::ivory, 0.35f * emphasis));
    g.fillEllipse(juce::Rectangle<float>(2.0f * r, 2.0f * r).withCentre(centre));
}

std::unique_ptr<juce::AccessibilityHandler> RecoveryNode::createAccessibilityHandler()
{
    return std::make_unique<NodeAccessibility>(*this);
}

} // namespace quill
