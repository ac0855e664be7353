/*
 * Draws the kick target curve with its Hold and Return handles and turns mouse, keyboard and shape
 * selector input into undo steps. A drag keeps one step and one host gesture open from mouseDown
 * to endDrag, while a key nudge or a shape choice is a complete step at once. Starting another
 * edit begins a fresh step, which would forget an open one, so these paths call endDrag first.
 * Parameter changes come back through the watch as a repaint, and painting rebuilds the cached
 * path only when the curve or the graph area differs.
 */
#include "editor/editing/KickTargetEditor.h"

#include "editor/ThemeHelpers.h"
#include "engine/ParameterDeclarations.h"

#include <cmath>

namespace quill
{

namespace
{
const char* const keyHelp =
    "H selects Hold; R selects Return. Left and Right adjust timing; Shift gives fine steps.";

// The comparison is exact, as it decides whether the cached path may be reused. A field that
// alters the drawn curve but is not compared here would leave an outdated path on screen.
bool sameCurve(const DuckCurve& a, const DuckCurve& b)
{
    return a.hold == b.hold && a.returnPhase == b.returnPhase && a.nodeEnabled == b.nodeEnabled &&
           a.nodePhase == b.nodePhase && a.nodeLevel == b.nodeLevel && a.nodeSlope == b.nodeSlope &&
           a.invert == b.invert;
}
} // namespace

KickTargetEditor::KickTargetEditor(const HistoryParameters& parameters, EditRecorder& recorder)
    : target(parameters), gesture(recorder), watch(target.all(), [this] { curveChanged(); })
{
    setTitle("Kick target envelope");
    setDescription(keyHelp);
    setTooltip(
        "H: Hold, R: Return. Arrow keys adjust; Shift is fine. Drag the square to set Hold and the circle "
        "to set Return. Changes apply on the next hit. Uses the same curve as Sync.");
    setWantsKeyboardFocus(true);
    // The picture is cached as an image, so a change to anything paint reads, such as the
    // selection, hover or drag state, shows only after a repaint call.
    setBufferedToImage(true);
    configurePresetSelector();
}

// The owner has finished every edit before it goes; a drag's host gesture still open closes with its
// EditGesture, without the history, which may already be gone.
KickTargetEditor::~KickTargetEditor() = default;

void KickTargetEditor::configurePresetSelector()
{
    // Item ids count from 1, because a combo box uses 0 for no selection. Ids 1 to 3 are the ready
    // shapes at index 0 to 2 and id 4 is Custom; showShape and chooseShape rely on this numbering.
    shapeBox.addItemList({"Tight", "Smooth", "Long", "Custom"}, 1);
    shapeBox.setTitle("Kick target shape");
    shapeBox.setTooltip("Choose a starting shape without leaving Kick. Custom restores your edited Sync/Kick "
                        "target. Changes apply on the next hit.");
    shapeBox.setWantsKeyboardFocus(true);
    shapeBox.onChange = [this] { chooseShape(); };
    addAndMakeVisible(shapeBox);
    showShape(target.isCustom(), juce::roundToInt(target.shapeParameter().real()));
}

void KickTargetEditor::showShape(bool custom, int shapeIndex)
{
    // An index outside 0 to 2 is pulled to the nearest shape, so 7 selects id 3. No notification
    // is sent, since onChange would run chooseShape and record a new edit.
    shapeBox.setSelectedId(custom ? 4 : juce::jlimit(0, 2, shapeIndex) + 1, juce::dontSendNotification);
    curveChanged();
}

//==============================================================================
// Geometry

juce::Rectangle<float> KickTargetEditor::getGraphArea() const
{
    // The margins hold the level labels on the left, the title row above and the captions below. A
    // 442 by 152 component gives a graph at 38, 34 of 400 by 100. A very small component gives an
    // empty graph rather than a negative size.
    return {38.0f, 34.0f, (float)juce::jmax(0, getWidth() - 42), (float)juce::jmax(0, getHeight() - 52)};
}

juce::Point<float> KickTargetEditor::handlePosition(bool isReturn) const
{
    const auto graph = getGraphArea();
    const auto curve = target.curve();
    const double phase = isReturn ? curve.returnPhase : curve.hold;
    // The Hold handle sits where the full cut ends (the bottom), Return where the cut is gone (the top); an
    // inverted curve swaps the two heights.
    const bool atBottom = isReturn == curve.invert;
    return {graph.getX() + (float)phase * graph.getWidth(), atBottom ? graph.getBottom() : graph.getY()};
}

float KickTargetEditor::handleReach() const
{
    // The reach is at least 6 units and grows when the editor is drawn small, so that it stays at
    // least 5 pixels on screen: a scale of 0.5 gives 10, a scale of 2 stays at 6.
    const auto scale = juce::Component::getApproximateScaleFactorForComponent(this);
    return scale > 0.0f ? juce::jmax(6.0f, 5.0f / scale) : 6.0f;
}

// Returns 0 for Hold, 1 for Return and -1 for neither. Anywhere inside the graph counts as a grab
// of one of the handles; outside it the position must be within reach, which matters because the
// handles sit on the top and bottom edges.
int KickTargetEditor::handleAt(juce::Point<float> position) const
{
    const auto graph = getGraphArea();
    const auto reach = handleReach();
    const auto hold = handlePosition(false);
    const auto ret = handlePosition(true);
    const bool nearHold = hold.getDistanceFrom(position) <= reach;
    const bool nearReturn = ret.getDistanceFrom(position) <= reach;
    if (!graph.contains(position) && !nearHold && !nearReturn)
        return -1;
    // Without any width both handles share one x, so time cannot tell them apart and Hold is
    // taken.
    if (!(graph.getWidth() > 0.0f))
        return 0;
    // The handle whose time is nearer; Hold on a tie.
    const float toHold = std::abs(position.x - hold.x);
    const float toReturn = std::abs(position.x - ret.x);
    // The small margin keeps rounding noise from deciding a tie.
    return toReturn < toHold - 1.0e-3f ? 1 : 0;
}

//==============================================================================
// Painting

void KickTargetEditor::curveChanged()
{
    // The path is rebuilt when painting finds a different curve; the Depth label changes with it.
    repaint();
}

void KickTargetEditor::rebuildPath(const DuckCurve& curve)
{
    const auto graph = getGraphArea();
    curvePath.clear();
    // 201 points cover the cycle from phase 0 to 1. A cut of 0 lies on the top edge of the graph
    // and a cut of 1 on the bottom edge.
    for (int i = 0; i <= 200; ++i)
    {
        const double phase = i * 0.005;
        const juce::Point<float> pt(graph.getX() + (float)phase * graph.getWidth(),
                                    graph.getY() + cutAt(curve, phase) * graph.getHeight());
        if (i == 0)
            curvePath.startNewSubPath(pt);
        else
            curvePath.lineTo(pt);
    }
    // The curve and area the path was built for are kept, so paint can tell when it is out of
    // date.
    pathCurve = curve;
    pathGraph = graph;
    pathValid = true;
}

void KickTargetEditor::paint(juce::Graphics& g)
{
    const auto graph = getGraphArea();
    const auto curve = target.curve();
    if (!pathValid || pathGraph != graph || !sameCurve(curve, pathCurve))
        rebuildPath(curve);

    fillAndStrokeRoundedRect(g, getLocalBounds().toFloat(), Palette::inkBlack.withAlpha(0.32f),
                             Palette::lineGrey.withAlpha(0.55f), 5.0f);
    // The width stops short of the shape selector, which starts 382 from the right edge; the
    // timing read-out takes the last 180.
    drawThemeText(g, "TARGET ENVELOPE  /  NEXT HIT", {4.0f, 2.0f, (float)getWidth() - 440.0f, 25.0f}, 14.5f,
                  Palette::ivory, juce::Justification::centredLeft, true);

    drawThemeText(g, "0 dB", {0.0f, graph.getY() - 6.0f, 35.0f, 12.0f}, 10.0f, Palette::stone,
                  juce::Justification::centredRight);
    drawThemeText(g, "-" + juce::String(target.depth(), 1), {0.0f, graph.getBottom() - 6.0f, 35.0f, 12.0f},
                  10.0f, Palette::stone, juce::Justification::centredRight);
    const juce::Rectangle<float> under{graph.getX(), graph.getBottom() + 2.0f, graph.getWidth(),
                                       (float)getHeight() - graph.getBottom() - 2.0f};
    drawThemeText(g, "Hit", under, 10.0f, Palette::stone, juce::Justification::centredLeft);
    drawThemeText(g, "Cycle end", under, 10.0f, Palette::stone, juce::Justification::centredRight);
    drawThemeText(g, "Drag Hold / Return handles  |  H/R + arrows", under, 10.0f, Palette::stone,
                  juce::Justification::centred);

    g.setColour(Palette::inkBlack);
    g.fillRect(graph);
    g.setColour(Palette::lineGrey);
    g.drawRect(graph, 1.0f);
    g.setColour(Palette::amber);
    g.strokePath(curvePath, juce::PathStrokeType(1.5f, juce::PathStrokeType::curved));

    // The selected handle is highlighted, and its value shown, only while keys or a drag would act
    // on it.
    const bool active = hasKeyboardFocus(false) || dragging;
    for (const bool isReturn : {false, true})
    {
        const auto centre = handlePosition(isReturn);
        const bool isSelected = isReturn == selectedIsReturn;
        const int index = isReturn ? 1 : 0;
        // The hover halo is left out where the selection ring of the same size is drawn.
        if (hovered == index && !(active && isSelected))
        {
            g.setColour(Palette::ivory.withAlpha(0.3f));
            g.fillEllipse(juce::Rectangle<float>(12.0f, 12.0f).withCentre(centre));
        }
        const auto box = juce::Rectangle<float>(6.0f, 6.0f).withCentre(centre);
        g.setColour(isSelected && active ? Palette::amberLight : Palette::ivory);
        if (isReturn)
            g.fillEllipse(box);
        else
            g.fillRect(box);
        if (active && isSelected)
        {
            const auto ring = juce::Rectangle<float>(12.0f, 12.0f).withCentre(centre);
            g.setColour(Palette::ivory);
            if (isReturn)
                g.drawEllipse(ring, 1.2f);
            else
                g.drawRect(ring, 1.2f);
        }
    }

    if (active)
    {
        const auto value = target.timing(selectedIsReturn).real();
        drawThemeText(
            g, juce::String(selectedIsReturn ? "R  RETURN " : "H  HOLD ") + juce::String(value, 1) + "%",
            {(float)getWidth() - 180.0f, 4.0f, 176.0f, 20.0f}, 10.0f, Palette::amberLight,
            juce::Justification::centredRight, true);
    }
}

std::unique_ptr<juce::AccessibilityHandler> KickTargetEditor::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::group);
}

