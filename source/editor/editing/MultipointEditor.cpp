/*
 * Draws and edits an envelope laid out over one cycle, with phase running left to right and cut
 * growing downward. The parameters hold the envelope: handlers read a copy of the pattern, work
 * out a change and write it through the gesture, either during an open drag or as one step. A drag
 * goes from mouseDown through dragTo to endDrag, and it is dropped once the parameters no longer
 * match the snapshot it last took. Refresh, run by the watch and after edits made here, fits the
 * selection, the controls and the spoken description to the parameters.
 */
#include "editor/editing/MultipointEditor.h"
#include "editor/controls/GrabCursor.h"

#include "editor/ThemeHelpers.h"
#include "processor/PlinthProcessor.h"

#include <cmath>
#include <limits>

namespace quill
{

namespace
{
// Interior points keep this much of the cycle from both neighbours.
constexpr double pointSpacing = 0.0011;
// Straight pieces drawn for each segment that is not a Step.
constexpr int pathStepsPerSegment = 32;

// Either match is enough: the key code still answers for a press that carries no text character.
bool isKey(const juce::KeyPress& key, juce::juce_wchar character)
{
    return key.getTextCharacter() == character || key.getKeyCode() == (int)character;
}
} // namespace

// The watch covers all the pattern's parameters, so changes made elsewhere reach refresh as well.
// The closing refresh sets up the controls before any change has arrived.
MultipointEditor::MultipointEditor(PlinthProcessor& p, const HistoryParameters& parameters,
                                   EditRecorder& recorder)
    : processor(p), pattern(parameters), gesture(recorder), watch(pattern.all(), [this] { refresh(); })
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
    insertButton.onClick = [this]
    {
        const auto current = pattern.read();
        if (selected >= current.count - 1)
            return;
        const auto& a = current.points[(size_t)selected];
        const auto& b = current.points[(size_t)selected + 1];
        // Halfway applies to time only; the cut is a fixed 0.5. Between phases 0.2 and 0.6 the new
        // point lands at 0.4 with 50% cut, whatever its neighbours' cuts are.
        insertPoint(0.5 * ((double)a.phase + (double)b.phase), 0.5);
    };
    deleteButton.setTitle("Delete envelope point");
    deleteButton.setTooltip("Delete the selected interior point.");
    deleteButton.onClick = [this] { deleteSelected(); };

    // Ids start at 1, so an id is the segment value plus one. Both refresh and chooseSegment
    // convert on that basis, which ties the order of these items to the segment values.
    segmentBox.addItemList({"Next: Step", "Next: Linear", "Next: Smooth"}, 1);
    segmentBox.setTitle("Point outgoing segment");
    segmentBox.setTooltip("Shape of the segment AFTER the selected point. To change an incoming bend, select "
                          "the preceding point.");
    segmentBox.onChange = [this] { chooseSegment(); };

    // Ids 1 to 4 stand for snaps of 0, 8, 16 and 32. The same mapping is spelled out in gridSteps,
    // refresh and chooseGrid, so a new entry has to be added in all of them.
    gridBox.addItemList({"Grid: Free", "Grid: 1/8 cycle", "Grid: 1/16 cycle", "Grid: 1/32 cycle"}, 1);
    gridBox.setTitle("Multi-point time grid");
    gridBox.setTooltip("Fractions of this envelope cycle, not absolute note values. Shift bypasses the grid "
                       "while dragging.");
    gridBox.onChange = [this] { chooseGrid(); };

    for (auto* c :
         std::initializer_list<juce::Component*>{&insertButton, &deleteButton, &segmentBox, &gridBox})
    {
        c->setWantsKeyboardFocus(true);
        addAndMakeVisible(c);
    }
    refresh();
}

// The owner has finished every edit before it goes; only a host gesture can still be open here, and it
// closes with its EditGesture, without the history, which may already be gone.
MultipointEditor::~MultipointEditor() = default;

//==============================================================================
// Geometry

juce::Rectangle<float> MultipointEditor::getGraphArea() const
{
    // The 42 is the left margin of 38 plus 4 on the right; the 52 is 33 above plus 19 below for
    // the hint line. An 800 by 252 component gets a 758 by 200 graph, and a tiny one gets an empty
    // graph rather than a negative size.
    return {38.0f, 33.0f, (float)juce::jmax(0, getWidth() - 42), (float)juce::jmax(0, getHeight() - 52)};
}

