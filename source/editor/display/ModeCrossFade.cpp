#include "editor/display/ModeCrossFade.h"

#include "editor/look/ThemeHelpers.h"

namespace quill::display
{

void ModeCrossFade::begin(juce::Component& face)
{
    if (!face.isShowing())
        return;
    // A switch during a fade pictures the face with the fade still on it, so the change stays continuous.
    const auto* peer = face.getPeer();
    const float displayScale = peer != nullptr ? (float)peer->getPlatformScaleFactor() : 1.0f;
    const float scale = juce::Component::getApproximateScaleFactorForComponent(&face) * displayScale;
    oldFace = face.createComponentSnapshot(face.getLocalBounds(), true, scale);
    amount = oldFace.isValid() ? 1.0f : 0.0f;
}

bool ModeCrossFade::step(double elapsedMs)
{
    if (amount <= 0.0f)
        return false;
    amount = approachValue(amount, 0.0f, (float)elapsedMs, timeConstantMs);
    if (amount <= 0.0f)
        oldFace = {}; // the fade has ended: the picture goes
    return true;
}

void ModeCrossFade::paintOver(juce::Graphics& g, juce::Rectangle<int> area) const
{
    if (amount <= 0.0f || !oldFace.isValid())
        return;
    g.setOpacity(amount);
    g.drawImage(oldFace, area.toFloat());
}

} // namespace quill::display
