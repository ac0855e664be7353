#pragma once

#include "editor/display/PanelLabels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quill::display
{

// Everything of the face that changes only with the mode, the labels or the scale: the panels, the header
// with its mark and title, and the panels' captions. It is drawn once into an image at the screen's pixel
// scale and from then on only blitted, until the labels or the scale change.
class FaceBackground
{
public:
    // Reads the mark (the wordmark's left part, without its lettering) from the embedded artwork.
    FaceBackground();

    // Draws the face's background over the whole design canvas for the captions `labels` describe.
    void paint(juce::Graphics& g, const PanelLabelState& labels);

private:
    const juce::Image& layerFor(float scale, const PanelLabelState& labels);

    std::unique_ptr<juce::Drawable> mark;
    juce::Image layer;
    float layerScale = 0.0f;
    PanelLabelState layerLabels;
};

} // namespace quill::display
