/*
 * Edits the duck curve, its timings and the cycle offset from the owner's mouse and wheel input,
 * writing through EditGesture and reading the parameters afresh for each question about the curve.
 * One drag runs at a time: mouseDown opens a curve or offset drag only while isAnyDragActive is
 * false, mouseDrag feeds it, and endCurveDrag or endOffsetDrag commits it. The wheel functions
 * share one step counter across the node and both handles, so a scroll can stay with its target.
 * tick has to be called regularly to end readouts and animate hovering, and view hands the state
 * to the painting code.
 */
#include "editor/sync/SyncCurveEditing.h"
#include "editor/controls/GrabCursor.h"

#include "editor/controls/EntryGrammar.h"
#include "editor/editing/SnapGrid.h"
#include "editor/face/DisplayGeometry.h"
#include "editor/face/PainterLayout.h"
#include "editor/look/ThemeHelpers.h"

namespace quill
{
namespace hp = historyPosition;

namespace
{
// Brings a phase into 0 up to 1, from below as well: wrap(-0.25) is 0.75, and wrap(1.0) is 0.
double wrap(double p) noexcept
{
    return p - std::floor(p);
}

// The press travel before a curve drag starts to count, in canvas pixels.
constexpr float dragThreshold = 3.0f;
// How far a sideways drag must shift the timings before they move, in percent of the cycle.
constexpr double timingEngage = 0.45;
constexpr float depthEngage = 0.05f;
// The last stretch of a timing readout, over which view lowers its emphasis to 0.
constexpr double readoutFadeMs = 180.0;
} // namespace

bool stepHoverAmount(juce::Component& handle, float& amount, bool dragging, double elapsedMs)
{
    const float target = handle.isMouseOverOrDragging() || dragging ? 1.0f : 0.0f;
    const float next = approachValue(amount, target, (float)elapsedMs, 45.0f);
    // Once the amount stops changing, a resting handle causes no more repaints.
    if (next == amount)
        return false;
    amount = next;
    handle.repaint();
    return true;
}

const juce::Rectangle<float> SyncCurveEditing::area = display::plot.toFloat();

SyncCurveEditing::SyncCurveEditing(juce::Component& o, EditRecorder& r, HistoryParameters& p)
    : owner(o), recorder(r), parameters(p)
{
}

SyncCurveEditing::~SyncCurveEditing() = default;

//==============================================================================
// The curve and its geometry

bool SyncCurveEditing::isCustom() const
{
    return parameters.value(hp::customShape) >= 0.5f;
}

bool SyncCurveEditing::isInverted() const
{
    return parameters.value(hp::syncInvert) >= 0.5f;
}

float SyncCurveEditing::depth() const
{
    return parameters.realValue(hp::depth);
}

float SyncCurveEditing::offset() const
{
    return parameters.realValue(hp::syncOffset);
}

// Built anew on each call, so a function that needs hold, return and cuts to agree takes one local
// copy.
DuckCurve SyncCurveEditing::curve() const
{
    return baseCurve(parameters.raw());
}

juce::Point<float> SyncCurveEditing::curvePoint(double curvePhase) const
{
    const auto c = curve();
    // The offset shifts only where the curve is drawn: phase 0.9 with an offset of 25 % is drawn
    // at 0.15 of the width, but its cut is still read at 0.9.
    const float x = area.getX() + (float)wrap(curvePhase + offset() / 100.0) * area.getWidth();
    return {x, display::cutToY(cutAt(c, curvePhase) * depth())};
}

juce::Range<double> SyncCurveEditing::handleRange(bool isReturn) const
{
    const auto c = curve();
    return timingLimits(isReturn, c.hold, c.returnPhase);
}

double SyncCurveEditing::snapTiming(double t, double lo, double hi, bool bypass) const
{
    return snapgrid::snapTiming(t, lo, hi, snap, bypass);
}

float SyncCurveEditing::reach() const
{
    // 7 canvas pixels, but never less than 7 screen pixels when the editor is shown small.
    const float scale = juce::Component::getApproximateScaleFactorForComponent(&owner);
    // At a scale of 0.5 this gives 14 canvas pixels, which are 7 on the screen. A scale of 0 takes
    // the plain 7 instead of dividing by it.
    return scale > 0.0f && scale < 1.0f ? 7.0f / scale : 7.0f;
}

// Finds the nearest spot on the drawn curve by joining samples half a pixel apart and measuring
// the distance to each short line, so steep parts can be grabbed from the side too. Returns the
// curve's own phase, with the offset taken out, or -1 when the curve is out of reach.
double SyncCurveEditing::curvePhaseAt(juce::Point<float> p) const
{
    const float r = reach();
    if (!area.expanded(r).contains(p))
        return -1.0;
    const auto c = curve();
    const float d = depth();
    const double off = offset() / 100.0;
    auto at = [&](float x)
    {
        const double grid = (x - area.getX()) / area.getWidth();
        return juce::Point<float>(x, display::cutToY(cutAt(c, wrap(grid - off)) * d));
    };
    // A column more than r away sideways cannot hold a point within r, so the search stays inside
    // that band and inside the plot.
    const float from = juce::jmax(area.getX(), p.x - r), to = juce::jmin(area.getRight(), p.x + r);
    float best = std::numeric_limits<float>::max();
    float bestX = from;
    auto previous = at(from);
    // The extra quarter pixel lets a last, shorter piece still be measured; jmin cuts it back to
    // the end of the band.
    for (float x = from + 0.5f; x <= to + 0.25f; x += 0.5f)
    {
        const auto next = at(juce::jmin(x, to));
        juce::Point<float> nearest;
        const float dist = juce::Line<float>(previous, next).getDistanceFromPoint(p, nearest);
        if (dist < best)
        {
            best = dist;
            bestX = nearest.x;
        }
        previous = next;
    }
    // At the outermost reach beside the plot the band shrinks to one column and the loop measures
    // nothing, so the single sample decides.
    if (from >= to)
        best = previous.getDistanceFrom(p);
    // Negated so that a distance that is not a number also counts as out of reach.
    if (!(best <= r))
        return -1.0;
    const double grid = juce::jlimit(0.0, 1.0, (double)((bestX - area.getX()) / area.getWidth()));
    // Without an offset the right edge stays phase 1. Wrapped to 0 it would count as the start of
    // the curve, and mouseDown would anchor the drag to Hold instead of Return.
    return off != 0.0 ? wrap(grid - off) : grid;
}

bool SyncCurveEditing::isOverOffsetHandle(juce::Point<float> p) const
{
    const float x = area.getX() + (float)wrap(offset() / 100.0) * area.getWidth();
    const float pad = reach() - 7.0f; // the flag grows with the other targets at small sizes
    return display::offsetFlag(x).expanded(pad).contains(p);
}

// Works from the stored Custom parameters rather than curve(), so the handles and the node have a
// place while another shape is in use. They keep the points given here, so this has to run again
// after a change of timing, node, depth, offset or inversion.
void SyncCurveEditing::placeControls()
{
    const auto h = parameters.realValue(hp::syncHold), r = parameters.realValue(hp::syncReturn);
    const auto c = makeCustomCurve(h, r, true, parameters.realValue(hp::syncNodePosition),
                                   parameters.realValue(hp::syncNodeDepth), isInverted());
    const float d = depth();
    const double off = offset() / 100.0;
    auto point = [&](double phase)
    {
        return juce::Point<float>(area.getX() + (float)wrap(phase + off) * area.getWidth(),
                                  display::cutToY(cutAt(c, phase) * d));
    };
    holdHandle.place(point(c.hold), (float)(c.hold * 100.0), area, c.invert);
    returnHandle.place(point(c.returnPhase), (float)(c.returnPhase * 100.0), area, c.invert);
    node.place(point(c.nodePhase));
}

//==============================================================================
// Ending drags

bool SyncCurveEditing::isAnyDragActive() const noexcept
{
    // The gate that keeps gestures apart: new presses, hover updates, the wheel and resetOffset
    // all ask here first.
    return curveDrag.active || offsetDrag.active || holdHandle.isDragging() || returnHandle.isDragging() ||
           node.isDragging();
}

void SyncCurveEditing::finishDrags()
{
    // Each of these does nothing when its own drag is not open, so they need no test here.
    endCurveDrag();
    endOffsetDrag();
    finishHandleDrags();
}

void SyncCurveEditing::finishHandleDrags()
{
    holdHandle.finishDrag();
    returnHandle.finishDrag();
    node.finishDrag();
}

void SyncCurveEditing::endCurveDrag()
{
    // A press that never passed the threshold also gets beyond this test; its gesture then has
    // nothing held or set.
    if (!curveDrag.active)
        return;
    curveDrag.active = false;
    curveDrag.timingEngaged = curveDrag.depthEngaged = false;
    curveGesture.commit();
    owner.setMouseCursor(juce::MouseCursor::NormalCursor);
    owner.repaint(display::displayArea);
}

void SyncCurveEditing::endOffsetDrag()
{
    if (!offsetDrag.active)
        return;
    offsetDrag.active = false;
    offsetGesture.commit();
}

//==============================================================================
// The owner's mouse

void SyncCurveEditing::setHover(bool overOffset, bool overCurve, double phase)
{
    auto offsetRegion = [this]
    {
        // Hovering does not change the offset, so one region covers the flag both before and
        // after.
        const int x = juce::roundToInt(area.getX() + (float)wrap(offset() / 100.0) * area.getWidth());
        return display::offsetFlagBox((float)x).toNearestInt();
    };
    if (overOffset != offsetHovered)
    {
        offsetHovered = overOffset;
        owner.repaint(offsetRegion());
        owner.repaint(display::offsetCaptionRow);
    }
    if (overCurve != curveHovered || phase != hoveredPhase)
    {
        // The guide columns at the old and the new phase, and the row that reads them.
        auto column = [](double p)
        {
            return juce::Rectangle<int>(juce::roundToInt(display::phaseToX(p)) - 8, display::plot.getY() - 4,
                                        16, display::plot.getHeight() + 8);
        };
        // When the curve's highlight switches, the whole plot changes. When only the guide moves,
        // its old and new columns are enough.
        if (overCurve != curveHovered)
            owner.repaint(display::plot.expanded(4));
        else
        {
            // A negative phase means no guide, so there is no column to repaint.
            if (hoveredPhase >= 0.0)
                owner.repaint(column(hoveredPhase));
            if (phase >= 0.0)
                owner.repaint(column(phase));
        }
        // Stored last, because the repaints above still need the old phase.
        curveHovered = overCurve;
        hoveredPhase = phase;
        repaintInfoRow();
    }
}

void SyncCurveEditing::repaintInfoRow()
{
    owner.repaint(display::infoRow);
}

void SyncCurveEditing::mouseMove(const juce::MouseEvent& e, bool editable)
{
    if (isAnyDragActive())
        return;
    const auto p = e.position;
    const bool overOffset = isOverOffsetHandle(p);
    // The flag wins where it overlaps the curve, in the same order as in mouseDown, so the cursor
    // shows what a press would grab.
    const bool overCurve = !overOffset && editable && curvePhaseAt(p) >= 0.0;
    // This is the place across the plot, with the offset still in it, unlike the phase from
    // curvePhaseAt.
    const double phase = area.contains(p) ? (double)((p.x - area.getX()) / area.getWidth()) : -1.0;
    owner.setMouseCursor(overOffset  ? juce::MouseCursor::LeftRightResizeCursor
                         : overCurve ? grabCursor()
                                     : juce::MouseCursor::NormalCursor);
    setHover(overOffset, overCurve, phase);
}

void SyncCurveEditing::mouseExit(const juce::MouseEvent&)
{
    // A running drag keeps its highlight when the pointer leaves; the guide goes in either case.
    setHover(offsetDrag.active && offsetHovered, curveDrag.active && curveHovered, -1.0);
    if (!curveDrag.active && !offsetDrag.active)
        owner.setMouseCursor(juce::MouseCursor::NormalCursor);
}

// Returns true when the press opened a drag. The offset flag is tried first and can be dragged
// even while the curve is not editable.
bool SyncCurveEditing::mouseDown(const juce::MouseEvent& e, bool editable)
{
    if (!e.mods.isLeftButtonDown() || isAnyDragActive())
        return false;
    const auto p = e.position;
    if (isOverOffsetHandle(p))
    {
        offsetDrag.active = true;
        offsetDrag.previousX = p.x;
        offsetDrag.value = offset();
        offsetGesture.cancel();
        offsetGesture.hold(parameters.parameter(hp::syncOffset));
        return true;
    }
    if (!editable)
        return false;
    const double phase = curvePhaseAt(p);
    if (phase < 0.0)
        return false;

    const auto c = curve();
    // Clears the travel and the engaged flags of the last drag. Nothing is held yet, since this
    // press may turn out to be a mere click.
    curveDrag = {};
    curveGesture.cancel();
    curveDrag.active = true;
    curveDrag.press = curveDrag.previous = p;
    curveDrag.hold = c.hold * 100.0;
    curveDrag.ret = c.returnPhase * 100.0;
    curveDrag.depth = depth();
    // The curve moves by Depth times the cut at the grabbed phase, so dividing by that cut keeps
    // it under the pointer. A cut of 0.5 doubles the speed; the floor of 0.4 limits the gain to
    // 2.5, where a near-zero cut would make Depth leap.
    curveDrag.depthGain = 1.0 / juce::jmax((double)cutAt(c, phase), 0.4);
    // The nearer timing leads the snapping. With hold at 0.2 and return at 0.6, a press before 0.4
    // follows Hold and a later one Return.
    curveDrag.anchor = phase < 0.5 * (c.hold + c.returnPhase) ? curveDrag.hold : curveDrag.ret;
    return true;
}

void SyncCurveEditing::mouseDrag(const juce::MouseEvent& e)
{
    const auto p = e.position;
    const bool shift = e.mods.isShiftDown();
    if (offsetDrag.active)
    {
        const float dx = p.x - offsetDrag.previousX;
        offsetDrag.previousX = p.x;
        if (dx == 0.0f || !std::isfinite(dx))
            return;
        const auto& range = parameters.parameter(hp::syncOffset).getNormalisableRange();
        // The full plot width is worth 100 %, or 15 with Shift: in a plot 400 pixels wide, 40
        // pixels move the offset by 10 or 1.5.
        const double moved = offsetDrag.value + dx * (shift ? 15.0 : 100.0) / area.getWidth();
        // The limited value is carried on, so turning back at the end of the range takes effect at
        // once.
        offsetDrag.value =
            range.snapToLegalValue((float)juce::jlimit((double)range.start, (double)range.end, moved));
        offsetGesture.set(hp::syncOffset, (float)offsetDrag.value, true);
        return;
    }
    if (!curveDrag.active)
        return;

    auto& d = curveDrag;
    // Small jitter during a click must not edit anything, so the drag counts only after 3 pixels.
    if (!d.moved)
    {
        if (p.getDistanceFrom(d.press) < dragThreshold)
            return;
        d.moved = true;
        owner.setMouseCursor(grabCursor());
    }
    // On the first counted move, previous is still the press point, so the travel below the
    // threshold is not lost.
    const float dx = p.x - d.previous.x, dy = p.y - d.previous.y;
    d.previous = p;
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;

    // Sideways: hold and return move together, the nearer one on the grid.
    const double lowest = juce::jmax(1.2 - d.ret, 0.2 - d.hold);
    // The shift is limited so that hold stays within 0.2 to 98.5 and return within 1.2 to 99.5.
    // With 20 and 60 it may run from -19.8 to 39.5. The outer jmax keeps the upper limit from
    // falling below the lower one, which jlimit requires.
    const double highest = juce::jmax(lowest, juce::jmin(99.5 - d.ret, 98.5 - d.hold));
    // The total shift since the press, kept unsnapped so that slow movement can still reach the
    // next grid line.
    d.shift = juce::jlimit(lowest, highest, d.shift + dx * 100.0 / area.getWidth());
    // Until the shift reaches this amount the timings stay untouched and unheld, so a mostly
    // vertical drag changes Depth alone. Once engaged, they keep following even if the shift goes
    // back to 0.
    if (!d.timingEngaged && std::abs(d.shift) >= timingEngage)
    {
        d.timingEngaged = true;
        curveGesture.hold(parameters.parameter(hp::syncHold));
        curveGesture.hold(parameters.parameter(hp::syncReturn));
    }
    if (d.timingEngaged)
    {
        const double lo = d.anchor + lowest;
        // Only the anchor is snapped, and both timings take the same shift, so their distance
        // stays. With 20 and 60, if Hold at 24.6 snaps to 25, the shift is 5 and Return goes to
        // 65.
        const double snapped =
            snapTiming(d.anchor + d.shift, lo, juce::jmax(d.anchor + highest, lo), shift) - d.anchor;
        curveGesture.set(hp::syncHold, (float)(d.hold + snapped), true);
        curveGesture.set(hp::syncReturn, (float)(d.ret + snapped), true);
        // A ready shape becomes the Custom curve with the moved timings, in the same step.
        if (!isCustom())
            curveGesture.set(hp::customShape, 1.0f, false);
    }

    // Up and down: Depth, faster where the grabbed cut is small.
    const float maxDepth = parameters.parameter(hp::depth).getNormalisableRange().end;
    // Moving down a tenth of the plot height adds a tenth of the shown range at a gain of 1, and a
    // fifth at a gain of 2.
    const float next = juce::jlimit(
        0.0f, maxDepth, d.depth + (float)(dy * d.depthGain * display::maxShownCutDb / area.getHeight()));
    if (!d.depthEngaged && std::abs(next - d.depth) >= depthEngage)
    {
        d.depthEngaged = true;
        curveGesture.hold(parameters.parameter(hp::depth));
    }
    if (d.depthEngaged)
        curveGesture.set(hp::depth, next, true);
    d.depth = next;
}

void SyncCurveEditing::mouseUp(const juce::MouseEvent&)
{
    endCurveDrag();
    endOffsetDrag();
}

bool SyncCurveEditing::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown() || !isOverOffsetHandle(e.position))
        return false;
    endOffsetDrag(); // the second press started one; it moved nothing
    resetOffset();
    return true;
}