// Phase and cut are fractions from 0 to 1 here, so full cut lies on the graph's bottom edge.
juce::Point<float> MultipointEditor::positionOf(const PatternPoint& point) const
{
    const auto graph = getGraphArea();
    return {graph.getX() + point.phase * graph.getWidth(), graph.getY() + point.cut * graph.getHeight()};
}

// Of points at equal distance the first one wins. The returned index is valid only if the pattern
// has at least one point; the distance lets the caller decide whether it is close enough.
std::pair<int, float> MultipointEditor::nearestPoint(const MultipointPattern& current,
                                                     juce::Point<float> position) const
{
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (int k = 0; k < current.count; ++k)
    {
        const auto d = positionOf(current.points[(size_t)k]).getDistanceFrom(position);
        if (d < bestDistance)
        {
            best = k;
            bestDistance = d;
        }
    }
    return {best, bestDistance};
}

// The radius is 10 local units, or more when the editor is drawn small, so that it stays at about
// 7 units on screen: at a scale of 0.5 it becomes 14.
float MultipointEditor::grabRadius() const
{
    const auto scale = juce::Component::getApproximateScaleFactorForComponent(this);
    return scale > 0.0f ? juce::jmax(10.0f, 7.0f / scale) : 10.0f;
}

// Steps per cycle, where 0 means that dragging is free of the grid.
int MultipointEditor::gridSteps() const
{
    switch (gridBox.getSelectedId())
    {
    case 2:
        return 8;
    case 3:
        return 16;
    case 4:
        return 32;
    default:
        return 0;
    }
}

// Moving a point bends the segments on both sides, so the area spans from the previous point to
// the next one at full graph height. Clamping lets the end points, or an index past the end, use
// the nearest existing point. The 9 extra units cover the selection ring and the line width.
juce::Rectangle<int> MultipointEditor::pointArea(const MultipointPattern& current, int index) const
{
    const auto graph = getGraphArea();
    const int last = current.count - 1;
    const auto& from = current.points[(size_t)juce::jlimit(0, last, index - 1)];
    const auto& to = current.points[(size_t)juce::jlimit(0, last, index + 1)];
    const float left = graph.getX() + from.phase * graph.getWidth();
    const float right = graph.getX() + to.phase * graph.getWidth();
    return juce::Rectangle<float>(left, graph.getY(), right - left, graph.getHeight())
        .expanded(9.0f)
        .getSmallestIntegerContainer();
}

//==============================================================================
// Refresh and painting

