#include "editor/controls/NumericSlider.h"

#include "editor/controls/EntryGrammar.h"
#include "editor/look/ThemeHelpers.h"
#include "editor/platform/WheelNotches.h"

#include <cmath>

namespace quill
{

namespace
{
bool isArrowKey(const juce::KeyPress& key)
{
    // Compared by key code: KeyPress's own comparison with a code fails whenever a modifier is held.
    const auto code = key.getKeyCode();
    return code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey ||
           code == juce::KeyPress::upKey || code == juce::KeyPress::downKey;
}
} // namespace

NumericSlider::NumericSlider()
{
    setBufferedToImage(true);
    setSliderStyle(juce::Slider::LinearHorizontal);
    setTextBoxStyle(juce::Slider::TextBoxRight, false, 81, 30);
    setScrollWheelEnabled(true);
    setWantsKeyboardFocus(true);
}

NumericSlider::~NumericSlider()
{
    if (auto* box = valueBox.getComponent())
    {
        box->removeMouseListener(&valueBoxWheel);
        box->removeListener(&valueBoxWheel);
    }
}

void NumericSlider::configureAsKnob()
{
    setSliderStyle(juce::Slider::RotaryVerticalDrag);
    setRotaryParameters(juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    setTextBoxStyle(juce::Slider::TextBoxBelow, false, 105, 28);
    setMouseDragSensitivity(180);
    setScrollWheelEnabled(true);
    resetOnHome = true;
}

void NumericSlider::configureAsOffset()
{
    setSliderStyle(juce::Slider::LinearHorizontal);
    setTextBoxStyle(juce::Slider::TextBoxRight, false, 59, 27);
    setDoubleClickReturnValue(true, 0.0);
    setScrollWheelEnabled(true);
    resetOnHome = false;
}

void NumericSlider::setEntryFormat(int decimals, const juce::String& unitText, bool signedCompact)
{
    unit = unitText;
    textFromValueFunction = [decimals, unitText, signedCompact](double value)
    {
        if (signedCompact)
            return (value > 0.0 ? juce::String("+") : juce::String()) + juce::String(value, decimals) +
                   unitText;
        return juce::String(value, decimals) + " " + unitText;
    };
    updateText();
}

double NumericSlider::getValueFromText(const juce::String& text)
{
    const auto parsed = unit == "ms" ? parseMilliseconds(text) : parseNumberWithUnit(text, unit);
    if (!parsed)
    {
        // Keep the value; JUCE then puts the old text back into the box.
        markInvalid();
        return getValue();
    }
    clearInvalidState();
    return juce::jlimit(getMinimum(), getMaximum(), *parsed);
}

void NumericSlider::clearInvalidState()
{
    if (invalidUntilMs > 0.0)
    {
        invalidUntilMs = 0.0;
        repaint();
        if (auto* box = valueBox.getComponent())
            box->repaint();
    }
}

void NumericSlider::markInvalid()
{
    invalidUntilMs = clock() + invalidDurationMs;
    repaint();
    if (auto* box = valueBox.getComponent())
        box->repaint();
}

void NumericSlider::expireInvalidState(double nowMs)
{
    if (invalidUntilMs > 0.0 && nowMs >= invalidUntilMs)
        clearInvalidState();
}

void NumericSlider::flashValue(double nowMs)
{
    clearInvalidState();
    flashAmount = 1.0f;
    flashUntilMs = nowMs + flashHoldMs;
    repaint();
}

void NumericSlider::adoptValueBox(juce::Label& box)
{
    if (auto* previous = valueBox.getComponent())
    {
        previous->removeMouseListener(&valueBoxWheel);
        previous->removeListener(&valueBoxWheel);
    }
    box.addMouseListener(&valueBoxWheel, false);
    box.addListener(&valueBoxWheel);
    if (getTitle().isNotEmpty())
        box.setTitle(getTitle() + " value");
    valueBox = &box;
}

bool NumericSlider::valueBoxIsEditing() const
{
    auto* box = valueBox.getComponent();
    return box != nullptr && box->isBeingEdited();
}

juce::Rectangle<int> NumericSlider::getActiveArea()
{
    auto area = getLookAndFeel().getSliderLayout(*this).sliderBounds;
    if (isHorizontal())
        area = area.expanded(7, 0).withSizeKeepingCentre(area.getWidth() + 14, 24);
    return area;
}

bool NumericSlider::keyPressed(const juce::KeyPress& key)
{
    if (!isEnabled())
        return false;
    if (auto* box = valueBox.getComponent();
        box != nullptr && box->isBeingEdited() && box->hasKeyboardFocus(true))
        return false;

    const auto mods = key.getModifiers();
    const bool shift = mods.isShiftDown();
    const bool ctrlOrAlt = mods.isCtrlDown() || mods.isCommandDown() || mods.isAltDown();
    const auto before = getValue();
    bool handled = false;

    if (!shift && !ctrlOrAlt && (key == juce::KeyPress::returnKey || key == juce::KeyPress::spaceKey))
    {
        if (isTextBoxEditable())
            showTextBox();
        return true;
    }

    if (key.getKeyCode() == juce::KeyPress::homeKey && resetOnHome && isDoubleClickReturnEnabled())
    {
        if (isDraggingThumb())
            return true;
        const ScopedDragNotification gesture(*this);
        setValue(getDoubleClickReturnValue(), juce::sendNotificationSync);
        handled = true;
    }
    else if (shift && !ctrlOrAlt && isArrowKey(key))
    {
        const auto up =
            key.getKeyCode() == juce::KeyPress::upKey || key.getKeyCode() == juce::KeyPress::rightKey;
        const auto step = getInterval() > 0.0 ? getInterval() : (getMaximum() - getMinimum()) / 100.0;
        const ScopedDragNotification gesture(*this);
        setValue(before + (up ? 10.0 : -10.0) * step, juce::sendNotificationSync);
        handled = true;
    }
    else if (!shift && !ctrlOrAlt && isArrowKey(key))
    {
        // One key press is one complete gesture for the host.
        const ScopedDragNotification gesture(*this);
        handled = juce::Slider::keyPressed(key);
    }
    else
    {
        handled = juce::Slider::keyPressed(key);
    }

    if (getValue() != before)
        flashValue(clock());
    return handled;
}

void NumericSlider::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (!isEnabled() || !isScrollWheelEnabled())
    {
        juce::Slider::mouseWheelMove(e, wheel);
        return;
    }
    if (wheel.isInertial || !std::isfinite(wheel.deltaX) || !std::isfinite(wheel.deltaY) ||
        e.mods.isAnyMouseButtonDown() || valueBoxIsEditing())
        return;

    double delta = std::abs(wheel.deltaX) > std::abs(wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;
    if (wheel.isReversed)
        delta = -delta;
    if (delta == 0.0 || !std::isfinite(delta))
        return;

    const bool fine = e.mods.isShiftDown();
    const bool smooth = wheel.isSmooth;
    const int source = e.source.getIndex();

    // The same event can arrive twice (from the value box and through it); it moves the value once.
    if (e.eventTime == lastWheelEventTime && source == lastWheelSource && delta == lastWheelDelta &&
        fine == lastWheelFine && smooth == lastWheelSmooth)
        return;

    const auto now = clock();
    const bool sameContext = source == lastWheelSource && fine == lastWheelFine && smooth == lastWheelSmooth;

    lastWheelEventTime = e.eventTime;
    lastWheelSource = source;
    lastWheelDelta = delta;
    lastWheelFine = fine;
    lastWheelSmooth = smooth;

    const auto interval = getInterval();
    const auto notches = wheelNotches(delta, wheel);
    delta = notches * standardNotch; // the movement of one notch is the same on every platform
    const auto v = getValue();
    double change = 0.0;

    // Whole notches of a stepped wheel pass straight through; fractions (fine steps, smooth scrolling)
    // add up over the gesture.
    const auto k = wheelSteps.take(notches, sameContext, now);
    if (k == 0.0)
        return;
    if (fine)
        change = k * interval;
    else
        delta = k * standardNotch;

    if (!fine)
    {
        const auto p = juce::jlimit(0.0, 1.0, valueToProportionOfLength(v) + 0.15 * delta);
        const auto d = proportionOfLengthToValue(p) - v;
        if (juce::approximatelyEqual(d, 0.0))
            return;
        change = std::abs(d) < interval ? std::copysign(interval, d) : d;
    }

    auto target = juce::jlimit(getMinimum(), getMaximum(), v + change);
    if (interval > 0.0)
        target = juce::jlimit(getMinimum(), getMaximum(),
                              getMinimum() + interval * std::round((target - getMinimum()) / interval));
    if (target == v)
        return;

    {
        const ScopedDragNotification gesture(*this);
        setValue(target, juce::sendNotificationSync);
    }
    if (getValue() != v)
        flashValue(now);
}

void NumericSlider::updateCursor(const juce::MouseEvent* e)
{
    const bool over = e != nullptr && getActiveArea().contains(e->getPosition());
    if (isEnabled() && (isDraggingThumb() || over))
        setMouseCursor(isRotary() ? juce::MouseCursor::UpDownResizeCursor
                                  : juce::MouseCursor::LeftRightResizeCursor);
    else
        setMouseCursor(juce::MouseCursor::NormalCursor);
}

void NumericSlider::mouseDown(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        if (isEnabled() && onHostMenu)
            onHostMenu(e.getPosition());
        return;
    }
    if (!isEnabled() || !getActiveArea().contains(e.getPosition()))
        return;
    juce::Slider::mouseDown(e);
    updateCursor(&e);
    repaint();
}

void NumericSlider::mouseDrag(const juce::MouseEvent& e)
{
    if (isDraggingThumb())
        juce::Slider::mouseDrag(e);
}

void NumericSlider::mouseUp(const juce::MouseEvent& e)
{
    // Only a press that reached the slider is ended there, so the host never sees an unopened gesture end.
    if (isDraggingThumb())
        juce::Slider::mouseUp(e);
    updateCursor(&e);
    repaint();
}

void NumericSlider::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (!e.mods.isRightButtonDown() && getActiveArea().contains(e.getPosition()))
        juce::Slider::mouseDoubleClick(e);
}