// Returns false when a drag blocks the reset as well as when setting 0 changes nothing.
bool SyncCurveEditing::resetOffset()
{
    if (isAnyDragActive())
        return false;
    EditGesture reset{recorder};
    const bool changed = reset.set(hp::syncOffset, 0.0f, false);
    reset.commit();
    return changed;
}

//==============================================================================
// Wheel

bool SyncCurveEditing::wheelBlocked() const
{
    // While a timing is being typed the wheel must not change values beneath the entry. The
    // callback may be unset, so it is tested before the call.
    return isAnyDragActive() || (isTimingEntryOpen && isTimingEntryOpen());
}

// A step can move a control away from under the pointer, so that the next wheel event reaches the
// owner instead. This passes it on to the last target as long as the counter accepts it as the
// same scroll, and returns false when there is no such target.
bool SyncCurveEditing::continueWheel(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto* target = wheelSteps.lastTarget();
    if (target == nullptr || !wheelSteps.continues(target, now(), e.getEventRelativeTo(&owner).position))
        return false;
    if (target == &node && node.isVisible())
        wheelOnNode(e, wheel);
    else if (target == &holdHandle || target == &returnHandle)
    {
        // The cast is sound because the pointer has just matched one of the two handles. A handle
        // hidden in the meantime ends the scroll.
        if (!static_cast<const CurveHandle*>(target)->isVisible())
            return false;
        wheelOnHandle(target == &returnHandle, e, wheel);
    }
    else
        return false;
    return true;
}

