#include "editor/scope/KickScopeView.h"

#include "editor/ThemeHelpers.h"
#include "editor/controls/WheelNotches.h"
#include "editor/display/DisplayGeometry.h"
#include "editor/display/PanelLabels.h"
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

KickScopeView::KickScopeView(Host& h, PlinthProcessor& processor, const HistoryParameters& p, Controls c)
    : host(h), plinth(processor), parameters(p), controls(c)
{
    setInterceptsMouseClicks(false, false);
    // It paints the face beneath it itself: what lies under the scrolling traces is one layer, drawn once.
    setOpaque(true);
    setBounds(display::displayArea.getUnion(display::lowerPanel));
}

void KickScopeView::repaintCanvas(juce::Rectangle<int> area)
{
    repaint(area - getPosition());
}

void KickScopeView::repaintCanvas(int x, int y, int w, int h)
{
    repaintCanvas({x, y, w, h});
}

double KickScopeView::now() const
{
    return lastRefreshMs >= 0.0 ? lastRefreshMs : juce::Time::getMillisecondCounterHiRes();
}

// The pointer over the scope belongs to the editor's canvas, which shows the cursor.
void KickScopeView::setPointerCursor(const juce::MouseCursor& shape)
{
    if (auto* canvas = getParentComponent())
        canvas->setMouseCursor(shape);
}

void KickScopeView::endThresholdDrag()
{
    thresholdDrag.active = false;
    host.endThresholdDrag();
    setPointerCursor(juce::MouseCursor::NormalCursor);
}

void KickScopeView::modeChanged()
{
    model.modeChanged();
    entered(false);
}

void KickScopeView::restoredState()
{
    // A restored session resumes a frozen scope, or cancels a capture in progress.
    if (model.freezeSnapshot().isFrozen())
        setFrozen(false);
    else if (model.capture().isArmed() || model.capture().isMissed())
        modeChanged();
}

void KickScopeView::restoreSpanMs(int ms)
{
    int span = 2;
    for (int i = 0; i < 3; ++i)
        if (ms == scope::ScopeNavigation::spanMs[(size_t)i])
            span = i;
    navigation.restoreSpan(span);
    controls.spans[(size_t)span]->setToggleState(true, juce::dontSendNotification);
}

int KickScopeView::getSpanMs() const noexcept
{
    return spanMsOf(navigation);
}

void KickScopeView::pointerExit()
{
    pointerOverEditor = false;
    if (hoverX || navigation.getPreviewHit() >= 0)
    {
        hoverX.reset();
        navigation.setPreviewHit(-1);
        repaintCanvas(display::displayArea);
        repaintCanvas(display::lowerPanel);
    }
}

FreezeSettings KickScopeView::liveFreezeSettings() const
{
    const auto& meters = plinth.getMeterReadings();
    FreezeSettings s;
    s.depthDb = parameters.realValue(hp::depth);
    s.thresholdDbfs = parameters.realValue(hp::threshold);
    s.recoveryMs = parameters.realValue(hp::recovery);
    s.keyBusActive = meters.isKeyBusActive();
    s.hostBypassed = meters.isHostBypassed();
    return s;
}

//==============================================================================
// Freeze, capture, span and hits

void KickScopeView::setFrozen(bool frozen)
{
    if (frozen == model.freezeSnapshot().isFrozen())
    {
        updateButtons();
        return;
    }
    int span = spanMsOf(navigation);
    model.freezeScope(frozen, false, plinth.getMetering().scopeHistory(), liveFreezeSettings(), span);
    entered(frozen);
}

// A freeze or a resume (or a mode switch): the view starts over at the newest frame.
void KickScopeView::entered(bool frozen)
{
    navigation.reset(frozen);
    hoverX.reset();
    overviewDragging = overviewHovered = false;
    if (thresholdDrag.active)
        endThresholdDrag();
    overviewPainter.invalidate();
    ++generation;
    reportCopiedUntilMs = 0.0;
    controls.copyReport.setButtonText("Copy report");
    updateButtons();
    host.scopeStateChanged(frozen, hitOutOfView);
    if (overview != nullptr)
        overview->viewChanged();
    repaint();
}

