/*
 * Runs the Kick scope: it turns user actions and timed refreshes into changes of the model and the
 * navigation, then repaints just what those changes touch. Live, refresh polls the metering
 * history and raises a generation number for each new window; frozen, it stops before the poll and
 * merely watches the live settings. Freezes, resumes and mode switches all pass through entered,
 * which starts the view over. Painting gathers everything into one ScopePaintState and hands it to
 * the painters. Areas are given in canvas units, which repaintCanvas and paint convert to the
 * view's own.
 */
#include "editor/scope/KickScopeView.h"

#include "editor/display/HistoryMessage.h"
#include "editor/display/PanelLabels.h"
#include "editor/face/DisplayGeometry.h"
#include "editor/look/ThemeHelpers.h"
#include "editor/scope/ScopeReport.h"
#include "editor/scope/ScopeTexts.h"

namespace quill
{
namespace hp = historyPosition;
namespace geo = scope::geometry;
namespace
{
// How long the Copy report button reads "Copied". A copy at 5000 ms is due back at 6100 and
// changes at the first refresh from then on.
constexpr double reportConfirmMs = 1100.0;
const juce::Rectangle<int> captureStatusRepaint = display::captureStatus.expanded(2);

int spanMsOf(const scope::ScopeNavigation& navigation) noexcept
{
    return scope::ScopeNavigation::spanMs[(size_t)navigation.getSpanIndex()];
}

// Compares exactly, so the smallest change counts. A field added to liveFreezeSettings must be
// added here too, or a frozen scope would not refresh its button and badge when it changes.
bool sameSettings(const FreezeSettings& a, const FreezeSettings& b) noexcept
{
    return a.depthDb == b.depthDb && a.thresholdDbfs == b.thresholdDbfs && a.recoveryMs == b.recoveryMs &&
           a.keyBusActive == b.keyBusActive && a.hostBypassed == b.hostBypassed;
}
} // namespace

KickScopeView::KickScopeView(Host& h, const FaceStateSource& f, PlinthProcessor& processor,
                             const HistoryParameters& p, Controls c)
    : host(h), face(f), plinth(processor), parameters(p), controls(c),
      input(*this, p, c.threshold, c.copyReport)
{
    // Neither the view nor its children take clicks; they fall through to the component behind.
    setInterceptsMouseClicks(false, false);
    // It paints the face beneath it itself: what lies under the scrolling traces is one layer, drawn once.
    setOpaque(true);
    // One rectangle spans the display and the panel below it, because a frozen scope draws its
    // inspection there.
    setBounds(display::displayArea.getUnion(display::lowerPanel));
}

// Takes canvas units and subtracts the view's position: with the view at (20, 100), canvas point
// (50, 130) is local (30, 30).
void KickScopeView::repaintCanvas(juce::Rectangle<int> area)
{
    repaint(area - getPosition());
}

// Uses the time of the last refresh so that deadlines set between refreshes run on the clock that
// later checks them. Until a first refresh has set it, the high-resolution counter stands in.
double KickScopeView::now() const
{
    return lastRefreshMs >= 0.0 ? lastRefreshMs : juce::Time::getMillisecondCounterHiRes();
}

// The model has to change first, since entered reads it to set the buttons.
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

// A length that matches no span falls back on index 2. The host is not told, as it is in setSpan,
// because a restored span is not a new choice.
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

// The settings as they stand now, used both to stamp a capture and to compare a capture with the
// present.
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
    // Already in the wanted state: the buttons are refreshed, but the view position, the ruler and
    // the input state are left alone.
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
    input.reset();
    overviewPainter.invalidate();
    // The painter's cached trace paths are keyed by this number, so raising it keeps the paths of
    // the previous window from being reused.
    ++generation;
    reportCopiedUntilMs = 0.0;
    controls.copyReport.setButtonText("Copy report");
    updateButtons();
    // Has to follow updateButtons, which brings hitOutOfView up to date. The host is told here in
    // any case, because the frozen state may have changed while hitOutOfView did not.
    host.scopeStateChanged(frozen, hitOutOfView);
    if (overview != nullptr)
        overview->viewChanged();
    repaint();
}

