// Content: the Kick scope's controls, its refresh step, its pointer and keys, and the clipboard report.
#include "editor/Content.h"

#include "editor/ThemeHelpers.h"
#include "editor/display/DisplayGeometry.h"
#include "editor/scope/ScopeReport.h"
#include "editor/scope/ScopeTexts.h"

namespace quill
{
namespace hp = historyPosition;
namespace geo = scope::geometry;

namespace
{
constexpr double reportConfirmMs = 1100.0;
constexpr float hitReach = 6.0f;      // a hit marker takes a press this close
constexpr float snapReach = 14.0f;    // Shift snaps the ruler to a hit this close
constexpr float endpointReach = 5.0f; // a ruler endpoint takes a press this close
constexpr int scopeArea = 0, overviewArea = 1, markerArea = 2;
const juce::Rectangle<int> captureStatusRepaint = geo::captureStatus.expanded(2);
const juce::Rectangle<int> inspectionRepaint{40, 362, 1040, 110};
// What a new live window changes: the traces, hits, gate, detector lines and handle, the hover readout.
const juce::Rectangle<int> scopeTraceRepaint{84, 155, 990, 170};

int spanMsOf(const scope::ScopeNavigation& navigation) noexcept
{
    return scope::ScopeNavigation::spanMs[(size_t)navigation.getSpanIndex()];
}

bool sameSettings(const FreezeSettings& a, const FreezeSettings& b) noexcept
{
    return a.depthDb == b.depthDb && a.thresholdDbfs == b.thresholdDbfs && a.recoveryMs == b.recoveryMs &&
           a.keyBusActive == b.keyBusActive && a.hostBypassed == b.hostBypassed;
}
} // namespace

void PlinthEditor::Content::setUpScopeControls()
{
    int focus = 16;
    for (int i = 0; i < 3; ++i)
    {
        auto& b = *spanButtons[(size_t)i];
        const auto title = "Show the last " + b.getButtonText() + " of Kick history.";
        b.setTitle(title);
        b.setTooltip(title);
        b.setRadioGroupId(3);
        b.setExplicitFocusOrder(focus++);
        b.onClick = [this, i] { setScopeSpan(i); };
    }
    freezeButton.setExplicitFocusOrder(19);
    freezeButton.onClick = [this] { setScopeFrozen(!scopeModel.freezeSnapshot().isFrozen()); };

    const juce::String reportHelp =
        "Copy the full frozen scope as text, including frames outside the visible range and any ruler "
        "measurement. With the plot or Overview focused, Ctrl+C copies a measured capture and Escape clears "
        "the ruler.";
    copyReportButton.setTitle("Copy frozen Kick scope report");
    copyReportButton.setTooltip(reportHelp);
    copyReportButton.setDescription(reportHelp);
    copyReportButton.setExplicitFocusOrder(21);
    copyReportButton.onClick = [this] { copyScopeReport(); };

    nextHitButton.setExplicitFocusOrder(20);
    nextHitButton.onClick = [this] { toggleNextHitCapture(); };

    previousHitArrow.setTitle("Previous Kick hit");
    previousHitArrow.setTooltip("Previous Kick hit (Ctrl+Left). Start at the newest hit.");
    previousHitArrow.setExplicitFocusOrder(22);
    previousHitArrow.onClick = [this] { stepScopeHit(false); };
    nextHitArrow.setTitle("Next Kick hit");
    nextHitArrow.setTooltip("Next Kick hit (Ctrl+Right). Start at the oldest hit.");
    nextHitArrow.setExplicitFocusOrder(23);
    nextHitArrow.onClick = [this] { stepScopeHit(true); };
    findHitButton.setExplicitFocusOrder(24);
    findHitButton.onClick = [this] { findSelectedHit(); };

    for (auto* c : std::initializer_list<juce::Component*>{&span500Button, &span1000Button, &span2000Button,
                                                           &freezeButton, &copyReportButton, &nextHitButton,
                                                           &findHitButton, &previousHitArrow, &nextHitArrow})
    {
        c->setWantsKeyboardFocus(true);
        addChildComponent(c);
    }
    addChildComponent(scopeOverview);
    addAndMakeVisible(liveReduction);
    updateScopeButtons();
}

FreezeSettings PlinthEditor::Content::liveFreezeSettings() const
{
    const auto& meters = plinth.getMeterReadings();
    FreezeSettings s;
    s.depthDb = historyParameters.realValue(hp::depth);
    s.thresholdDbfs = historyParameters.realValue(hp::threshold);
    s.recoveryMs = historyParameters.realValue(hp::recovery);
    s.keyBusActive = meters.isKeyBusActive();
    s.hostBypassed = meters.isHostBypassed();
    return s;
}

//==============================================================================
// Freeze, capture, span and hits

void PlinthEditor::Content::setScopeFrozen(bool frozen)
{
    if (frozen == scopeModel.freezeSnapshot().isFrozen())
    {
        updateScopeButtons();
        return;
    }
    int span = spanMsOf(scopeNav);
    scopeModel.freezeScope(frozen, false, plinth.getMetering().scopeHistory(), liveFreezeSettings(), span);
    scopeEntered(frozen);
}

// A freeze or a resume (or a mode switch): the view starts over at the newest frame.
void PlinthEditor::Content::scopeEntered(bool frozen)
{
    controlState.scopeFrozen = frozen;
    scopeNav.reset(frozen);
    scopeHoverX.reset();
    overviewDragging = overviewHovered = false;
    if (thresholdDrag.active)
    {
        thresholdDrag.active = false;
        if (thresholdAttachment != nullptr)
            thresholdAttachment->endOutsideDrag();
        setMouseCursor(juce::MouseCursor::NormalCursor);
    }
    overviewPainter.invalidate();
    ++scopeGeneration;
    reportCopiedUntilMs = 0.0;
    copyReportButton.setButtonText("Copy report");
    updateScopeButtons();
    applyVisibility();
    scopeOverview.viewChanged();
    repaint();
}

void PlinthEditor::Content::updateScopeButtons()
{
    const auto& shot = scopeModel.freezeSnapshot();
    const bool frozen = shot.isFrozen();
    const auto live = liveFreezeSettings();

    const auto freeze = scope::freezeButtonTexts(shot, live, controlState.kickCurve);
    freezeButton.setButtonText(freeze.text);
    freezeButton.setTitle(freeze.title);
    freezeButton.setDescription(freeze.description);
    freezeButton.setTooltip(freeze.tooltip);
    freezeButton.setToggleState(frozen, juce::dontSendNotification);
    if (freeze.status != frozenStatus)
    {
        frozenStatus = freeze.status;
        repaint(geo::frozenBadge);
    }

    const auto& capture = scopeModel.capture();
    const auto next = scope::nextHitButtonTexts(capture.isArmed(), controlState.kickCurve);
    nextHitButton.setButtonText(next.text);
    nextHitButton.setTitle(next.title);
    nextHitButton.setTooltip(next.tooltip);
    nextHitButton.setDescription(next.description);
    nextHitButton.setToggleState(capture.isArmed(), juce::dontSendNotification);
    nextHitButton.setEnabled(controlState.kickMode && !frozen);

    const int count = shot.retainedHitCount(), selected = shot.getSelectedHit();
    previousHitArrow.setEnabled(frozen && count > 0 && selected != 0);
    nextHitArrow.setEnabled(frozen && count > 0 && selected != count - 1);
    copyReportButton.setEnabled(frozen && shot.getValidFrameCount() > 0);

    bool findShown = false;
    if (frozen && selected >= 0)
    {
        const int frame = shot.retainedHit(selected);
        if (!scopeNav.isInView(frame))
        {
            const auto texts = scope::findHitTexts(selected, frame, frame < scopeNav.getViewStart());
            findHitButton.setButtonText(texts.text);
            findHitButton.setTitle(texts.title);
            findHitButton.setDescription(texts.description);
            findHitButton.setHelpText(texts.help);
            findShown = true;
        }
    }
    if (!findShown)
        findHitButton.setButtonText("Find hit");
    if (findShown != controlState.hitSelected)
    {
        controlState.hitSelected = findShown;
        findHitButton.setVisible(visibilityFor(controlState).findHit);
    }
}

void PlinthEditor::Content::scopeViewChanged()
{
    scopeOverview.viewChanged();
    updateScopeButtons();
    repaint(display::displayArea);
    if (scopeNav.isFrozen())
        repaint(inspectionRepaint);
}

void PlinthEditor::Content::setScopeSpan(int index, std::optional<double> overviewFrame,
                                         std::optional<double> pointerFraction)
{
    index = juce::jlimit(0, 2, index);
    const bool changed = scopeNav.setSpan(index, overviewFrame, pointerFraction);
    spanButtons[(size_t)index]->setToggleState(true, juce::dontSendNotification);
    if (!changed)
        return;
    storeEditorSettings();
    scopeViewChanged();
}

void PlinthEditor::Content::selectScopeHit(int index)
{
    const auto& shot = scopeModel.freezeSnapshot();
    if (!shot.isFrozen() || !scopeModel.selectHit(index))
        return;
    scopeNav.setPreviewHit(-1);
    scopeNav.clearKeyboardMark();
    if (index >= 0)
        scopeNav.setViewEnd(scopeNav.viewEndShowing(shot.retainedHit(index)));
    scopeViewChanged();
}

void PlinthEditor::Content::stepScopeHit(bool next)
{
    const auto& shot = scopeModel.freezeSnapshot();
    const int count = shot.retainedHitCount(), selected = shot.getSelectedHit();
    if (!shot.isFrozen() || count == 0)
        return;
    int target = selected < 0 ? (next ? 0 : count - 1) : selected + (next ? 1 : -1);
    if (target < 0 || target >= count)
        return;
    selectScopeHit(target);
}

void PlinthEditor::Content::findSelectedHit()
{
    const auto& shot = scopeModel.freezeSnapshot();
    if (!shot.isFrozen() || shot.getSelectedHit() < 0)
        return;
    if (scopeNav.setViewEnd(scopeNav.viewEndShowing(shot.retainedHit(shot.getSelectedHit()))))
        scopeViewChanged();
}

void PlinthEditor::Content::toggleNextHitCapture()
{
    const double now = lastTickMs >= 0.0 ? lastTickMs : juce::Time::getMillisecondCounterHiRes();
    if (controlState.kickMode)
        scopeModel.toggleNextHitCapture(plinth.getMetering().scopeHistory(), now);
    updateScopeButtons();
    repaint(captureStatusRepaint);
}

void PlinthEditor::Content::copyScopeReport()
{
    const auto& shot = scopeModel.freezeSnapshot();
    if (!shot.isFrozen() || shot.getValidFrameCount() <= 0)
        return;
    const auto& ruler = scopeNav.getRuler();
    const scope::RulerRange range{ruler.lo(), ruler.hi()};
    juce::SystemClipboard::copyTextToClipboard(
        scope::buildScopeReport(scopeModel.window(), shot, ruler.active ? &range : nullptr));
    copyReportButton.setButtonText("Copied");
    const double now = lastTickMs >= 0.0 ? lastTickMs : juce::Time::getMillisecondCounterHiRes();
    reportCopiedUntilMs = now + reportConfirmMs;
}

//==============================================================================
// Refresh

void PlinthEditor::Content::refreshScope(double nowMs, double elapsedMs)
{
    if (reportCopiedUntilMs > 0.0 && nowMs >= reportCopiedUntilMs)
    {
        reportCopiedUntilMs = 0.0;
        copyReportButton.setButtonText("Copy report");
    }

    // The Threshold highlight tints the band between the detector lines.
    const float threshold = historyParameters.realValue(hp::threshold);
    if (threshold != shownThreshold)
    {
        shownThreshold = threshold;
        thresholdChangedAt = nowMs;
    }
    const bool thresholdActive = thresholdDrag.active || thresholdKnob.isMouseOverOrDragging() ||
                                 thresholdKnob.hasKeyboardFocus(true) || nowMs - thresholdChangedAt < 420.0;
    const float target = thresholdActive ? 1.0f : 0.0f;
    const float highlight = approachValue(thresholdHighlight, target, (float)elapsedMs,
                                          target > thresholdHighlight ? 35.0f : 82.0f);
    const bool frozen = scopeModel.freezeSnapshot().isFrozen();
    // The Return control lights the Follow diagram while it is hovered, dragged or focused.
    const float recoveryTarget =
        returnKnob.isMouseOverOrDragging() || returnKnob.hasKeyboardFocus(true) ? 1.0f : 0.0f;
    const float recovery = approachValue(recoveryHighlight, recoveryTarget, (float)elapsedMs,
                                         recoveryTarget > recoveryHighlight ? 42.0f : 86.0f);
    if (recovery != recoveryHighlight)
    {
        recoveryHighlight = recovery;
        repaint(display::followDiagram);
    }
    if (highlight != thresholdHighlight)
    {
        thresholdHighlight = highlight;
        if (!frozen)
            repaint(geo::keyLane.toNearestInt().expanded(4, 2));
    }

    if (frozen)
    {
        // The Resume button and the badge compare the capture with the live settings.
        if (const auto live = liveFreezeSettings(); !sameSettings(live, shownLiveSettings))
        {
            shownLiveSettings = live;
            updateScopeButtons();
        }
        return;
    }

    int span = spanMsOf(scopeNav);
    const auto update =
        scopeModel.pollScope(plinth.getMetering().scopeHistory(), liveFreezeSettings(), span, nowMs);
    if (update.spanChanged)
    {
        for (int i = 0; i < 3; ++i)
            if (scope::ScopeNavigation::spanMs[(size_t)i] == span)
                scopeNav.restoreSpan(i);
        spanButtons[(size_t)scopeNav.getSpanIndex()]->setToggleState(true, juce::dontSendNotification);
        storeEditorSettings();
    }
    if (update.froze)
    {
        scopeEntered(true);
        return;
    }
    if (update.windowChanged)
    {
        ++scopeGeneration;
        repaint(scopeTraceRepaint);
        if (kickWaveform > 0)
            repaint(40, 236, 46, 32); // the waveform lane's scale follows its contents
    }
    if (update.captureChanged)
        updateScopeButtons();
    if (update.captureChanged || update.waitIndicator)
        repaint(captureStatusRepaint);
}

//==============================================================================
// Painting

scope::ScopePaintState PlinthEditor::Content::scopePaintState() const
{
    scope::ScopePaintState s;
    s.window = &scopeModel.window();
    s.snapshot = &scopeModel.freezeSnapshot();
    s.navigation = &scopeNav;
    s.capture = &scopeModel.capture();
    s.windowGeneration = scopeGeneration;
    s.follow = !controlState.kickCurve;
    s.kickWaveform = kickWaveform;
    s.depthDb = historyParameters.realValue(hp::depth);
    s.thresholdDb = historyParameters.realValue(hp::threshold);
    s.thresholdHighlight = thresholdHighlight;
    s.thresholdDragging = thresholdDrag.active;
    s.depthHovered = depthKnob.isMouseOverOrDragging();
    s.hitFlash = hitFlash;
    s.hoverX = scopeHoverX;
    s.overviewHovered = overviewHovered;
    s.overviewDragging = overviewDragging;
    s.overviewFocused = scopeOverview.hasKeyboardFocus(false);
    s.showToast = historyMessage.untilMs > 0.0;
    return s;
}

void PlinthEditor::Content::paintKickScope(juce::Graphics& g)
{
    const auto s = scopePaintState();
    scopePainter.paint(g, s);
    scopePainter.paintStatusRow(g, s, frozenStatus);
    if (scopeNav.isFrozen())
        overviewPainter.paint(g, s);
}

//==============================================================================
// Pointer and keys

void PlinthEditor::Content::scopeMouseMove(const juce::MouseEvent& e)
{
    pointerOverEditor = true;
    const auto p = e.position;
    std::optional<float> hover;
    if (geo::scopeArea.contains(p))
        hover = p.x;
    int preview = -1;
    const auto& shot = scopeModel.freezeSnapshot();
    if (shot.isFrozen() && geo::markerRow.expanded(0.0f, 2.0f).contains(p))
    {
        float best = hitReach;
        for (int h = 0; h < shot.retainedHitCount(); ++h)
        {
            const int frame = shot.retainedHit(h);
            if (!scopeNav.isInView(frame))
                continue;
            const float d = std::abs(scopeNav.hitX(frame, scopeModel.window()[frame].hitPosition) - p.x);
            if (d <= best)
            {
                best = d;
                preview = h;
            }
        }
    }
    const bool overHandle =
        !shot.isFrozen() &&
        juce::Rectangle<float>(geo::thresholdHandleX - 3.0f,
                               geo::keyLevelToY(historyParameters.realValue(hp::threshold)) - 7.0f, 14.0f,
                               14.0f)
            .contains(p);
    if (!thresholdDrag.active)
        setMouseCursor(overHandle ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
    if (hover != scopeHoverX || preview != scopeNav.getPreviewHit())
    {
        const bool previewChanged = preview != scopeNav.getPreviewHit();
        scopeHoverX = hover;
        scopeNav.setPreviewHit(preview);
        repaint(display::displayArea);
        if (previewChanged)
            repaint(inspectionRepaint);
    }
}

bool PlinthEditor::Content::scopeMouseDown(const juce::MouseEvent& e)
{
    const auto p = e.position;
    const auto& shot = scopeModel.freezeSnapshot();
    const auto& window = scopeModel.window();
    if (shot.isFrozen())
    {
        if (geo::markerRow.contains(p))
        {
            int hit = -1;
            float best = hitReach;
            for (int h = 0; h < shot.retainedHitCount(); ++h)
            {
                const int frame = shot.retainedHit(h);
                const float d = std::abs(scopeNav.hitX(frame, window[frame].hitPosition) - p.x);
                if (scopeNav.isInView(frame) && d <= best)
                {
                    best = d;
                    hit = h;
                }
            }
            if (hit >= 0)
            {
                selectScopeHit(hit);
                return true;
            }
        }
        if (!geo::scopeArea.contains(p) && !geo::markerRow.contains(p))
            return false;
        const auto& ruler = scopeNav.getRuler();
        if (ruler.active)
            for (bool high : {true, false})
            {
                const int endpoint = high ? ruler.hi() : ruler.lo();
                if (scopeNav.isInView(endpoint) &&
                    std::abs(scopeNav.frameRight(endpoint) - p.x) <= endpointReach)
                {
                    scopeNav.grabRulerEndpoint(high, p.x);
                    repaint(display::displayArea);
                    return true;
                }
            }
        int frame = scopeNav.frameAt(p.x);
        if (e.mods.isShiftDown())
        {
            float best = snapReach;
            for (int h = 0; h < shot.retainedHitCount(); ++h)
            {
                const int f = shot.retainedHit(h);
                const float d = std::abs(scopeNav.frameRight(f) - p.x);
                if (scopeNav.isInView(f) && d <= best)
                {
                    best = d;
                    frame = f;
                }
            }
        }
        scopeNav.startRuler(frame, window);
        scopeHoverX.reset();
        repaint(display::displayArea);
        repaint(inspectionRepaint);
        return true;
    }

    const float y = geo::keyLevelToY(historyParameters.realValue(hp::threshold));
    if (juce::Rectangle<float>(geo::thresholdHandleX - 3.0f, y - 7.0f, 14.0f, 14.0f).contains(p) &&
        thresholdAttachment != nullptr)
    {
        thresholdDrag.active = true;
        thresholdDrag.lastY = p.y;
        thresholdDrag.value = thresholdKnob.getValue();
        thresholdAttachment->beginOutsideDrag();
        setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
        repaint(geo::keyLane.toNearestInt().expanded(8, 4));
        return true;
    }
    return false;
}

void PlinthEditor::Content::scopeMouseDrag(const juce::MouseEvent& e)
{
    const auto p = e.position;
    if (thresholdDrag.active)
    {
        const double perPixel = 60.0 / 36.0 * (e.mods.isShiftDown() ? 0.15 : 1.0);
        const auto& range = historyParameters.parameter(hp::threshold).getNormalisableRange();
        thresholdDrag.value = juce::jlimit((double)range.start, (double)range.end,
                                           thresholdDrag.value + (thresholdDrag.lastY - p.y) * perPixel);
        thresholdDrag.lastY = p.y;
        if (!juce::approximatelyEqual((double)range.snapToLegalValue((float)thresholdDrag.value),
                                      thresholdKnob.getValue()))
            thresholdKnob.setValue(thresholdDrag.value, juce::sendNotificationSync);
        repaint(geo::keyLane.toNearestInt().expanded(8, 4));
        return;
    }
    if (overviewDragging)
    {
        moveOverviewTo(p.x, false);
        return;
    }
    const auto& ruler = scopeNav.getRuler();
    if (ruler.active && ruler.dragging)
    {
        const float x = ruler.grabUsed ? p.x - ruler.grabOffset : p.x;
        int frame = scopeNav.frameAt(x);
        if (e.mods.isShiftDown())
        {
            const auto& shot = scopeModel.freezeSnapshot();
            float best = snapReach;
            for (int h = 0; h < shot.retainedHitCount(); ++h)
            {
                const int f = shot.retainedHit(h);
                const float d = std::abs(scopeNav.frameRight(f) - x);
                if (scopeNav.isInView(f) && d <= best)
                {
                    best = d;
                    frame = f;
                }
            }
        }
        const int before = ruler.moving;
        scopeNav.dragRuler(frame, scopeModel.window());
        if (scopeNav.getRuler().moving != before)
        {
            repaint(display::displayArea);
            repaint(inspectionRepaint);
        }
    }
}

void PlinthEditor::Content::scopeMouseUp(const juce::MouseEvent&)
{
    if (thresholdDrag.active)
    {
        thresholdDrag.active = false;
        if (thresholdAttachment != nullptr)
            thresholdAttachment->endOutsideDrag();
        setMouseCursor(juce::MouseCursor::NormalCursor);
        repaint(geo::keyLane.toNearestInt().expanded(8, 4));
    }
    if (overviewDragging)
    {
        overviewDragging = false;
        repaint(display::displayArea);
    }
    if (scopeNav.getRuler().dragging)
    {
        scopeNav.endRulerDrag();
        repaint(display::displayArea);
        repaint(inspectionRepaint);
        scopeOverview.viewChanged();
    }
}

bool PlinthEditor::Content::scopeWheel(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel,
                                       bool overOverview)
{
    const auto p = e.position;
    const int area = overOverview                 ? overviewArea
                     : geo::markerRow.contains(p) ? markerArea
                     : geo::scopeArea.contains(p) ? scopeArea
                                                  : -1;
    if (area < 0 || thresholdDrag.active || overviewDragging || scopeNav.getRuler().dragging)
        return false;
    const double now = lastTickMs >= 0.0 ? lastTickMs : juce::Time::getMillisecondCounterHiRes();
    const bool horizontal = std::abs(wheel.deltaX) > std::abs(wheel.deltaY);
    if (horizontal || e.mods.isShiftDown())
    {
        if (!scopeNav.canPan())
            return true;
        double delta = horizontal ? wheel.deltaX : wheel.deltaY;
        if (wheel.isReversed)
            delta = -delta;
        const double notches = wheelNotches(delta, wheel) * standardWheelNotch;
        const double frames = -(double)scopeNav.getSpanFrames() * notches / 1.875;
        const int whole = scopeNav.takeWheel(scope::ScopeNavigation::WheelKind::pan, area, frames, now);
        if (scopeNav.pan(whole))
            scopeViewChanged();
        return true;
    }
    double delta = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;
    const int steps =
        scopeNav.takeWheel(scope::ScopeNavigation::WheelKind::zoom, area, wheelNotches(delta, wheel), now);
    if (steps == 0)
        return true;
    const int index = juce::jlimit(0, 2, scopeNav.getSpanIndex() - steps);
    if (area == overviewArea)
        setScopeSpan(index, juce::jlimit(0.0, 1.0, (double)(p.x - 92.0f) / 976.0) * 240.0, {});
    else
        setScopeSpan(index, {}, juce::jlimit(0.0, 1.0, (double)(p.x - 92.0f) / 976.0));
    return true;
}

bool PlinthEditor::Content::scopeKeyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();
    const auto& shot = scopeModel.freezeSnapshot();
    const bool frozen = shot.isFrozen();
    const auto& ruler = scopeNav.getRuler();
    const bool pointerHere = pointerOverEditor || scopeOverview.hasKeyboardFocus(false);

    if (code == juce::KeyPress::escapeKey)
    {
        if (scopeModel.capture().isArmed())
        {
            toggleNextHitCapture();
            return true;
        }
        if (ruler.active)
        {
            scopeNav.clearRuler();
            scopeViewChanged();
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
            copyScopeReport();
            return true;
        }
        return false;
    }
    if ((left || right) && mods.isAltDown() && !mods.isCommandDown())
    {
        if (ruler.active && !ruler.dragging && pointerHere &&
            scopeNav.nudgeRuler(mods.isShiftDown(), right ? 1 : -1, scopeModel.window()))
        {
            repaint(display::displayArea);
            repaint(inspectionRepaint);
        }
        return true;
    }
    if ((left || right) && mods.isCommandDown())
    {
        stepScopeHit(right);
        return true;
    }
    if (left || right)
    {
        if (ruler.dragging)
            return true; // swallowed while the ruler is held
        const int step = mods.isShiftDown() ? scopeNav.getSpanFrames() / 4 : 1;
        if (scopeNav.pan(right ? step : -step))
            scopeViewChanged();
        return scopeNav.canPan();
    }
    if ((code == juce::KeyPress::homeKey || code == juce::KeyPress::endKey) && scopeNav.canPan())
    {
        if (scopeNav.setViewEnd(code == juce::KeyPress::homeKey ? scopeNav.getSpanFrames()
                                                                : scope::ScopeNavigation::windowFrames))
            scopeViewChanged();
        return true;
    }
    return false;
}

//==============================================================================
// The overview strip

void PlinthEditor::Content::moveOverviewTo(float x, bool pressed)
{
    const double f = juce::jlimit(0.0, 1.0, (double)(x - 92.0f) / 976.0) * 240.0;
    if (pressed)
    {
        const bool inside = f >= scopeNav.getViewStart() && f <= scopeNav.getViewEnd();
        overviewGrabOffset = inside ? scopeNav.getViewEnd() - f : scopeNav.getSpanFrames() / 2.0;
    }
    if (scopeNav.setViewEnd((int)std::lround(f + overviewGrabOffset)))
        scopeViewChanged();
}

void PlinthEditor::Content::overviewMouse(const juce::MouseEvent& e, int kind)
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
            repaint(display::displayArea);
        }
        break;
    case K::exit:
        if (overviewHovered)
        {
            overviewHovered = false;
            repaint(display::displayArea);
        }
        break;
    case K::down:
        if (adjustable && !e.mods.isPopupMenu())
        {
            overviewDragging = true;
            scopeOverview.setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
            moveOverviewTo(e.position.x, true);
            repaint(display::displayArea);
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
            scopeOverview.setMouseCursor(juce::MouseCursor::NormalCursor);
            repaint(display::displayArea);
        }
        break;
    default:
        break;
    }
}