void KickTargetEditor::resized()
{
    shapeBox.setBounds(getWidth() - 382, 1, 140, 24);
    pathValid = false;
}

//==============================================================================
// Editing

void KickTargetEditor::updateDescription()
{
    setDescription(juce::String(selectedIsReturn ? "Return selected. " : "Hold selected. ") + keyHelp +
                   " Changes apply on the next hit.");
    // Without the focus only the text changes, and assistive technology gets no event.
    if (hasKeyboardFocus(false))
        if (auto* handler = getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
}

void KickTargetEditor::select(bool isReturn)
{
    selectedIsReturn = isReturn;
    updateDescription();
}

void KickTargetEditor::endDrag()
{
    // Doing nothing without a drag lets every other edit path call this freely.
    if (!dragging)
        return;
    // The flag is cleared before the commit, which calls out to the history and the host, so a
    // call that leads back here returns at once.
    dragging = false;
    gestureParameter = nullptr;
    gesture.commit();
    repaint();
}

void KickTargetEditor::mouseDown(const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown())
        return;
    const int handle = handleAt(e.position);
    if (handle < 0)
        return;
    // A drag still open is committed first, because begin would forget its step.
    endDrag();
    grabKeyboardFocus();
    gesture.begin();
    select(handle == 1);
    // The conversion follows begin so that it lands in the drag's step: one undo takes back both
    // the move and the switch to Custom.
    target.convertToCustom(gesture);

    gestureParameter = &target.timing(selectedIsReturn);
    gesture.hold(*gestureParameter->parameter);
    dragging = true;
    setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
    // The press itself already moves the handle to the pointer, so a plain click in the graph is
    // an edit too.
    dragTo(e.position.x);
}