void KickScopeView::updateButtons()
{
    const auto& shot = model.freezeSnapshot();
    const bool frozen = shot.isFrozen();
    const auto live = liveFreezeSettings();

    const auto freeze = scope::freezeButtonTexts(shot, live, host.kickCurveShown());
    controls.freeze.setButtonText(freeze.text);
    controls.freeze.setTitle(freeze.title);
    controls.freeze.setDescription(freeze.description);
    controls.freeze.setTooltip(freeze.tooltip);
    controls.freeze.setToggleState(frozen, juce::dontSendNotification);
    if (freeze.status != frozenStatus)
    {
        frozenStatus = freeze.status;
        repaintCanvas(geo::frozenBadge);
    }

    const auto& capture = model.capture();
    const auto next = scope::nextHitButtonTexts(capture.isArmed(), host.kickCurveShown());
    controls.nextHit.setButtonText(next.text);
    controls.nextHit.setTitle(next.title);
    controls.nextHit.setTooltip(next.tooltip);
    controls.nextHit.setDescription(next.description);
    controls.nextHit.setToggleState(capture.isArmed(), juce::dontSendNotification);
    controls.nextHit.setEnabled(host.kickModeShown() && !frozen);

    const int count = shot.retainedHitCount(), selected = shot.getSelectedHit();
    controls.previousHit.setEnabled(frozen && count > 0 && selected != 0);
    controls.nextHitArrow.setEnabled(frozen && count > 0 && selected != count - 1);
    controls.copyReport.setEnabled(frozen && shot.getValidFrameCount() > 0);

    bool findShown = false;
    if (frozen && selected >= 0)
    {
        const int frame = shot.retainedHit(selected);
        if (!navigation.isInView(frame))
        {
            const auto texts = scope::findHitTexts(selected, frame, frame < navigation.getViewStart());
            controls.findHit.setButtonText(texts.text);
            controls.findHit.setTitle(texts.title);
            controls.findHit.setDescription(texts.description);
            controls.findHit.setHelpText(texts.help);
            findShown = true;
        }
    }
    if (!findShown)
        controls.findHit.setButtonText("Find hit");
    if (findShown != hitOutOfView)
    {
        hitOutOfView = findShown;
        host.scopeStateChanged(frozen, hitOutOfView);
    }
}

void KickScopeView::viewChanged()
{
    if (overview != nullptr)
        overview->viewChanged();
    updateButtons();
    repaintCanvas(display::displayArea);
    if (navigation.isFrozen())
        repaintCanvas(inspectionRepaint);
}

void KickScopeView::setSpan(int index, std::optional<double> overviewFrame,
                            std::optional<double> pointerFraction)
{
    index = juce::jlimit(0, 2, index);
    const bool changed = navigation.setSpan(index, overviewFrame, pointerFraction);
    controls.spans[(size_t)index]->setToggleState(true, juce::dontSendNotification);
    if (!changed)
        return;
    host.scopeSpanChosen();
    viewChanged();
}

void KickScopeView::selectHit(int index)
{
    const auto& shot = model.freezeSnapshot();
    if (!shot.isFrozen() || !model.selectHit(index))
        return;
    navigation.setPreviewHit(-1);
    navigation.clearKeyboardMark();
    if (index >= 0)
        navigation.setViewEnd(navigation.viewEndShowing(shot.retainedHit(index)));
    viewChanged();
}

void KickScopeView::stepHit(bool next)
{
    const auto& shot = model.freezeSnapshot();
    const int count = shot.retainedHitCount(), selected = shot.getSelectedHit();
    if (!shot.isFrozen() || count == 0)
        return;
    int target = selected < 0 ? (next ? 0 : count - 1) : selected + (next ? 1 : -1);
    if (target < 0 || target >= count)
        return;
    selectHit(target);
}

void KickScopeView::findSelectedHit()
{
    const auto& shot = model.freezeSnapshot();
    if (!shot.isFrozen() || shot.getSelectedHit() < 0)
        return;
    if (navigation.setViewEnd(navigation.viewEndShowing(shot.retainedHit(shot.getSelectedHit()))))
        viewChanged();
}

