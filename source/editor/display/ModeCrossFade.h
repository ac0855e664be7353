#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill::display
{

// A switch between Sync and Kick does not jump from one face to the other: the old face, pictured just
// before the switch, fades out over the new one (time constant 38 ms, about a fifth of a second to the
// end). The picture exists only while the fade runs.
class ModeCrossFade
{
public:
    // Pictures `face` as it looks now, at the scale it is shown at. Nothing happens for a face that is not
    // on screen: there is nothing to fade from, and a picture painted off screen shows the new face at once.
    void begin(juce::Component& face);
    // Moves the fade on by `elapsedMs`; true while the face must be repainted for it.
    bool step(double elapsedMs);
    // Draws the old face over `area` at the fade's opacity (nothing once the fade has ended).
    void paintOver(juce::Graphics& g, juce::Rectangle<int> area) const;

    bool isRunning() const noexcept { return amount > 0.0f; }
    float getAmount() const noexcept { return amount; }

    static constexpr float timeConstantMs = 38.0f;

private:
    juce::Image oldFace;
    float amount = 0.0f;
};

} // namespace quill::display
