#include "editor/display/MeterStripView.h"

#include "editor/display/MeterPainter.h"
#include "editor/face/DisplayGeometry.h"
#include "editor/look/ThemeHelpers.h"

#include <cmath>

namespace quill
{

namespace
{
constexpr double audioFlowMs = 200.0;
constexpr double hitFlashMs = 260.0;

} // namespace

MeterStripView::MeterStripView(const FaceStateSource& f, LiveReductionReadout& r) : face(f), readout(r)
{
    setInterceptsMouseClicks(false, false);
    setBounds(display::meterStrip);
    readout.setHold(&liveHold);
}

void MeterStripView::setRoutingHost(display::RoutingHost host)
{
    routing = display::routingLinesFor(host);
    repaint();
}

void MeterStripView::repaintCanvas(juce::Rectangle<int> area)
{
    repaint(area - getPosition());
}

void MeterStripView::paint(juce::Graphics& g)
{
    g.setOrigin(-getPosition());
    deviceScale = juce::jlimit(0.25f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto slot = [&g](int x) { return g.clipRegionIntersects(display::MeterParts::slot(x)); };
    if (slot(display::meterSlotX[0]))
        display::paintMeter(g, display::meterSlotX[0], "Program In", Palette::steelBlue, lanes[1], true,
                            shown[1].text);
    if (slot(display::meterSlotX[1]))
        display::paintMeter(g, display::meterSlotX[1], "Program Out", Palette::steelBlue, lanes[2], true,
                            shown[2].text);
    const bool statusRow = g.clipRegionIntersects(display::statusRow.expanded(0, 5));
    const auto state = face.faceState();
    if (state.kickMode)
    {
        if (slot(display::meterSlotX[2]))
            display::paintMeter(g, display::meterSlotX[2], "Kick Key", Palette::amberLight, lanes[0], false,
                                shown[0].text, state.thresholdDb);
        if (!statusRow)
            return;
        const auto text =
            display::describeKickStatus(kickStatus, state.kickCurve, poll.hostBypassed, state.depthDb,
                                        poll.curvePlaying, audioFlowing && poll.duckingNow);
        display::paintKickStatus(g, kickStatus, text, hitFlash, routing);
        return;
    }
    display::paintHostTempo(g, poll.hostBpm, bypassShown, state.playheadShown, poll.signature.first,
                            poll.signature.second);
    juce::String laneStatus;
    const int choice = state.syncWaveform;
    if (choice > 0 && state.laneStatus == LaneStatus::NotPlaying)
        laneStatus = "Start host playback to see the waveform";
    else if (choice > 0 && state.laneStatus == LaneStatus::KeyInactive)
        laneStatus = "Waveform: Kick Key input inactive";
    display::paintSyncLegend(g, choice, laneStatus);
}

void MeterStripView::resetMode()
{
    lanes[0] = PeakLane{};
    shown[0] = Shown{};
    liveHold = LiveReductionHold{};
    hitFlash = 0.0f;
    lastHitTime = -1.0e9;
    hitIntervalMs = 0.0;
    keyHeardBefore = false;
    kickStatus = {};
    repaint();
}

void MeterStripView::refresh(const display::EditorPoll& next, double nowMs, double dtSeconds)
{
    const bool tempoChanged = next.hostBpm != poll.hostBpm || next.signature != poll.signature;
    poll = next;
    const auto state = face.faceState();
    refreshMeters(nowMs, dtSeconds, state.kickMode);
    if (state.kickMode)
        refreshKickStatus(state, nowMs);
    else
    {
        // The host line shows "Host bypass"; a bypass toggled alone must reach it.
        const bool bypass = audioFlowing && poll.hostBypassed;
        if (bypass != bypassShown || tempoChanged)
            repaintCanvas(tempoChanged ? display::tempoRepaint : display::transportLine);
        bypassShown = bypass;
    }
}

void MeterStripView::refreshMeters(double nowMs, double dtSeconds, bool kick)
{
    const bool newBlock = poll.blockCount != lastBlockCount;
    if (newBlock)
    {
        lastBlockCount = poll.blockCount;
        lastBlockTime = nowMs;
    }
    audioFlowing = nowMs - lastBlockTime < audioFlowMs;

    if (liveHold.update(poll.reductionDb, poll.reductionPeakDb, newBlock, audioFlowing, nowMs, dtSeconds))
        readout.refresh(deviceScale);

    // Without blocks the meters fall from what they last showed.
    const float levels[3] = {audioFlowing ? poll.keyLevel : 0.0f, audioFlowing ? poll.inputPeak : 0.0f,
                             audioFlowing ? poll.outputPeak : 0.0f};
    const int slotX[3] = {display::meterSlotX[2], display::meterSlotX[0], display::meterSlotX[1]};
    for (int i = 0; i < 3; ++i)
    {
        const bool overCapable = i != 0;
        lanes[(size_t)i].update(levels[i], nowMs, dtSeconds, overCapable);
        if (i == 0 && !kick)
            continue; // the key meter's slot shows the host tempo in Sync mode
        refreshShown(i, slotX[i]);
    }

    if (kick && audioFlowing && poll.hitCount != 0 && poll.hitCount != lastHitCount)
    {
        hitIntervalMs = lastHitTime > 0.0 ? nowMs - lastHitTime : 0.0;
        lastHitTime = nowMs;
    }
    lastHitCount = poll.hitCount;
    const float flash =
        kick && audioFlowing
            ? (float)juce::square(juce::jlimit(0.0, 1.0, 1.0 - (nowMs - lastHitTime) / hitFlashMs))
            : 0.0f;
    if (flash != hitFlash)
    {
        hitFlash = flash;
        if (kick)
            repaintCanvas(display::statusIconRepaint);
    }
}

void MeterStripView::refreshShown(int i, int x)
{
    using Parts = display::MeterParts;
    const bool overCapable = i != 0;
    const auto& lane = lanes[(size_t)i];
    auto& s = shown[(size_t)i];
    // Only what shows counts: a digit of the value, a device pixel of the bar or of the held peak.
    if (auto text = display::meterValueText(lane.getLevel(), overCapable); text != s.text)
    {
        s.text = std::move(text);
        repaintCanvas(Parts::value(x));
    }
    const int bar = juce::roundToInt(display::meterBarWidth(lane.getLevel()) * deviceScale);
    const float heldCentre = display::meterHeldCentre(lane, overCapable);
    const int held = heldCentre < 0.0f ? -1 : juce::roundToInt(heldCentre * deviceScale);
    const bool over = overCapable && lane.isOver();
    if (bar != s.bar || held != s.held || over != s.over)
        repaintCanvas(Parts::bar(x));
    if (over != s.over)
        repaintCanvas(Parts::endLabel(x));
    if (const int marks = display::meterLitMarks(lane.getLevel()); marks != s.marks)
    {
        s.marks = marks;
        repaintCanvas(Parts::marks(x));
    }
    s.bar = bar;
    s.held = held;
    s.over = over;
}

void MeterStripView::refreshKickStatus(const FaceState& state, double nowMs)
{
    display::KickStatusInputs in;
    in.audioFlowing = audioFlowing;
    in.bypassShown = audioFlowing && poll.hostBypassed;
    in.keyActive = audioFlowing && poll.keyBusActive && !in.bypassShown;
    in.gateShown = audioFlowing && poll.followGateOpen;
    in.duckingShown = audioFlowing && poll.duckingNow;
    in.hitFlash = hitFlash;
    // The key as its meter shows it: a kick's level falls away between two hits instead of dropping to
    // silence the moment the published 50 ms hold runs out.
    in.keyLevelDb = std::max(-72.0f, lanes[0].getLevel());
    in.msSinceHit = nowMs - lastHitTime;
    in.hitIntervalMs = hitIntervalMs;
    if (!audioFlowing || !poll.keyBusActive)
        keyHeardBefore = false;
    else if (in.keyLevelDb > -72.0f || in.msSinceHit < hitFlashMs)
        keyHeardBefore = true;
    in.keyHeardBefore = keyHeardBefore;
    in.thresholdDb = state.thresholdDb;
    in.depthDb = state.depthDb;
    in.inputLevelDb = lanes[1].getLevel();
    const auto next = display::decideKickStatus(in);
    if (next.state != kickStatus.state)
        repaintCanvas(display::statusWordRepaint);
    // A figure that moves alone (the key peak does with every block) repaints only itself; anything else
    // repaints the status text, or the two routing lines.
    display::KickStatus figuresOnly = kickStatus;
    figuresOnly.keyPeak = next.keyPeak;
    figuresOnly.thresholdShown = next.thresholdShown;
    if (figuresOnly != next)
        repaintCanvas(display::routingRepaint);
    else
    {
        if (next.keyPeak != kickStatus.keyPeak)
            repaintCanvas(display::keyPeakFigure);
        if (next.thresholdShown != kickStatus.thresholdShown)
            repaintCanvas(display::thresholdFigure);
    }
    kickStatus = next;
}

} // namespace quill