void KickTargetEditor::mouseDrag(const juce::MouseEvent& e)
{
    if (dragging)
        dragTo(e.position.x);
}

void KickTargetEditor::dragTo(float x)
{
    const auto graph = getGraphArea();
    if (gestureParameter == nullptr || !(graph.getWidth() > 0.0f))
        return;
    // The pointer becomes a percentage of the graph width: with the graph at 38 and 400 wide, x
    // 138 gives 25. The outer limits are the lowest Hold and the highest Return.
    const float t = juce::jlimit(declarationAt(presetPlace::syncHold).minimum,
                                 declarationAt(presetPlace::syncReturn).maximum,
                                 (x - graph.getX()) * 100.0f / graph.getWidth());
    // The handles stay at least 1 percent apart and cannot cross. With Return at 60, dragging Hold
    // to 75 asks for 59.
    const float value = selectedIsReturn ? juce::jmax(target.timing(false).real() + 1.0f, t)
                                         : juce::jmin(target.timing(true).real() - 1.0f, t);
    // The write joins the host gesture that mouseDown opened through hold; passing false would
    // nest a second one inside it.
    gesture.write(*gestureParameter, value, true);
    repaint();
}

void KickTargetEditor::mouseUp(const juce::MouseEvent& e)
{
    // The drag has to end first, since mouseMove ignores calls during one; it then brings hover
    // and cursor up to date.
    endDrag();
    mouseMove(e);
}