void SyncCurveEditing::wheelOnHandle(bool isReturn, const juce::MouseEvent& e,
                                     const juce::MouseWheelDetails& wheel)
{
    if (wheelBlocked())
        return;
    auto& handle = getHandle(isReturn);
    const bool shift = e.mods.isShiftDown();
    const double t = now();
    const int steps = wheelSteps.take({&handle, snap, shift, e.mods.isCtrlDown()}, wheel, t,
                                      e.getEventRelativeTo(&owner).position);
    if (steps == 0)
        return;
    // Shift turns the grid off for finer steps, whatever the snap setting.
    const int grid = shift ? 0 : snap;
    const double current = parameters.realValue(isReturn ? hp::syncReturn : hp::syncHold);
    // Without a grid three steps take 40 to 43, or to 40.3 with Shift. With one, the steps go from
    // line to line, starting from the value rounded to a tenth.
    double next = grid == 0 ? current + steps * (shift ? 0.1 : 1.0)
                            : snapgrid::stepAlongGrid(std::round(current * 10.0) / 10.0, steps, grid, 0.051);
    const auto range = handleRange(isReturn);
    next = range.clipValue(next);
    // Scrolling on against the limit ends here, so it leaves no empty undo step and shows no
    // readout.
    if (juce::approximatelyEqual(next, current))
        return;
    handle.applyValue(next);
    showTimingReadout(isReturn, wheelReadoutMs, false);
}

