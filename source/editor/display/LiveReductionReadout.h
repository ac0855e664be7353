#pragma once

#include "editor/display/MeterPainter.h"
#include "metering/LiveReductionHold.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill
{

// The live gain-reduction readout over the display: paints the figures of the hold it is given, and gives
// them to screen readers as static text whose title carries the values.
class LiveReductionReadout : public juce::Component
{
public:
    LiveReductionReadout();

    // "Live reduction -6.0 dB. Held peak -9.5 dB." (or " Peak releasing." while a released peak fades).
    static juce::String describe(float shownReduction, bool heldActive, float heldReduction);

    // Takes the values the readout shows; tells accessibility clients when the text changes.
    void show(float shownReduction, bool heldActive, float heldReduction);
    // The hold whose figures it paints (owned by the meter strip).
    void setHold(const LiveReductionHold* h) noexcept { hold = h; }
    // After the hold moved: repaints the lines whose text, colour or device pixels changed (the value, the
    // held peak, the bar), and tells accessibility clients.
    void refresh(float deviceScale);

    void paint(juce::Graphics& g) override;
    // Its figures, in canvas coordinates (a view that covers the readout paints them under itself).
    void paintFigures(juce::Graphics& g) const;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    const LiveReductionHold* hold = nullptr;
    display::ReadoutTexts texts;
    bool shownVisible = false, shownHeld = false;
    int shownBar = 0, shownTicks = 0;
};

} // namespace quill
