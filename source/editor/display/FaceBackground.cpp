#include "editor/display/FaceBackground.h"

#include "PlinthBinaryData.h"
#include "editor/display/LayerCache.h"
#include "editor/display/PanelPainter.h"
#include "editor/face/DisplayGeometry.h"
#include "editor/face/EditorGeometry.h"
#include "editor/look/ThemeHelpers.h"

namespace quill::display
{

FaceBackground::FaceBackground()
{
    // The header shows the wordmark's mark left of its divider; the title is lettered right of it.
    if (auto svg = juce::parseXML(juce::String::createStringFromData(
            PlinthBinaryData::PLINTHIdentity_svg, PlinthBinaryData::PLINTHIdentity_svgSize)))
    {
        svg->deleteAllChildElementsWithTagName("g"); // the lettering
        for (auto* rect : svg->getChildWithTagNameIterator("rect"))
            if (rect->getDoubleAttribute("x") > 50.0) // the lettering's underline
            {
                svg->removeChildElement(rect, true);
                break;
            }
        mark = juce::Drawable::createFromSVG(*svg);
    }
}

void FaceBackground::paint(juce::Graphics& g, const PanelLabelState& labels)
{
    const float scale = juce::jlimit(0.25f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    blitDevicePixels(g, layerFor(scale, labels), {}, scale);
}

const juce::Image& FaceBackground::layerFor(float scale, const PanelLabelState& labels)
{
    if (layer.isValid() && layerScale == scale && labels == layerLabels)
        return layer;
    layerScale = scale;
    layerLabels = labels;
    const int width = juce::roundToInt(editorsize::designWidth * scale);
    const int height = juce::roundToInt(editorsize::designHeight * scale);
    // Captions follow parameters (automation redraws this layer): keep the pixels' memory when the size
    // stays, rather than a fresh 3-MB allocation whose pages fault in again on every redraw.
    if (!layer.isValid() || layer.getWidth() != width || layer.getHeight() != height)
        layer = juce::Image(juce::Image::RGB, width, height, false);
    juce::Graphics g(layer);
    g.addTransform(juce::AffineTransform::scale(scale));
    g.fillAll(Palette::charcoal);
    drawPanel(
        g,
        juce::Rectangle<float>((float)editorsize::designWidth, (float)editorsize::designHeight).reduced(1.0f),
        0);
    paintHeaderCaptions(g, labels);
    if (mark != nullptr) // the mark alone, where it sits in the wordmark's 214 x 48 box
        mark->draw(g, 1.0f, juce::AffineTransform::translation(24.0f, 18.0f));
    paintProductTitle(g);
    drawPanel(g, displayPanel.toFloat(), 1);
    drawPanel(g, lowerPanel.toFloat(), 1);
    paintLowerPanelCaptions(g, labels);
    drawPanel(g, controlPanel.toFloat(), 2);
    paintControlPanelLabels(g, labels);
    drawPanel(g, meterStrip.toFloat(), 1);
    return layer;
}

} // namespace quill::display
