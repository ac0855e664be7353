/*
 * Shows one multi-point pattern and keeps the display in step with the parameters. Pointer, key
 * and child control events go to the input, which writes parameters and moves the selection here.
 * A parameter change or a finished action then leads to refresh, which reads the pattern afresh,
 * corrects the selection, updates the child controls and repaints the differences from the copy in
 * shown. Both refresh and paint replace that copy, so comparisons have to come before the
 * replacement.
 */
#include "editor/pattern/MultipointEditor.h"

#include "editor/pattern/PatternGeometry.h"

namespace quill
{

// The input keeps a reference to patternParameters, and the watch calls refresh, which touches the
// input and the child controls. The members are therefore declared with the parameters before the
// input and the watch last: it starts when the others exist and is destroyed before them.
MultipointEditor::MultipointEditor(const HistoryParameters& parameters, EditRecorder& recorder)
    : patternParameters(parameters), input(*this, patternParameters, recorder),
      watch(patternParameters.all(), [this] { refresh(); })
{
    setTitle("Multi-point envelope");
    setTooltip(
        "Drag points. Double-click empty graph to insert; Delete removes selected interior point. Arrow "
        "keys adjust time/cut; Shift is fine. [ and ] select points. Step, Linear or Smooth applies "
        "after the selected point. Kick Curve edits apply next hit.");
    setWantsKeyboardFocus(true);
    setBufferedToImage(true);

    insertButton.setTitle("Insert envelope point");
    insertButton.setTooltip("Insert a point halfway to the next point.");
    insertButton.onClick = [this] { input.insertAfterSelected(); };
    deleteButton.setTitle("Delete envelope point");
    deleteButton.setTooltip("Delete the selected interior point.");
    deleteButton.onClick = [this] { input.deleteSelected(); };

    segmentBox.addItemList({"Next: Step", "Next: Linear", "Next: Smooth"}, 1);
    segmentBox.setTitle("Point outgoing segment");
    segmentBox.setTooltip("Shape of the segment AFTER the selected point. To change an incoming bend, select "
                          "the preceding point.");
    segmentBox.onChange = [this]
    {
        // While refresh sets the box from the pattern, updating is true, so a displayed value is
        // not written back as a user edit.
        if (!updating)
            input.chooseSegment(segmentBox.getSelectedId());
    };

    gridBox.addItemList({"Grid: Free", "Grid: 1/8 cycle", "Grid: 1/16 cycle", "Grid: 1/32 cycle"}, 1);
    gridBox.setTitle("Multi-point time grid");
    gridBox.setTooltip("Fractions of this envelope cycle, not absolute note values. Shift bypasses the grid "
                       "while dragging.");
    gridBox.onChange = [this]
    {
        if (updating)
            return;
        // The steps are stored before the callback runs, so a listener that asks getGridSteps
        // already gets the new value.
        gridSteps = pattern::gridStepsForItem(gridBox.getSelectedId());
        if (onGridChosen)
            onGridChosen(gridSteps);
    };

    for (auto* c :
         std::initializer_list<juce::Component*>{&insertButton, &deleteButton, &segmentBox, &gridBox})
    {
        c->setWantsKeyboardFocus(true);
        addAndMakeVisible(c);
    }
    // This first refresh runs before an owner can set onSelectionChanged, so the initial selection
    // is recorded as reported without a call. An owner has to read getSelectedPoint for its
    // starting state.
    refresh();
}

// The owner has finished every edit before it goes; only a host gesture can still be open here, and it
// closes with the input's EditGesture, without the history, which may already be gone.
MultipointEditor::~MultipointEditor() = default;

void MultipointEditor::showGrid(int steps)
{
    // Going to a menu item and back leaves a step count that the box can show. The value comes
    // from outside, so onGridChosen is not called.
    gridSteps = pattern::gridStepsForItem(pattern::gridItemForSteps(steps));
    refresh();
}

//==============================================================================
// Geometry

juce::Rectangle<float> MultipointEditor::getGraphArea() const
{
    return pattern::graphArea(getWidth(), getHeight());
}

juce::Point<float> MultipointEditor::positionOf(const PatternPoint& point) const
{
    return pattern::positionOf(getGraphArea(), point);
}

// Depends on the component's current display scale, so it is computed on request and not cached.
float MultipointEditor::grabRadius() const
{
    return pattern::grabRadius(juce::Component::getApproximateScaleFactorForComponent(this));
}

//==============================================================================
// Refresh and repaints

void MultipointEditor::refresh()
{
    const auto current = patternParameters.read();
    // The drag is checked first: if the pattern changed under it, the drag ends before the
    // selection and the controls are brought up to date.
    input.checkDrag(current);

    const int previous = selected;
    // The pattern may have lost points since the selection was made. With selection 4 and a count
    // of 3, the limit gives index 2, which keeps the array access below within the points in use.
    selected = juce::jlimit(0, current.count - 1, selected);
    const auto& point = current.points[(size_t)selected];
    {
        const juce::ScopedValueSetter<bool> setting(updating, true);
        // Item ids start at 1 because 0 means no selection in a JUCE combo box, so segment 0 is
        // shown by item 1. chooseSegment subtracts the 1 again.
        segmentBox.setSelectedId(point.segment + 1, juce::dontSendNotification);
        gridBox.setSelectedId(pattern::gridItemForSteps(gridSteps), juce::dontSendNotification);
    }
    setDescription("Point " + juce::String(selected + 1) + ", time " + juce::String(point.phase * 100.0f, 1) +
                   " percent, cut " + juce::String(point.cut * 100.0f, 1) +
                   " percent of Depth. Brackets select points; arrows adjust time and cut.");
    // The last point has no outgoing segment and no next point to insert before, and the first and
    // last points cannot be deleted.
    const bool last = selected == current.count - 1;
    segmentBox.setEnabled(!last);
    insertButton.setEnabled(current.count < maxPatternPoints && !last);
    deleteButton.setEnabled(selected > 0 && !last);

    if (selected != lastReported)
    {
        // Recorded before the callback, so a refresh started from inside it does not report the
        // same selection twice.
        lastReported = selected;
        if (onSelectionChanged)
            onSelectionChanged();
    }

    // Repaint what changed: moved points with their segments, the old and new selection, the readout.
    const auto graph = getGraphArea();
    if (!shownValid)
        repaint();
    else
    {
        repaintChangedArea(shown, current);
        if (previous != selected)
        {
            // The previous index refers to the old pattern and the new index to the current one,
            // so each area is computed from its own pattern.
            repaint(pattern::pointArea(shown, graph, previous));
            repaint(pattern::pointArea(current, graph, selected));
        }
    }
    if (patternParameters.depthParameter().real() != shownDepth)
    {
        shownDepth = patternParameters.depthParameter().real();
        // This strip at the bottom left holds the depth label of the scale. A depth change leaves
        // the points where they are, so the comparison above would not repaint it.
        repaint(0, getHeight() - 30, 38, 30);
    }
    shown = current;
    shownValid = true;
    // Announced only while the editor itself has the focus; the false argument leaves out focus
    // held by a child control.
    if (hasKeyboardFocus(false))
        if (auto* handler = getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
}

// Repaints the readout in any case, then the whole graph or just the areas of changed points. The
// rectangles must cover what the painter draws: the component is buffered to an image, so pixels
// outside them keep their old content.
void MultipointEditor::repaintChangedArea(const MultipointPattern& before, const MultipointPattern& after)
{
    const auto graph = getGraphArea();
    repaint(270, 0, 210, 24); // the readout
    if (before.count != after.count || before.enabled != after.enabled)
    {
        // With a different count the indices no longer name the same points, so there is no point
        // by point comparison. The margin of 9 takes in the rings of points on the graph's edge,
        // which reach a little over 6 pixels from the centre.
        repaint(graph.expanded(9.0f).getSmallestIntegerContainer());
        return;
    }
    for (int k = 0; k < after.count; ++k)
    {
        const auto& a = before.points[(size_t)k];
        const auto& b = after.points[(size_t)k];
        if (a.phase != b.phase || a.cut != b.cut || a.segment != b.segment)
        {
            repaint(pattern::pointArea(before, graph, k));
            repaint(pattern::pointArea(after, graph, k));
        }
    }
}

void MultipointEditor::repaintPoint(int index)
{
    repaint(pattern::pointArea(shown, getGraphArea(), index));
}

void MultipointEditor::setHovered(int index)
{
    if (index == hovered)
        return;
    const auto graph = getGraphArea();
    // The hovered index can be older than the pattern in shown, so it is checked against the count
    // before use. The old disc's area is invalidated here, the new one's after the change.
    if (hovered >= 0 && hovered < shown.count)
        repaint(pattern::hoverArea(graph, shown.points[(size_t)hovered]));
    hovered = index;
    if (hovered >= 0 && hovered < shown.count)
        repaint(pattern::hoverArea(graph, shown.points[(size_t)hovered]));
}

void MultipointEditor::paint(juce::Graphics& g)
{
    pattern::MultipointPaintState state;
    state.bounds = getLocalBounds();
    state.pattern = patternParameters.read();
    state.selected = selected;
    state.hovered = hovered;
    state.dragging = input.isDragging();
    state.focused = hasKeyboardFocus(false);
    state.depthDb = patternParameters.depthParameter().real();
    painter.paint(g, state);
    // Paint reads the parameters itself, so what it drew may be newer than the last refresh.
    // Keeping it makes the next comparison start from what is on screen.
    shown = state.pattern;
    shownValid = true;
}

std::unique_ptr<juce::AccessibilityHandler> MultipointEditor::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::group);
}

void MultipointEditor::resized()
{
    insertButton.setBounds(490, 1, 30, 23);
    deleteButton.setBounds(525, 1, 30, 23);
    segmentBox.setBounds(560, 1, 104, 23);
    gridBox.setBounds(670, 1, 130, 23);
    // The graph area follows the size, so differences between points no longer say what to
    // repaint; the next refresh repaints the whole editor.
    shownValid = false;
    repaint();
}

void MultipointEditor::focusGained(FocusChangeType)
{
    repaint(getGraphArea().expanded(2.0f).getSmallestIntegerContainer());
}

void MultipointEditor::focusLost(FocusChangeType)
{
    // Losing the focus commits an open drag, so it cannot stay open while another control is in
    // use.
    input.focusLost();
    repaint(getGraphArea().expanded(2.0f).getSmallestIntegerContainer());
}

void MultipointEditor::visibilityChanged()
{
    // A hidden editor must not go on writing from a press that is still held.
    if (!isVisible())
        input.abandonDrag();
}

} // namespace quill