void MultipointEditor::refresh()
{
    const auto current = pattern.read();
    // Parameters that differ from the drag's last snapshot were changed by something else, so the
    // drag must not go on over them. Ending it here means the rest of that mouse press moves
    // nothing.
    if (dragging && (!samePattern(current, dragSnapshot, false) || gesture.restoredSince()))
    {
        stale = true;
        endDrag();
    }

    const int previous = selected;
    // The count may have shrunk since the last refresh: with 4 points left, a selection of 5
    // becomes 3.
    selected = juce::jlimit(0, current.count - 1, selected);
    const auto& point = current.points[(size_t)selected];
    {
        // While this is set, chooseSegment and chooseGrid return at once, so showing a value
        // cannot write it back.
        const juce::ScopedValueSetter<bool> setting(updating, true);
        segmentBox.setSelectedId(point.segment + 1, juce::dontSendNotification);
        const int snap = processor.getEditorSettings().patternSnap;
        // A snap other than 8, 16 or 32 is shown as Free.
        gridBox.setSelectedId(snap == 8    ? 2
                              : snap == 16 ? 3
                              : snap == 32 ? 4
                                           : 1,
                              juce::dontSendNotification);
    }
    setDescription("Point " + juce::String(selected + 1) + ", time " + juce::String(point.phase * 100.0f, 1) +
                   " percent, cut " + juce::String(point.cut * 100.0f, 1) +
                   " percent of Depth. Brackets select points; arrows adjust time and cut.");
    // The last point has no outgoing segment and no next point to insert before, and neither end
    // point may be deleted.
    const bool last = selected == current.count - 1;
    segmentBox.setEnabled(!last);
    insertButton.setEnabled(current.count < maxPatternPoints && !last);
    deleteButton.setEnabled(selected > 0 && !last);

    if (selected != lastReported)
    {
        // Stored before the callback runs, so a callback that leads back into refresh does not
        // report the same selection twice.
        lastReported = selected;
        if (onSelectionChanged)
            onSelectionChanged();
    }

    // Repaint what changed: moved points with their segments, the old and new selection, the readout.
    if (!shownValid)
        repaint();
    else
    {
        repaintChangedArea(shown, current);
        if (previous != selected)
        {
            repaint(pointArea(shown, previous));
            repaint(pointArea(current, selected));
        }
    }
    // Depth is not one of the point values compared above, so its label at the bottom left needs a
    // check and a repaint of its own.
    if (pattern.depthParameter().real() != shownDepth)
    {
        shownDepth = pattern.depthParameter().real();
        repaint(0, getHeight() - 30, 38, 30);
    }
    shown = current;
    shownValid = true;
    // Passing false asks about this component alone; focus on one of the child controls sends no
    // event.
    if (hasKeyboardFocus(false))
        if (auto* handler = getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
}

void MultipointEditor::repaintChangedArea(const MultipointPattern& before, const MultipointPattern& after)
{
    repaint(270, 0, 210, 24); // the readout
    // With a different count the indices no longer pair up, so comparing point by point would mean
    // nothing and the whole graph is repainted.
    if (before.count != after.count || before.enabled != after.enabled)
    {
        repaint(getGraphArea().expanded(9.0f).getSmallestIntegerContainer());
        return;
    }
    for (int k = 0; k < after.count; ++k)
    {
        const auto& a = before.points[(size_t)k];
        const auto& b = after.points[(size_t)k];
        if (a.phase != b.phase || a.cut != b.cut || a.segment != b.segment)
        {
            // Both areas are needed, because the neighbours that bound them may have moved too.
            repaint(pointArea(before, k));
            repaint(pointArea(after, k));
        }
    }
}

void MultipointEditor::rebuildPath(const MultipointPattern& current)
{
    const auto graph = getGraphArea();
    // The evaluator gets a copy that is switched on, so the drawn curve does not depend on whether
    // the pattern is enabled.
    auto enabled = current;
    enabled.enabled = true;
    PatternEvaluator evaluator(enabled);

    envelopePath.clear();
    auto at = [&graph](double phase, double cut)
    {
        return juce::Point<float>(graph.getX() + (float)phase * graph.getWidth(),
                                  graph.getY() + (float)cut * graph.getHeight());
    };
    const auto& first = current.points[0];
    envelopePath.startNewSubPath(at(first.phase, first.cut));
    for (int k = 0; k + 1 < current.count; ++k)
    {
        const auto& a = current.points[(size_t)k];
        const auto& b = current.points[(size_t)k + 1];
        // A step is drawn exactly, since sampling would turn its jump into a slope. From cut 0.2
        // at phase 0.25 to cut 0.8 at phase 0.5, the line runs level to phase 0.5 and then
        // straight down to 0.8.
        if (a.segment == segmentStep)
        {
            envelopePath.lineTo(at(b.phase, a.cut));
            envelopePath.lineTo(at(b.phase, b.cut));
            continue;
        }
        // Sampling starts at 1 because the segment's first point is already on the path; the last
        // step lands on the next point's phase.
        for (int s = 1; s <= pathStepsPerSegment; ++s)
        {
            const double phase =
                (double)a.phase + ((double)b.phase - (double)a.phase) * s / pathStepsPerSegment;
            envelopePath.lineTo(at(phase, evaluator.cutAt(phase)));
        }
    }
    pathGraph = graph;
}

void MultipointEditor::paint(juce::Graphics& g)
{
    const auto current = pattern.read();
    const auto graph = getGraphArea();
    if (pathGraph != graph || !samePattern(current, shown, true) || envelopePath.isEmpty())
    {
        rebuildPath(current);
        shown = current;
        shownValid = true;
    }

    fillAndStrokeRoundedRect(g, getLocalBounds().toFloat(), Palette::inkBlack.withAlpha(0.32f),
                             Palette::lineGrey.withAlpha(0.55f), 5.0f);
    drawThemeText(g, "MULTI-POINT ENVELOPE", {4.0f, 0.0f, 265.0f, 24.0f}, 14.5f, Palette::ivory,
                  juce::Justification::centredLeft, true);
    // Clamped here as well, because the count just read may be smaller than the one the last
    // refresh saw.
    const auto& sel = current.points[(size_t)juce::jlimit(0, current.count - 1, selected)];
    drawThemeText(g,
                  "P" + juce::String(selected + 1) + "  " + juce::String(sel.phase * 100.0f, 1) + "% / " +
                      juce::String(sel.cut * 100.0f, 1) + "% cut",
                  {270.0f, 0.0f, 210.0f, 24.0f}, 11.0f, Palette::amberLight,
                  juce::Justification::centredLeft);

    g.setColour(Palette::inkBlack);
    g.fillRect(graph);
    // These lines mark sixteenths of the cycle, with quarters drawn stronger, and do not follow
    // the grid chosen for dragging.
    for (int i = 0; i <= 16; ++i)
    {
        const float x = graph.getX() + graph.getWidth() * (float)i / 16.0f;
        g.setColour(Palette::lineGrey.withAlpha(i % 4 == 0 ? 0.55f : 0.28f));
        g.drawVerticalLine(juce::roundToInt(x), graph.getY(), graph.getBottom());
    }

    g.setColour(Palette::amber);
    g.strokePath(envelopePath, juce::PathStrokeType(1.6f, juce::PathStrokeType::curved));

    for (int k = 0; k < current.count; ++k)
    {
        const auto centre = positionOf(current.points[(size_t)k]);
        const bool isSelected = k == selected;
        // Hover is not updated during a drag, so the dragged point is lit by this second
        // condition.
        const bool isHovered = k == hovered || (dragging && isSelected);
        if (isSelected)
        {
            g.setColour(Palette::amberLight.withAlpha(isHovered ? 1.0f : 0.8f));
            g.drawEllipse(juce::Rectangle<float>(12.0f, 12.0f).withCentre(centre), 1.3f);
        }
        else if (isHovered)
        {
            g.setColour(Palette::ivory.withAlpha(0.35f));
            g.fillEllipse(juce::Rectangle<float>(12.0f, 12.0f).withCentre(centre));
        }
        g.setColour(isSelected ? Palette::amberLight : Palette::ivory);
        g.fillEllipse(juce::Rectangle<float>(7.0f, 7.0f).withCentre(centre));
    }

    paintLabels(g, graph);
    if (hasKeyboardFocus(false))
    {
        g.setColour(Palette::ivory);
        g.drawRect(graph.expanded(1.0f), 1.0f);
    }
}

void MultipointEditor::paintLabels(juce::Graphics& g, const juce::Rectangle<float>& graph) const
{
    // The first point sits on the graph's left edge: the scale ends clear of its selection ring.
    const float labelWidth = juce::jmax(0.0f, graph.getX() - 9.0f);
    // No cut, at the top, reads 0 dB and full cut, at the bottom, reads the Depth: a Depth of 24
    // gives -24.0. Each box is 12 high and centred on its edge of the graph.
    drawThemeText(g, "0 dB", {0.0f, graph.getY() - 6.0f, labelWidth, 12.0f}, 10.0f, Palette::stone,
                  juce::Justification::centredRight);
    drawThemeText(g, "-" + juce::String(pattern.depthParameter().real(), 1),
                  {0.0f, graph.getBottom() - 6.0f, labelWidth, 12.0f}, 10.0f, Palette::stone,
                  juce::Justification::centredRight);
    drawThemeText(g, "Drag points  |  Double-click: add  |  Delete: remove  |  Arrows: time / cut",
                  {graph.getX(), graph.getBottom() + 2.0f, graph.getWidth(),
                   (float)getHeight() - graph.getBottom() - 2.0f},
                  10.0f, Palette::stone, juce::Justification::centred);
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
    // Makes a refresh that comes before the next paint repaint everything instead of comparing
    // areas.
    shownValid = false;
    repaint();
}

//==============================================================================
// Drag

void MultipointEditor::endDrag()
{
    // Many handlers call this without knowing whether a drag is open, so it must do nothing when
    // there is none.
    if (!dragging)
        return;
    // Cleared before the commit, so a refresh set off by the commit cannot end the same drag
    // again.
    dragging = false;
    gesture.commit();
    repaint(pointArea(shown, selected));
}

void MultipointEditor::mouseDown(const juce::MouseEvent& e)
{
    // The margin of 7 is there because the end points sit on the graph's edges, where half of each
    // handle lies outside.
    if (!e.mods.isLeftButtonDown() || !getGraphArea().expanded(7.0f).contains(e.position))
        return;
    endDrag();
    stale = false;
    grabKeyboardFocus();

    const auto current = pattern.read();
    const auto [index, distance] = nearestPoint(current, e.position);
    // The nearest point is selected even when the press is too far away to grab it, so a click on
    // empty graph changes the selection without moving anything.
    selected = index;
    refresh();
    if (distance > grabRadius())
        return;

    // Must be set before dragging turns true, since refresh and dragTo compare the parameters with
    // it and would otherwise drop the drag at once.
    dragSnapshot = current;
    gesture.begin({pattern.point(selected, PointField::phase).parameter,
                   pattern.point(selected, PointField::cut).parameter});
    dragging = true;
    setMouseCursor(grabCursor());
    // The press itself already counts as a move: the point goes to the pointer, and to the grid if
    // one is set, without waiting for the mouse to travel.
    dragTo(e.position, e.mods.isShiftDown());
}

void MultipointEditor::mouseDrag(const juce::MouseEvent& e)
{
    if (dragging && !stale)
        dragTo(e.position, e.mods.isShiftDown());
}

void MultipointEditor::dragTo(juce::Point<float> position, bool bypassGrid)
{
    const auto before = pattern.read();
    // The same test as in refresh, made before writing so that a late mouse event cannot overwrite
    // a change from elsewhere. What the drag wrote earlier is still committed.
    if (!samePattern(before, dragSnapshot, false) || gesture.restoredSince())
    {
        stale = true;
        endDrag();
        return;
    }

    const auto graph = getGraphArea();
    // Written as negations so that NaN is turned away along with zero; both sizes are divisors
    // below.
    if (!(graph.getWidth() > 0.0f) || !(graph.getHeight() > 0.0f))
        return;
    double phase = juce::jlimit(0.0, 1.0, ((double)position.x - graph.getX()) / graph.getWidth());
    // With 16 steps a phase of 0.30 gives 4.8, rounds to 5 and becomes 0.3125. The neighbour
    // limits come afterwards, so a point pressed against a neighbour may rest off the grid.
    if (const int g = gridSteps(); g > 0 && !bypassGrid)
        phase = std::round(g * phase) / g;

    const int last = before.count - 1;
    // The end points are pinned to 0 and 1 so that the envelope spans the whole cycle; only their
    // cut can be dragged.
    if (selected == 0)
        phase = 0.0;
    else if (selected == last)
        phase = 1.0;
    else
    {
        const double lo = (double)before.points[(size_t)selected - 1].phase + pointSpacing;
        const double hi = (double)before.points[(size_t)selected + 1].phase - pointSpacing;
        // Between neighbours at 0.2 and 0.5 the phase may run from 0.2011 to 0.4989. Neighbours
        // closer than two spacings leave no valid range, which jlimit does not accept, so the
        // point then keeps its phase.
        phase = lo <= hi ? juce::jlimit(lo, hi, phase) : (double)before.points[(size_t)selected].phase;
    }
    // Cut is worked out in percent, as the parameters take it, while the pattern holds fractions;
    // phase is scaled by 100 when written.
    const double cut =
        juce::jlimit(0.0, 100.0, ((double)position.y - graph.getY()) * 100.0 / graph.getHeight());

    gesture.write(pattern.point(selected, PointField::phase), (float)(phase * 100.0), true);
    gesture.write(pattern.point(selected, PointField::cut), (float)cut, true);
    // Read back before refresh, so that the drag's own move, as the parameters now hold it, is not
    // mistaken for a change from elsewhere.
    dragSnapshot = pattern.read();
    refresh();
}

void MultipointEditor::mouseUp(const juce::MouseEvent& e)
{
    endDrag();
    stale = false;
    refresh();
    // Brings hover and cursor up to date for the release position, which works only because
    // dragging is already false.
    mouseMove(e);
}

void MultipointEditor::mouseDoubleClick(const juce::MouseEvent& e)
{
    endDrag();
    const auto graph = getGraphArea();
    if (e.mods.isRightButtonDown() || e.mods.isMiddleButtonDown())
        return;
    // Stricter than a press: the margin around the graph can grab a point but never inserts one.
    if (graph.contains(e.position) && graph.getWidth() > 0.0f && graph.getHeight() > 0.0f)
        insertPoint(((double)e.position.x - graph.getX()) / graph.getWidth(),
                    ((double)e.position.y - graph.getY()) / graph.getHeight());
}

void MultipointEditor::mouseMove(const juce::MouseEvent& e)
{
    if (dragging)
        return;
    const auto current = pattern.read();
    const auto [index, distance] = nearestPoint(current, e.position);
    // The same margin and radius as in mouseDown, so the grab cursor appears just where a press
    // would take a point.
    const bool over = getGraphArea().expanded(7.0f).contains(e.position) && distance <= grabRadius();
    setHovered(over ? index : -1);
    setMouseCursor(over ? grabCursor() : juce::MouseCursor::NormalCursor);
}

void MultipointEditor::mouseExit(const juce::MouseEvent&)
{
    if (!dragging)
    {
        setHovered(-1);
        setMouseCursor(juce::MouseCursor::NormalCursor);
    }
}

void MultipointEditor::setHovered(int index)
{
    if (index == hovered)
        return;
    // The hovered index may be older than the pattern shown, hence the range check. The 16 unit
    // square holds the 12 unit hover circle with some room for rounding.
    if (hovered >= 0 && hovered < shown.count)
        repaint(positionOf(shown.points[(size_t)hovered]).toInt().x - 8,
                positionOf(shown.points[(size_t)hovered]).toInt().y - 8, 16, 16);
    hovered = index;
    if (hovered >= 0 && hovered < shown.count)
        repaint(positionOf(shown.points[(size_t)hovered]).toInt().x - 8,
                positionOf(shown.points[(size_t)hovered]).toInt().y - 8, 16, 16);
}

//==============================================================================
// Actions

void MultipointEditor::insertPoint(double a, double b)
{
    auto current = pattern.read();
    // Phase and cut arrive as fractions. A full pattern, a value that is not finite and a phase
    // within one spacing of either cycle end are refused without any message.
    if (current.count >= maxPatternPoints || !std::isfinite(a) || !std::isfinite(b) || a <= pointSpacing ||
        a >= 1.0 - pointSpacing)
        return;
    // Finds the slot that keeps phases in rising order. With points at 0, 0.3, 0.7 and 1, a phase
    // of 0.5 gives slot 2. If the new point would be too close to either neighbour it is refused,
    // not shifted.
    int j = 1;
    while (j < current.count && a > (double)current.points[(size_t)j].phase)
        ++j;
    if (a - (double)current.points[(size_t)j - 1].phase < pointSpacing)
        return;
    if (j < current.count && (double)current.points[(size_t)j].phase - a < pointSpacing)
        return;

    // Runs from the end downward so that each point is copied before its slot is overwritten. The
    // capacity check above guarantees the one extra slot.
    for (int k = current.count; k > j; --k)
        current.points[(size_t)k] = current.points[(size_t)k - 1];
    // The new point starts a Linear segment, while the point before it keeps its own shape, which
    // now ends at the new point.
    current.points[(size_t)j] = {(float)a, (float)juce::jlimit(0.0, 1.0, b), segmentLinear};
    ++current.count;

    selected = j;
    endDrag();
    // Later points have changed index, so the whole pattern is written, grouped as one step.
    gesture.asOneStep([&] { pattern.write(current, gesture); });
    refresh();
}

void MultipointEditor::deleteSelected()
{
    auto current = pattern.read();
    if (selected <= 0 || selected >= current.count - 1)
        return;
    // Closes the gap by moving every later slot down, unused ones included, and stops where the
    // next slot would lie past the array.
    for (int k = selected; k + 1 < maxPatternPoints; ++k)
        current.points[(size_t)k] = current.points[(size_t)k + 1];
    --current.count;
    // Stays on an interior point where one remains: deleting index 3 of 5 points selects 2. When
    // only the end points are left, the first is selected.
    selected = juce::jmin(selected, current.count - 2);
    endDrag();
    gesture.asOneStep([&] { pattern.write(current, gesture); });
    refresh();
}

void MultipointEditor::nudgeSelected(PointField field, double delta)
{
    const auto current = pattern.read();
    const int index = juce::jlimit(0, current.count - 1, selected);
    const auto& point = current.points[(size_t)index];
    double value = 0.0;
    if (field == PointField::cut)
        value = juce::jlimit(0.0, 1.0, (double)point.cut + delta);
    else if (index == 0 || index == current.count - 1)
        value = point.phase; // the end points stay at 0 and 1
    else
    {
        // The same neighbour limits as in dragTo, but the grid plays no part in a nudge.
        const double lo = (double)current.points[(size_t)index - 1].phase + pointSpacing;
        const double hi = (double)current.points[(size_t)index + 1].phase - pointSpacing;
        value = lo <= hi ? juce::jlimit(lo, hi, (double)point.phase + delta) : (double)point.phase;
    }
    // The delta is a fraction and the parameter takes percent: a cut of 0.25 nudged by 0.01 is
    // written as 26.
    gesture.asOneStep([&] { gesture.write(pattern.point(index, field), (float)(value * 100.0), false); });
}

void MultipointEditor::selectPoint(int index)
{
    // Only the index changes here; the caller has to run refresh to update the controls and report
    // the selection.
    selected = index;
}

void MultipointEditor::chooseSegment()
{
    if (updating)
        return;
    endDrag();
    const int id = segmentBox.getSelectedId();
    // An id below 1 means no entry is selected, and subtracting one would give a negative segment
    // value.
    if (id < 1)
        return;
    gesture.asOneStep(
        [&] { gesture.write(pattern.point(selected, PointField::segment), (float)(id - 1), false); });
    refresh();
}

void MultipointEditor::chooseGrid()
{
    if (updating)
        return;
    const int id = gridBox.getSelectedId();
    // The settings are read, changed in one field and set again, so the others survive. This is an
    // editor setting, outside the gesture, and it moves no existing point.
    auto settings = processor.getEditorSettings();
    settings.patternSnap = id == 2 ? 8 : id == 3 ? 16 : id == 4 ? 32 : 0;
    processor.setEditorSettings(settings);
}

bool MultipointEditor::keyPressed(const juce::KeyPress& key)
{
    // Shortcuts with Ctrl, Cmd or Alt belong to the editor (undo, redo).
    if (key.getModifiers().isCommandDown() || key.getModifiers().isCtrlDown() ||
        key.getModifiers().isAltDown())
        return false;
    const auto code = key.getKeyCode();
    const bool shift = key.getModifiers().isShiftDown();
    // A nudge is one percent of the cycle or of full cut, or a tenth of a percent with Shift.
    const double step = shift ? 0.001 : 0.01;
    const int count = pattern.read().count;

    // Selection wraps at both ends. Adding the count first keeps the remainder from going
    // negative: from point 0 of 5 this gives 4.
    if (isKey(key, '['))
        selectPoint((selected + count - 1) % count);
    else if (isKey(key, ']'))
        selectPoint((selected + 1) % count);
    else if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        endDrag();
        deleteSelected();
    }
    else if (code == juce::KeyPress::escapeKey)
        endDrag();
    else if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
    {
        endDrag();
        nudgeSelected(PointField::phase, code == juce::KeyPress::rightKey ? step : -step);
    }
    else if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        endDrag();
        // Cut grows downward on the graph, so the Down key raises it.
        nudgeSelected(PointField::cut, code == juce::KeyPress::downKey ? step : -step);
    }
    else
        return false;

    // The bracket keys can arrive here with a drag still open. It has to end, or the next mouse
    // movement would move the newly selected point in a gesture begun for another.
    endDrag();
    refresh();
    return true;
}

void MultipointEditor::focusGained(FocusChangeType)
{
    // The focus frame is drawn 1 unit outside the graph, so the area repainted reaches slightly
    // further.
    repaint(getGraphArea().expanded(2.0f).getSmallestIntegerContainer());
}

void MultipointEditor::focusLost(FocusChangeType)
{
    endDrag();
    repaint(getGraphArea().expanded(2.0f).getSmallestIntegerContainer());
}

void MultipointEditor::visibilityChanged()
{
    // A hidden editor may not receive the mouse release, so an open drag is committed here.
    if (!isVisible() && dragging)
    {
        stale = true;
        endDrag();
    }
}

} // namespace quill
