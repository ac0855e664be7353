#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quill::display
{

// The editor's heartbeat. While the display reports its frames, they drive the playhead and the refresh
// tick: one wake-up per frame, instead of a timer of our own beside them. The timer then only watches for
// the frames stopping (a hidden or minimised window, a host without them) and takes over at 60 Hz until
// they come back; on Windows it then also hands the window the repaints that would otherwise wait for the
// next frame.
class FrameClock : private juce::Timer
{
public:
    // What the clock drives.
    class Client
    {
    public:
        virtual ~Client() = default;
        // The playhead's own update, once per display frame (and from the tick while frames are missing).
        virtual void updatePlayhead(double nowMs) = 0;
        // One refresh step.
        virtual void tick(double nowMs) = 0;
    };

    FrameClock(juce::Component& face, Client& client);
    ~FrameClock() override;

    // Listens to the display's frames of `face` and starts the watchdog.
    void start();
    // Stops both, before the face goes away.
    void stop();

    // Milliseconds since the previous tick (0 for the first); notes this tick's time.
    double advance(double nowMs) noexcept;
    // No display frame has arrived for longer than the watchdog waits: the tick drives the playhead.
    bool framesMissing(double nowMs) const noexcept { return nowMs - lastFrameMs > frameTimeoutMs; }

    static constexpr double tickIntervalMs = 1000.0 / 60.0;
    static constexpr double frameTimeoutMs = 40.0;
    static constexpr int watchdogIntervalMs = 100;

private:
    void timerCallback() override;
    void displayFrame();

    juce::Component& face;
    Client& client;
    std::unique_ptr<juce::VBlankAttachment> frames;
    double lastFrameMs = -1.0e9;
    double lastTickMs = -1.0;
};

} // namespace quill::display