// Derives all button texts, toggles and enabled states afresh from the model, the navigation and
// the live settings, so it can be called after any change. The host hears of it when the selected
// hit goes out of view or comes back.
void KickScopeView::updateButtons()
{
    const auto& shot = model.freezeSnapshot();
    const bool frozen = shot.isFrozen();
    const auto live = liveFreezeSettings();
    const auto state = face.faceState();

    const auto freeze = scope::freezeButtonTexts(shot, live, state.kickCurve);
    controls.freeze.setButtonText(freeze.text);
    controls.freeze.setTitle(freeze.title);
    controls.freeze.setDescription(freeze.description);
    controls.freeze.setTooltip(freeze.tooltip);
    controls.freeze.setToggleState(frozen, juce::dontSendNotification);
    // The badge is painted from this stored text, so it needs a repaint when the text differs and
    // not otherwise.
    if (freeze.status != frozenStatus)
    {
        frozenStatus = freeze.status;
        repaintCanvas(display::frozenBadge);
    }

    const auto& capture = model.capture();
    const auto next = scope::nextHitButtonTexts(capture.isArmed(), state.kickCurve);
    controls.nextHit.setButtonText(next.text);
    controls.nextHit.setTitle(next.title);
    controls.nextHit.setTooltip(next.tooltip);
    controls.nextHit.setDescription(next.description);
    controls.nextHit.setToggleState(capture.isArmed(), juce::dontSendNotification);
    controls.nextHit.setEnabled(state.kickMode && !frozen);

    const int count = shot.retainedHitCount(), selected = shot.getSelectedHit();
    // The arrows stop at the ends: with 3 hits, hit 0 disables Previous and hit 2 disables Next.
    // With no selection (-1) both stay enabled, and stepHit picks the end to start from.
    controls.previousHit.setEnabled(frozen && count > 0 && selected != 0);
    controls.nextHitArrow.setEnabled(frozen && count > 0 && selected != count - 1);
    controls.copyReport.setEnabled(frozen && shot.getValidFrameCount() > 0);

    bool findShown = false;
    if (frozen && selected >= 0)
    {
        const int frame = shot.retainedHit(selected);
        if (!navigation.isInView(frame))
        {
            // The last argument tells whether the hit lies before the visible range, as opposed to
            // after it.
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
        // Stored before the host is called, so that if the host comes back into updateButtons it
        // finds no change and the call does not repeat.
        hitOutOfView = findShown;
        host.scopeStateChanged(frozen, hitOutOfView);
    }
}

// Common ending for span, hit and position changes. The inspection panel is repainted just for a
// frozen scope, the one state in which it is drawn here.
void KickScopeView::viewChanged()
{
    if (overview != nullptr)
        overview->viewChanged();
    updateButtons();
    repaintCanvas(display::displayArea);
    if (navigation.isFrozen())
        repaintCanvas(display::inspectionPanel);
}

void KickScopeView::setSpan(int index, std::optional<double> overviewFrame,
                            std::optional<double> pointerFraction)
{
    index = juce::jlimit(0, 2, index);
    const bool changed = navigation.setSpan(index, overviewFrame, pointerFraction);
    // Lit even if the span stays the same, so the button always agrees with the navigation.
    controls.spans[(size_t)index]->setToggleState(true, juce::dontSendNotification);
    if (!changed)
        return;
    host.scopeSpanChosen();
    viewChanged();
}

void KickScopeView::selectHit(int index)
{
    const auto& shot = model.freezeSnapshot();
    // A live scope has no hits to select, and a refusal by the model leaves the view untouched.
    if (!shot.isFrozen() || !model.selectHit(index))
        return;
    navigation.setPreviewHit(-1);
    navigation.clearKeyboardMark();
    // A negative index leaves the view where it is, as there is no frame to show.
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
    // With 4 hits and none selected, next gives 0 and previous gives 3. From hit 3, next gives 4,
    // which is out of range and ignored, so stepping does not wrap around.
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
    // Scrolls back to the hit without changing the selection, and redraws only if the view really
    // moved.
    if (navigation.setViewEnd(navigation.viewEndShowing(shot.retainedHit(shot.getSelectedHit()))))
        viewChanged();
}

// Outside Kick mode nothing is toggled, but the button and the status area are still brought up to
// date.
void KickScopeView::toggleNextHitCapture()
{
    if (face.faceState().kickMode)
        model.toggleNextHitCapture(plinth.getMetering().scopeHistory(), now());
    updateButtons();
    repaintCanvas(captureStatusRepaint);
}

void KickScopeView::copyReport()
{
    const auto& shot = model.freezeSnapshot();
    // The same condition that enables the button, repeated so that a call from elsewhere obeys it
    // too.
    if (!shot.isFrozen() || shot.getValidFrameCount() <= 0)
        return;
    const auto& ruler = navigation.getRuler();
    const scope::RulerRange range{ruler.lo(), ruler.hi()};
    // The report takes a ruler range only while the ruler is active; null stands for no
    // measurement. The range is a local, so the pointer is good for this call alone.
    juce::SystemClipboard::copyTextToClipboard(
        scope::buildScopeReport(model.window(), shot, ruler.active ? &range : nullptr));
    controls.copyReport.setButtonText("Copied");
    reportCopiedUntilMs = now() + reportConfirmMs;
}

//==============================================================================
// Refresh

void KickScopeView::refresh(double nowMs, double elapsedMs)
{
    // Set first, so that now() returns this refresh's time in everything called below.
    lastRefreshMs = nowMs;
    // Zero means that no confirmation is showing.
    if (reportCopiedUntilMs > 0.0 && nowMs >= reportCopiedUntilMs)
    {
        reportCopiedUntilMs = 0.0;
        controls.copyReport.setButtonText("Copy report");
    }

    // The Threshold highlight tints the band between the detector lines.
    const float threshold = parameters.realValue(hp::threshold);
    // Compares the value itself, so a change from any source starts the highlight, not just a drag
    // of the slider.
    if (threshold != shownThreshold)
    {
        shownThreshold = threshold;
        thresholdChangedAt = nowMs;
    }
    // Besides pointer and focus, a change keeps the highlight up for 420 ms: one seen at 1000
    // holds it until 1420, after which it falls back.
    const bool thresholdActive = input.isThresholdDragging() || controls.threshold.isMouseOverOrDragging() ||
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
    // Once the highlight has settled the value stops changing, and so do the repaints.
    if (recovery != recoveryHighlight)
    {
        recoveryHighlight = recovery;
        repaintCanvas(display::followDiagram);
    }
    if (highlight != thresholdHighlight)
    {
        thresholdHighlight = highlight;
        // A frozen scope keeps its own threshold, so the highlight moves on without asking for a
        // repaint.
        if (!frozen)
            repaintCanvas(geo::keyLane.toNearestInt().expanded(4, 2));
    }

    if (frozen)
    {
        // The Resume button and the badge compare the capture with the live settings.
        if (const auto live = liveFreezeSettings(); !sameSettings(live, shownLiveSettings))
        {
            // Remembers the last settings seen, not those of the capture, so the buttons are
            // refreshed once per change and not at every refresh.
            shownLiveSettings = live;
            updateButtons();
        }
        // Leaves before the poll, so the captured window and the generation stay put and the
        // cached paths remain valid.
        return;
    }

    int span = spanMsOf(navigation);
    const auto update =
        model.pollScope(plinth.getMetering().scopeHistory(), liveFreezeSettings(), span, nowMs);
    // The poll can change the span by itself. Its length is mapped back to an index, and then the
    // button and the host follow as after a click.
    if (update.spanChanged)
    {
        for (int i = 0; i < 3; ++i)
            if (scope::ScopeNavigation::spanMs[(size_t)i] == span)
                navigation.restoreSpan(i);
        controls.spans[(size_t)navigation.getSpanIndex()]->setToggleState(true, juce::dontSendNotification);
        host.scopeSpanChosen();
    }
    // The poll can also freeze the scope. entered then resets the view and repaints all of it, so
    // the finer updates below are not needed.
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
        if (const auto state = face.faceState(); state.kickWaveform > 0)
        {
            // The waveform lane's scale follows its contents.
            const float waveScale = scope::KickScopePainter::liveWaveScale(paintState(state)).scale;
            // The scale labels lie outside the scrolling traces, so they are repainted when the
            // scale changes and not with every window.
            if (waveScale != shownWaveScale)
            {
                shownWaveScale = waveScale;
                repaintCanvas(display::scopeLaneLabels);
            }
        }
    }
    if (update.captureChanged)
        updateButtons();
    // The wait indicator needs the status area redrawn but alters no button.
    if (update.captureChanged || update.waitIndicator)
        repaintCanvas(captureStatusRepaint);
}