void KickTargetEditor::mouseMove(const juce::MouseEvent& e)
{
    if (dragging)
        return;
    const int handle = handleAt(e.position);
    const auto reach = handleReach();
    // The cursor changes wherever a press would grab a handle, but the halo needs the pointer
    // close to it: within 10 units at the usual reach of 6.
    const bool onHandle =
        handle >= 0 && handlePosition(handle == 1).getDistanceFrom(e.position) <= reach + 4.0f;
    setHovered(onHandle ? handle : -1);
    setMouseCursor(handle >= 0 ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor);
}

void KickTargetEditor::mouseExit(const juce::MouseEvent&)
{
    // During a drag the pointer may leave the component without losing the resize cursor; mouseUp
    // settles both afterwards.
    if (!dragging)
    {
        setHovered(-1);
        setMouseCursor(juce::MouseCursor::NormalCursor);
    }
}

void KickTargetEditor::setHovered(int handle)
{
    if (handle == hovered)
        return;
    // Only the old and the new handle are redrawn. The 16 unit squares cover the 12 unit halo, and
    // -1, meaning no handle, is skipped.
    for (const int h : {hovered, handle})
        if (h >= 0)
            repaint(juce::Rectangle<float>(16.0f, 16.0f)
                        .withCentre(handlePosition(h == 1))
                        .getSmallestIntegerContainer());
    hovered = handle;
}

void KickTargetEditor::nudge(float delta)
{
    endDrag();
    gesture.asOneStep(
        [&]
        {
            target.convertToCustom(gesture);
            const auto& parameter = target.timing(selectedIsReturn);
            // The value is read after the conversion, so delta counts from what Custom now holds.
            // Each write here is a host gesture of its own, as no drag is open.
            gesture.write(parameter, target.limits(selectedIsReturn).clipValue(parameter.real() + delta),
                          false);
        });
}

bool KickTargetEditor::keyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Shortcuts with these modifiers are left unhandled, so they can travel on to the parent
    // components.
    if (mods.isCommandDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;
    const auto code = key.getKeyCode();
    const auto character = juce::CharacterFunctions::toLowerCase(key.getTextCharacter());
    // The typed character and the key code are both tested, so either one is enough to recognise
    // the key.
    if (character == 'h' || code == 'H' || character == 'r' || code == 'R')
    {
        endDrag();
        select(character == 'r' || code == 'R');
    }
    else if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
    {
        // An arrow key moves the timing by 1 percent, or by 0.1 with Shift: from 30, Right gives
        // 31 and Shift with Right gives 30.1.
        const float step = mods.isShiftDown() ? 0.1f : 1.0f;
        nudge(code == juce::KeyPress::rightKey ? step : -step);
    }
    else
        return false;
    repaint();
    return true;
}

void KickTargetEditor::chooseShape()
{
    endDrag();
    const int id = shapeBox.getSelectedId();
    // Id 0 means nothing is selected, so there is no shape to write.
    if (id < 1)
        return;
    gesture.asOneStep(
        [&]
        {
            // A ready shape leaves the Custom curve's own values untouched, so Custom brings them back.
            if (id <= 3)
                gesture.write(target.shapeParameter(), (float)(id - 1), false);
            // Both writes share one step, so a single undo restores shape and Custom state
            // together. Id 2 writes shape 1 and turns Custom off; id 4 only turns Custom on.
            gesture.write(target.customParameter(), id <= 3 ? 0.0f : 1.0f, false);
        });
    repaint();
}

void KickTargetEditor::focusGained(FocusChangeType)
{
    updateDescription();
    repaint();
}

void KickTargetEditor::focusLost(FocusChangeType)
{
    // Losing the focus commits an open drag, and mouseDrag then ignores the remaining movement
    // until the next press.
    endDrag();
    repaint();
}

void KickTargetEditor::visibilityChanged()
{
    // Hiding the editor during a drag commits what was done so far, so neither the step nor its
    // host gesture stays open.
    if (!isVisible())
        endDrag();
}

} // namespace quill