void KickScopeView::toggleNextHitCapture()
{
    if (host.kickModeShown())
        model.toggleNextHitCapture(plinth.getMetering().scopeHistory(), now());
    updateButtons();
    repaintCanvas(captureStatusRepaint);
}

void KickScopeView::copyReport()
{
    const auto& shot = model.freezeSnapshot();
    if (!shot.isFrozen() || shot.getValidFrameCount() <= 0)
        return;
    const auto& ruler = navigation.getRuler();
    const scope::RulerRange range{ruler.lo(), ruler.hi()};
    juce::SystemClipboard::copyTextToClipboard(
        scope::buildScopeReport(model.window(), shot, ruler.active ? &range : nullptr));
    controls.copyReport.setButtonText("Copied");
    reportCopiedUntilMs = now() + reportConfirmMs;
}

//==============================================================================
// Refresh

void KickScopeView::refresh(double nowMs, double elapsedMs)
{
    lastRefreshMs = nowMs;
    if (reportCopiedUntilMs > 0.0 && nowMs >= reportCopiedUntilMs)
    {
        reportCopiedUntilMs = 0.0;
        controls.copyReport.setButtonText("Copy report");
    }

    // The Threshold highlight tints the band between the detector lines.
    const float threshold = parameters.realValue(hp::threshold);
    if (threshold != shownThreshold)
    {
        shownThreshold = threshold;
        thresholdChangedAt = nowMs;
    }
    const bool thresholdActive = thresholdDrag.active || controls.threshold.isMouseOverOrDragging() ||
                                 controls.threshold.hasKeyboardFocus(true) ||
                                 nowMs - thresholdChangedAt < 420.0;
    const float target = thresholdActive ? 1.0f : 0.0f;
    const float highlight = approachValue(thresholdHighlight, target, (float)elapsedMs,
                                          target > thresholdHighlight ? 35.0f : 82.0f);
    const bool frozen = model.freezeSnapshot().isFrozen();
    // The Return control lights the Follow diagram while it is hovered, dragged or focused.
    const float recoveryTarget =
        controls.recovery.isMouseOverOrDragging() || controls.recovery.hasKeyboardFocus(true) ? 1.0f : 0.0f;
    const float recovery = approachValue(recoveryHighlight, recoveryTarget, (float)elapsedMs,
                                         recoveryTarget > recoveryHighlight ? 42.0f : 86.0f);
    if (recovery != recoveryHighlight)
    {
        recoveryHighlight = recovery;
        repaintCanvas(display::followDiagram);
    }
    if (highlight != thresholdHighlight)
    {
        thresholdHighlight = highlight;
        if (!frozen)
            repaintCanvas(geo::keyLane.toNearestInt().expanded(4, 2));
    }

    if (frozen)
    {
        // The Resume button and the badge compare the capture with the live settings.
        if (const auto live = liveFreezeSettings(); !sameSettings(live, shownLiveSettings))
        {
            shownLiveSettings = live;
            updateButtons();
        }
        return;
    }

    int span = spanMsOf(navigation);
    const auto update =
        model.pollScope(plinth.getMetering().scopeHistory(), liveFreezeSettings(), span, nowMs);
    if (update.spanChanged)
    {
        for (int i = 0; i < 3; ++i)
            if (scope::ScopeNavigation::spanMs[(size_t)i] == span)
                navigation.restoreSpan(i);
        controls.spans[(size_t)navigation.getSpanIndex()]->setToggleState(true, juce::dontSendNotification);
        host.scopeSpanChosen();
    }
    if (update.froze)
    {
        entered(true);
        return;
    }
    if (update.windowChanged)
    {
        ++generation;
        // What a new window moves: the traces, the hits and the hover readout over them.
        repaintCanvas(scope::LiveTraces::area);
        if (host.kickWaveformChoice() > 0)
        {
            // The waveform lane's scale follows its contents.
            const float waveScale = scope::KickScopePainter::liveWaveScale(paintState()).scale;
            if (waveScale != shownWaveScale)
            {
                shownWaveScale = waveScale;
                repaintCanvas(40, 236, 46, 32);
            }
        }
    }
    if (update.captureChanged)
        updateButtons();
    if (update.captureChanged || update.waitIndicator)
        repaintCanvas(captureStatusRepaint);
}

