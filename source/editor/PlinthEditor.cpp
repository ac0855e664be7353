#include "editor/PlinthEditor.h"

#include "PlinthBinaryData.h"
#include "processor/BuildInfo.h"
#include "processor/PlinthProcessor.h"

namespace quill
{

PlinthEditor::PlinthEditor(PlinthProcessor& owner) : juce::AudioProcessorEditor(owner), plinth(owner)
{
    identity = juce::Drawable::createFromImageData(PlinthBinaryData::PLINTHIdentity_svg,
                                                   PlinthBinaryData::PLINTHIdentity_svgSize);
    setSize(designWidth, designHeight);
}

PlinthEditor::~PlinthEditor() = default;

void PlinthEditor::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff12161e));
    if (identity != nullptr)
        identity->drawWithin(g, juce::Rectangle<float>(24.0f, 18.0f, 214.0f, 48.0f), juce::RectanglePlacement::xLeft,
                             1.0f);
    g.setColour(juce::Colour(0xff8a93a3));
    g.setFont(13.0f);
    g.drawText(getBuildVersionText(), getLocalBounds().removeFromTop(84).reduced(24, 0),
               juce::Justification::centredRight);
}

} // namespace quill