void SyncCurveEditing::wheelOnNode(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (wheelBlocked())
        return;
    const bool shift = e.mods.isShiftDown(), ctrl = e.mods.isCtrlDown();
    const int steps =
        wheelSteps.take({&node, snap, shift, ctrl}, wheel, now(), e.getEventRelativeTo(&owner).position);
    if (steps == 0)
        return;
    const double amount = steps * (shift ? 0.1 : 1.0);
    EditGesture wheelStep{recorder};
    if (ctrl)
    {
        // The sign flips with inversion, so that a scroll direction moves the node the same way on
        // screen.
        const double cut = parameters.realValue(hp::syncNodeDepth) + (isInverted() ? -amount : amount);
        wheelStep.set(hp::syncNodeDepth, (float)juce::jlimit(0.0, 100.0, cut), false);
    }
    else
    {
        const auto c = curve();
        const double h = c.hold * 100.0, ramp = c.returnPhase - c.hold;
        double position = parameters.realValue(hp::syncNodePosition) + amount;
        // The grid is used only if a line lies where the node may go; otherwise the plain step
        // applies, as the node would have no line to move to.
        if (!shift && ramp > 0.0 && snapgrid::hasGridLine(h + 5.0 * ramp, h + 95.0 * ramp, snap))
        {
            // Steps are taken in percent of the cycle, where the grid lies. With hold 20, ramp 0.4
            // and position 50 the timing is 40; a next line at 45 gives position (45 - 20) / 0.4 =
            // 62.5.
            const double timing = h + parameters.realValue(hp::syncNodePosition) * ramp;
            position = (snapgrid::stepAlongGrid(timing, steps, snap, 0.051 * ramp) - h) / ramp;
        }
        wheelStep.set(hp::syncNodePosition, (float)juce::jlimit(5.0, 95.0, position), false);
    }
    wheelStep.commit();
}