//==============================================================================
// Painting

scope::ScopePaintState KickScopeView::paintState() const
{
    scope::ScopePaintState s;
    s.window = &model.window();
    s.snapshot = &model.freezeSnapshot();
    s.navigation = &navigation;
    s.capture = &model.capture();
    s.windowGeneration = generation;
    s.windowEndSeq = model.windowEndSeq();
    s.follow = !host.kickCurveShown();
    s.kickWaveform = host.kickWaveformChoice();
    s.depthDb = parameters.realValue(hp::depth);
    s.thresholdDb = parameters.realValue(hp::threshold);
    s.thresholdHighlight = thresholdHighlight;
    s.thresholdDragging = thresholdDrag.active;
    s.depthHovered = host.depthHovered();
    s.hitFlash = host.hitFlash();
    s.hoverX = hoverX;
    s.overviewHovered = overviewHovered;
    s.overviewDragging = overviewDragging;
    s.overviewFocused = overview != nullptr && overview->hasKeyboardFocus(false);
    s.showToast = host.historyMessageShown();
    return s;
}

void KickScopeView::paint(juce::Graphics& g)
{
    g.setOrigin(-getPosition());
    const bool frozen = navigation.isFrozen();
    const auto s = paintState();
    // Live, the layer under the traces covers its area whole: a repaint of the traces (every new window)
    // draws beneath them only the few rows above it.
    const auto clip = g.getClipBounds();
    const auto& layer = scope::KickScopePainter::liveLayerArea;
    if (frozen || !layer.contains(clip))
    {
        const juce::Graphics::ScopedSaveState outside(g);
        if (!frozen && clip.getBottom() <= layer.getBottom() && clip.getX() >= layer.getX() &&
            clip.getRight() <= layer.getRight())
            g.reduceClipRegion(clip.withBottom(juce::jmax(clip.getY(), layer.getY())));
        host.paintUnderneath(g, true);
        if (g.clipRegionIntersects(display::displayArea))
        {
            if (frozen) // a frozen scope shows its badge there
                painter.paint(g, s);
            else
            {
                drawThemeText(g, "LIVE DUCKING", {52.0f, 119.0f, 210.0f, 29.0f}, 21.0f, Palette::ivory,
                              juce::Justification::centredLeft, true);
                painter.paintLiveOutside(g, s);
            }
        }
    }
    if (!frozen)
        painter.paintLive(g, s, [this](juce::Graphics& under) { host.paintUnderneath(under, false); });
    if (g.clipRegionIntersects(display::displayArea))
    {
        painter.paintStatusRow(g, s, frozenStatus);
        if (frozen)
            overviewPainter.paint(g, s);
        else if (host.historyMessageShown())
            display::paintHistoryMessage(g, host.historyMessage());
    }
    if (!host.kickCurveShown() && !frozen && g.clipRegionIntersects(display::followDiagram))
    {
        const auto& range = parameters.parameter(hp::recovery).getNormalisableRange();
        display::paintFollowDiagram(g, parameters.realValue(hp::recovery), range.end, recoveryHighlight);
    }
    if (frozen && g.clipRegionIntersects(display::lowerPanel))
        scope::paintCapturedInspection(g, paintState());
}

//==============================================================================
// Pointer and keys