//==============================================================================
// Painting

scope::ScopePaintState KickScopeView::paintState(const FaceState& state) const
{
    // Holds pointers into the model and the navigation, so it is built for each paint and must not
    // be kept.
    scope::ScopePaintState s;
    s.window = &model.window();
    s.snapshot = &model.freezeSnapshot();
    s.navigation = &navigation;
    s.capture = &model.capture();
    s.windowGeneration = generation;
    s.windowEndSeq = model.windowEndSeq();
    s.follow = !state.kickCurve;
    s.kickWaveform = state.kickWaveform;
    s.depthDb = parameters.realValue(hp::depth);
    s.thresholdDb = parameters.realValue(hp::threshold);
    s.thresholdHighlight = thresholdHighlight;
    s.thresholdDragging = input.isThresholdDragging();
    s.depthHovered = state.depthHovered;
    s.hitFlash = state.hitFlash;
    s.hoverX = input.getHoverX();
    s.overviewHovered = input.isOverviewHovered();
    s.overviewDragging = input.isOverviewDragging();
    // The overview is absent until setOverview has been called.
    s.overviewFocused = overview != nullptr && overview->hasKeyboardFocus(false);
    s.showToast = state.historyMessageShown();
    return s;
}

void KickScopeView::paint(juce::Graphics& g)
{
    // Moves the origin so that drawing uses canvas units. It has to come before the clip is read,
    // because the clip is compared with rectangles in those units.
    g.setOrigin(-getPosition());
    const bool frozen = navigation.isFrozen();
    const auto state = face.faceState();
    const auto s = paintState(state);
    // Live, the layer under the traces covers its area whole: a repaint of the traces (every new window)
    // draws beneath them only the few rows above it.
    const auto clip = g.getClipBounds();
    const auto& layer = scope::KickScopePainter::liveLayerArea;
    if (frozen || !layer.contains(clip))
    {
        const juce::Graphics::ScopedSaveState outside(g);
        // If the clip sticks out of the layer at the top alone, just those rows are drawn here.
        // With a layer starting at y 160, a clip from 150 to 300 shrinks to 150 to 160. The saved
        // state restores the full clip for paintLive.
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
                drawThemeText(g, "LIVE DUCKING", display::displayTitle, 21.0f, Palette::ivory,
                              juce::Justification::centredLeft, true);
                painter.paintLiveOutside(g, s);
            }
        }
    }
    if (!frozen)
        painter.paintLive(g, s, [this](juce::Graphics& under) { host.paintUnderneath(under, false); });
    // Comes after the traces so that the title row's texts lie on top of them.
    if (g.clipRegionIntersects(display::displayArea))
    {
        painter.paintStatusRow(g, s, frozenStatus);
        if (frozen)
            overviewPainter.paint(g, s);
        else if (state.historyMessageShown())
            display::paintHistoryMessage(g, state.historyMessage);
    }
    // The diagram belongs to the live Follow mode. The top of the parameter's range is passed
    // along with the current value.
    if (!state.kickCurve && !frozen && g.clipRegionIntersects(display::followDiagram))
    {
        const auto& range = parameters.parameter(hp::recovery).getNormalisableRange();
        display::paintFollowDiagram(g, parameters.realValue(hp::recovery), range.end, recoveryHighlight);
    }
    if (frozen && g.clipRegionIntersects(display::lowerPanel))
        scope::paintCapturedInspection(g, paintState(state));
}

} // namespace quill
