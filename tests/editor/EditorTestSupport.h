#pragma once

#include "editor/PlinthEditor.h"
#include "processor/PlinthProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace quill::testsupport
{

// Counts the processor's "non-parameter state changed" notifications, i.e. each time a width is stored.
struct StateChangeCounter : juce::AudioProcessorListener
{
    explicit StateChangeCounter(juce::AudioProcessor& p) : processor(p) { processor.addListener(this); }
    ~StateChangeCounter() override { processor.removeListener(this); }
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++count;
    }
    juce::AudioProcessor& processor;
    int count = 0;
};

// A host transport playing at 120 BPM in 4/4 from a quarter-note position the test moves on.
struct PlayingTransport : juce::AudioPlayHead
{
    double bpm = 120.0;
    double ppq = 0.0;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm(bpm);
        info.setTimeSignature(TimeSignature{4, 4});
        info.setPpqPosition(ppq);
        info.setPpqPositionOfLastBarStart(std::floor(ppq / 4.0) * 4.0);
        info.setIsPlaying(true);
        return info;
    }
};

inline juce::MouseEvent makeMouseEvent(juce::Component& c, juce::Point<float> position,
                                       juce::ModifierKeys mods, juce::Time time)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                            juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &c, &c, time, position, time, 1, false);
}

inline juce::MouseWheelDetails wheel(float deltaY, bool smooth = false, float deltaX = 0.0f)
{
    juce::MouseWheelDetails w;
    w.deltaX = deltaX;
    w.deltaY = deltaY;
    w.isReversed = false;
    w.isSmooth = smooth;
    w.isInertial = false;
    return w;
}

// A settable clock for the timed states.
struct FakeClock
{
    double now = 10000.0;
    std::function<double()> function()
    {
        return [this] { return now; };
    }
};

inline juce::Colour pixelAt(juce::Component& c, int x, int y)
{
    return c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f).getPixelAt(x, y);
}

// What a painter draws of a state that holds its bounds.
template <typename Painter, typename State> juce::Image paintedBy(Painter& painter, const State& state)
{
    juce::Image image(juce::Image::ARGB, state.bounds.getWidth(), state.bounds.getHeight(), true);
    juce::Graphics g(image);
    painter.paint(g, state);
    return image;
}

// How many pixels two pictures of the same size differ in (every pixel when the sizes differ).
inline int differingPixels(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return juce::jmax(a.getWidth() * a.getHeight(), b.getWidth() * b.getHeight());
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differing += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
    return differing;
}

inline bool isNear(juce::Colour a, juce::Colour b, int tolerance = 6)
{
    return std::abs(a.getRed() - b.getRed()) <= tolerance &&
           std::abs(a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs(a.getBlue() - b.getBlue()) <= tolerance;
}

} // namespace quill::testsupport