void KickScopeView::pointerMove(const juce::MouseEvent& e)
{
    pointerOverEditor = true;
    const auto p = e.position;
    std::optional<float> hover;
    if (geo::scopeArea.contains(p))
        hover = p.x;
    int preview = -1;
    const auto& shot = model.freezeSnapshot();
    if (shot.isFrozen() && geo::markerRow.expanded(0.0f, 2.0f).contains(p))
    {
        float best = hitReach;
        for (int h = 0; h < shot.retainedHitCount(); ++h)
        {
            const int frame = shot.retainedHit(h);
            if (!navigation.isInView(frame))
                continue;
            const float d = std::abs(navigation.hitX(frame, model.window()[frame].hitPosition) - p.x);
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
                               geo::keyLevelToY(parameters.realValue(hp::threshold)) - 7.0f, 14.0f, 14.0f)
            .contains(p);
    if (!thresholdDrag.active)
        setPointerCursor(overHandle ? juce::MouseCursor::UpDownResizeCursor
                                    : juce::MouseCursor::NormalCursor);
    if (hover != hoverX || preview != navigation.getPreviewHit())
    {
        const bool previewChanged = preview != navigation.getPreviewHit();
        hoverX = hover;
        navigation.setPreviewHit(preview);
        repaintCanvas(display::displayArea);
        if (previewChanged)
            repaintCanvas(inspectionRepaint);
    }
}

bool KickScopeView::pointerDown(const juce::MouseEvent& e)
{
    const auto p = e.position;
    const auto& shot = model.freezeSnapshot();
    const auto& window = model.window();
    if (shot.isFrozen())
    {
        if (geo::markerRow.contains(p))
        {
            int hit = -1;
            float best = hitReach;
            for (int h = 0; h < shot.retainedHitCount(); ++h)
            {
                const int frame = shot.retainedHit(h);
                const float d = std::abs(navigation.hitX(frame, window[frame].hitPosition) - p.x);
                if (navigation.isInView(frame) && d <= best)
                {
                    best = d;
                    hit = h;
                }
            }
            if (hit >= 0)
            {
                selectHit(hit);
                return true;
            }
        }
        if (!geo::scopeArea.contains(p) && !geo::markerRow.contains(p))
            return false;
        const auto& ruler = navigation.getRuler();
        if (ruler.active)
            for (bool high : {true, false})
            {
                const int endpoint = high ? ruler.hi() : ruler.lo();
                if (navigation.isInView(endpoint) &&
                    std::abs(navigation.frameRight(endpoint) - p.x) <= endpointReach)
                {
                    navigation.grabRulerEndpoint(high, p.x);
                    repaintCanvas(display::displayArea);
                    return true;
                }
            }
        int frame = navigation.frameAt(p.x);
        if (e.mods.isShiftDown())
        {
            float best = snapReach;
            for (int h = 0; h < shot.retainedHitCount(); ++h)
            {
                const int f = shot.retainedHit(h);
                const float d = std::abs(navigation.frameRight(f) - p.x);
                if (navigation.isInView(f) && d <= best)
                {
                    best = d;
                    frame = f;
                }
            }
        }
        navigation.startRuler(frame, window);
        hoverX.reset();
        repaintCanvas(display::displayArea);
        repaintCanvas(inspectionRepaint);
        return true;
    }

    const float y = geo::keyLevelToY(parameters.realValue(hp::threshold));
    if (juce::Rectangle<float>(geo::thresholdHandleX - 3.0f, y - 7.0f, 14.0f, 14.0f).contains(p) &&
        host.beginThresholdDrag())
    {
        thresholdDrag.active = true;
        thresholdDrag.lastY = p.y;
        thresholdDrag.value = controls.threshold.getValue();
        setPointerCursor(juce::MouseCursor::UpDownResizeCursor);
        repaintCanvas(geo::keyLane.toNearestInt().expanded(8, 4));
        return true;
    }
    return false;
}

void KickScopeView::pointerDrag(const juce::MouseEvent& e)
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
                                      controls.threshold.getValue()))
            controls.threshold.setValue(thresholdDrag.value, juce::sendNotificationSync);
        repaintCanvas(geo::keyLane.toNearestInt().expanded(8, 4));
        return;
    }
    if (overviewDragging)
    {
        moveOverviewTo(p.x, false);
        return;
    }
    const auto& ruler = navigation.getRuler();
    if (ruler.active && ruler.dragging)
    {
        const float x = ruler.grabUsed ? p.x - ruler.grabOffset : p.x;
        int frame = navigation.frameAt(x);
        if (e.mods.isShiftDown())
        {
            const auto& shot = model.freezeSnapshot();
            float best = snapReach;
            for (int h = 0; h < shot.retainedHitCount(); ++h)
            {
                const int f = shot.retainedHit(h);
                const float d = std::abs(navigation.frameRight(f) - x);
                if (navigation.isInView(f) && d <= best)
                {
                    best = d;
                    frame = f;
                }
            }
        }
        const int before = ruler.moving;
        navigation.dragRuler(frame, model.window());
        if (navigation.getRuler().moving != before)
        {
            repaintCanvas(display::displayArea);
            repaintCanvas(inspectionRepaint);
        }
    }
}