void PlinthEditor::Content::overviewWheel(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    scopeWheel(e, wheel, true);
}

void PlinthEditor::Content::overviewDoubleClick()
{
    if (scopeNav.isFrozen() && !overviewDragging && scopeNav.getSpanIndex() < 2)
        setScopeSpan(2);
}

bool PlinthEditor::Content::overviewAdjustable() const
{
    return scopeNav.isFrozen() && scopeNav.getSpanIndex() < 2;
}

double PlinthEditor::Content::overviewValue() const
{
    return scopeNav.getViewEnd();
}

juce::Range<double> PlinthEditor::Content::overviewRange() const
{
    return {(double)scopeNav.getSpanFrames(), (double)scope::ScopeNavigation::windowFrames};
}

juce::String PlinthEditor::Content::overviewValueText() const
{
    return scope::overviewValueText(scopeNav.getSpanFrames(), scopeNav.getViewEnd());
}

void PlinthEditor::Content::setOverviewValue(double frames)
{
    if (!overviewAdjustable() || overviewDragging || scopeNav.getRuler().dragging || !std::isfinite(frames))
        return;
    if (scopeNav.setViewEnd((int)std::lround(juce::jlimit(0.0, 240.0, frames))))
        scopeViewChanged();
}

juce::String PlinthEditor::Content::overviewHelp() const
{
    const auto& ruler = scopeNav.getRuler();
    return scope::overviewHelpText(scopeNav.getSpanIndex() == 2, ruler.active && !ruler.dragging);
}

} // namespace quill