//==============================================================================
// Readouts

void SyncCurveEditing::showTimingReadout(bool isReturn, double forMs, bool fromKeyboard)
{
    // Replaces any readout still showing, so only one handle is read out at a time: 1 is Return, 0
    // is Hold, and a negative number is none.
    readout = {isReturn ? 1 : 0, now() + forMs, fromKeyboard};
    repaintInfoRow();
}

void SyncCurveEditing::endKeyboardReadout(bool isReturn)
{
    // Leaves a readout started by the wheel, or one for the other handle, to run out in its own
    // time.
    if (readout.handle == (isReturn ? 1 : 0) && readout.keyboard)
        endTimingReadout();
}

void SyncCurveEditing::endTimingReadout()
{
    if (readout.handle < 0)
        return;
    readout = {};
    repaintInfoRow();
}

SyncCurveEditing::View SyncCurveEditing::view() const
{
    View v;
    v.curveHovered = curveHovered;
    v.offsetHovered = offsetHovered;
    // A press alone is not shown as a drag; the pointer must have passed the threshold.
    v.curveDragging = curveDrag.active && curveDrag.moved;
    v.offsetDragging = offsetDrag.active;
    v.hoveredPhase = hoveredPhase;
    v.timingEngaged = curveDrag.active && curveDrag.timingEngaged;
    v.depthEngaged = curveDrag.active && curveDrag.depthEngaged;
    if (readout.handle >= 0)
    {
        const double left = readout.untilMs - now();
        if (left > 0.0)
        {
            v.readoutHandle = readout.handle;
            // Full emphasis until 180 ms are left, then a straight fade: 90 ms left gives 0.5.
            v.readoutEmphasis = juce::jlimit(0.0, 1.0, left / readoutFadeMs);
        }
    }
    return v;
}

// Returns whether the info row has to be repainted, which is left to the caller. The handles'
// columns are repainted here.
bool SyncCurveEditing::tick(double nowMs, double elapsedMs)
{
    bool rowChanged = false;
    if (readout.handle >= 0)
    {
        if (nowMs >= readout.untilMs)
            readout = {};
        // True on each tick of the fade, since the emphasis keeps changing, and once more when the
        // readout has just ended, to clear it.
        rowChanged = readout.handle < 0 || readout.untilMs - nowMs < readoutFadeMs;
    }
    if (node.expireReadout(nowMs))
        rowChanged = true;
    // The animation comes first in the test, so a hidden handle's amount moves on too, but only a
    // visible one repaints its column of the plot.
    for (auto* handle : {&holdHandle, &returnHandle})
        if (handle->animateHover(elapsedMs) && handle->isVisible())
            owner.repaint(juce::Rectangle<int>(juce::roundToInt(handle->getPoint().x) - 10,
                                               display::plot.getY(), 20, display::plot.getHeight()));
    if (node.animateHover(elapsedMs))
        rowChanged = true;
    return rowChanged;
}

} // namespace quill