void KickScopeView::pointerUp(const juce::MouseEvent&)
{
    if (thresholdDrag.active)
    {
        endThresholdDrag();
        repaintCanvas(geo::keyLane.toNearestInt().expanded(8, 4));
    }
    if (overviewDragging)
    {
        overviewDragging = false;
        repaintCanvas(display::displayArea);
    }
    if (navigation.getRuler().dragging)
    {
        navigation.endRulerDrag();
        repaintCanvas(display::displayArea);
        repaintCanvas(inspectionRepaint);
        if (overview != nullptr)
            overview->viewChanged();
    }
}

bool KickScopeView::wheel(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel, bool overOverview)
{
    const auto p = e.position;
    const int area = overOverview                 ? overviewArea
                     : geo::markerRow.contains(p) ? markerArea
                     : geo::scopeArea.contains(p) ? scopeArea
                                                  : -1;
    if (area < 0 || thresholdDrag.active || overviewDragging || navigation.getRuler().dragging)
        return false;
    const double nowMs = now();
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
            viewChanged();
        return true;
    }
    double delta = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;
    const int steps = navigation.takeWheel(scope::ScopeNavigation::WheelKind::zoom, area,
                                           wheelNotches(delta, wheel), nowMs);
    if (steps == 0)
        return true;
    const int index = juce::jlimit(0, 2, navigation.getSpanIndex() - steps);
    if (area == overviewArea)
        setSpan(index, display::plotFraction(p.x) * 240.0, {});
    else
        setSpan(index, {}, display::plotFraction(p.x));
    return true;
}

bool KickScopeView::keyPressedInScope(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();
    const auto& shot = model.freezeSnapshot();
    const bool frozen = shot.isFrozen();
    const auto& ruler = navigation.getRuler();
    const bool pointerHere = pointerOverEditor || (overview != nullptr && overview->hasKeyboardFocus(false));

    if (code == juce::KeyPress::escapeKey)
    {
        if (model.capture().isArmed())
        {
            toggleNextHitCapture();
            return true;
        }
        if (ruler.active)
        {
            navigation.clearRuler();
            viewChanged();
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
        if (ruler.active && !ruler.dragging && !overviewDragging && controls.copyReport.isEnabled() &&
            pointerHere)
        {
            copyReport();
            return true;
        }
        return false;
    }
    if ((left || right) && mods.isAltDown() && !mods.isCommandDown())
    {
        if (ruler.active && !ruler.dragging && pointerHere &&
            navigation.nudgeRuler(mods.isShiftDown(), right ? 1 : -1, model.window()))
        {
            repaintCanvas(display::displayArea);
            repaintCanvas(inspectionRepaint);
        }
        return true;
    }
    if ((left || right) && mods.isCommandDown())
    {
        stepHit(right);
        return true;
    }
    if (left || right)
    {
        if (ruler.dragging)
            return true; // swallowed while the ruler is held
        const int step = mods.isShiftDown() ? navigation.getSpanFrames() / 4 : 1;
        if (navigation.pan(right ? step : -step))
            viewChanged();
        return navigation.canPan();
    }
    if ((code == juce::KeyPress::homeKey || code == juce::KeyPress::endKey) && navigation.canPan())
    {
        if (navigation.setViewEnd(code == juce::KeyPress::homeKey ? navigation.getSpanFrames()
                                                                  : scope::ScopeNavigation::windowFrames))
            viewChanged();
        return true;
    }
    return false;
}

} // namespace quill