void NumericSlider::mouseMove(const juce::MouseEvent& e)
{
    updateCursor(&e);
}

void NumericSlider::mouseEnter(const juce::MouseEvent& e)
{
    updateCursor(&e);
    repaint();
}

void NumericSlider::mouseExit(const juce::MouseEvent&)
{
    if (!isDraggingThumb())
        setMouseCursor(juce::MouseCursor::NormalCursor);
    repaint();
}

void NumericSlider::updateAnimation(double nowMs, double elapsedMs)
{
    if (!isVisible())
    {
        flashUntilMs = 0.0;
        flashAmount = hoverAmount = activeAmount = 0.0f;
        wheelSteps.reset();
        return;
    }
    const auto elapsed = (float)juce::jmax(0.0, elapsedMs);
    const bool over = isMouseOverOrDragging(true);
    const bool dragging = isDraggingThumb();
    const auto previousActive = activeAmount;

    hoverAmount = approachValue(hoverAmount, over ? 1.0f : 0.0f, elapsed, over ? 36.0f : 85.0f);
    activeAmount = approachValue(activeAmount, dragging ? 1.0f : 0.0f, elapsed, dragging ? 22.0f : 68.0f);
    flashAmount = nowMs < flashUntilMs ? 1.0f : approachValue(flashAmount, 0.0f, elapsed, 105.0f);

    const auto controlGlow =
        isRotary() ? juce::jmax(0.66f * flashAmount, 0.24f * hoverAmount + 0.16f * activeAmount)
                   : juce::jmax(0.55f * flashAmount, 0.22f * hoverAmount + 0.22f * activeAmount);
    if (controlGlow != lastControlGlow || activeAmount != previousActive)
    {
        lastControlGlow = controlGlow;
        const auto area = getLookAndFeel().getSliderLayout(*this).sliderBounds;
        if (isRotary())
            repaint(area.expanded(3));
        else
            repaint(area.getX() - 13, area.getY() + (area.getHeight() - 28) / 2, area.getWidth() + 26, 28);
    }

    const auto boxGlow = juce::jmax(flashAmount, 0.14f * activeAmount + 0.38f * hoverAmount);
    if (auto* box = valueBox.getComponent();
        box != nullptr && !box->isBeingEdited() && boxGlow != lastBoxGlow)
    {
        lastBoxGlow = boxGlow;
        box->repaint();
    }
}

// A typed entry ends with the keyboard back on the control: its text field goes away with the focus, which
// would otherwise be left on nothing, and Tab would lead nowhere.
void NumericSlider::ValueBoxWheel::editorHidden(juce::Label*, juce::TextEditor&)
{
    juce::MessageManager::callAsync(
        [control = juce::Component::SafePointer<NumericSlider>(&owner)]
        {
            if (control != nullptr && control->isShowing() && control->getWantsKeyboardFocus() &&
                juce::Component::getCurrentlyFocusedComponent() == nullptr)
                control->grabKeyboardFocus();
        });
}

void NumericSlider::ValueBoxWheel::mouseDown(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && owner.isEnabled() && owner.onHostMenu)
        owner.onHostMenu(e.getEventRelativeTo(&owner).getPosition());
}

void NumericSlider::ValueBoxWheel::mouseWheelMove(const juce::MouseEvent& e,
                                                  const juce::MouseWheelDetails& wheel)
{
    owner.mouseWheelMove(e.getEventRelativeTo(&owner), wheel);
}

} // namespace quill
