#include "editor/display/FrameClock.h"

#include "editor/platform/RepaintHandOver.h"

namespace quill::display
{

FrameClock::FrameClock(juce::Component& faceToWatch, Client& driven) : face(faceToWatch), client(driven) {}

FrameClock::~FrameClock()
{
    stop();
}

void FrameClock::start()
{
    frames = std::make_unique<juce::VBlankAttachment>(&face, [this] { displayFrame(); });
    startTimerHz(60);
}

void FrameClock::stop()
{
    stopTimer();
    frames.reset();
}

double FrameClock::advance(double nowMs) noexcept
{
    const auto elapsed = lastTickMs < 0.0 ? 0.0 : juce::jmax(0.0, nowMs - lastTickMs);
    lastTickMs = nowMs;
    return elapsed;
}

void FrameClock::displayFrame()
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    lastFrameMs = now;
    if (getTimerInterval() != watchdogIntervalMs)
        startTimer(watchdogIntervalMs);
    // At most 60 frames a second: a faster display (or a window system that reports no rate, which JUCE
    // then drives at 100 Hz) would otherwise pay for frames nobody asked for.
    if (lastTickMs >= 0.0 && now - lastTickMs < tickIntervalMs - 2.0)
        return;
    client.updatePlayhead(now);
    client.tick(now);
}

void FrameClock::timerCallback()
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    if (now - lastFrameMs <= frameTimeoutMs)
        return;
    if (getTimerInterval() == watchdogIntervalMs)
        startTimerHz(60);
    client.tick(now);
    // Where no vertical blank comes the window may hold this tick's repaints.
    platform::paintWithoutVerticalBlank(face);
}

} // namespace quill::display
