#include "editor/Content.h"

#include "PlinthBinaryData.h"
#include "editor/ThemeHelpers.h"
#include "editor/controls/AnimatedButton.h"
#include "processor/PlinthProcessor.h"

namespace quill
{

PlinthEditor::Content::Content(PlinthProcessor& processor, PlinthEditor& owner)
    : plinth(processor), editor(owner)
{
    aboutBadge.onClick = [this] { editor.showBuildInformation(); };
    addAndMakeVisible(aboutBadge);

    wordmark = juce::Drawable::createFromImageData(PlinthBinaryData::PLINTHIdentity_svg,
                                                   PlinthBinaryData::PLINTHIdentity_svgSize);
    logo = juce::ImageCache::getFromMemory(PlinthBinaryData::RIZURozoriOfficial_png,
                                           PlinthBinaryData::RIZURozoriOfficial_pngSize);

    zoomSelector.setTitle("Editor size");
    zoomSelector.setDescription("Editor zoom presets and custom window size.");
    zoomSelector.setExplicitFocusOrder(5);
    zoomSelector.setWantsKeyboardFocus(true);
    zoomSelector.setTooltip(
        "Use arrow keys or scroll to step between sizes. Press Enter or Space to open the size "
        "menu.\nDrag the bottom-right corner for a custom size.");
    zoomSelector.onChange = [this]
    {
        if (const auto id = zoomSelector.getSelectedId(); id != 0)
            editor.applyZoomPreset(id);
    };
    zoomSelector.setBufferedToImage(true);
    addAndMakeVisible(zoomSelector);

    setOpaque(true);
    setWantsKeyboardFocus(true);
    setSize(designWidth, designHeight);
    startTimerHz(60);
}

PlinthEditor::Content::~Content()
{
    stopTimer();
}

void PlinthEditor::Content::paint(juce::Graphics& g)
{
    g.fillAll(Palette::charcoal);
    if (wordmark != nullptr)
        wordmark->drawWithin(g, {24.0f, 18.0f, 214.0f, 48.0f}, juce::RectanglePlacement::xLeft, 1.0f);
}

void PlinthEditor::Content::resized()
{
    aboutBadge.setBounds(244, 54, 144, 13);
    zoomSelector.setBounds(942, 80, 126, 24);
}

void PlinthEditor::Content::tick(double nowMs)
{
    const auto elapsed = lastTickMs < 0.0 ? 0.0 : juce::jmax(0.0, nowMs - lastTickMs);
    lastTickMs = nowMs;
    stepControlAnimations(*this, nowMs, elapsed);
}

void PlinthEditor::Content::timerCallback()
{
    tick(juce::Time::getMillisecondCounterHiRes());
}

} // namespace quill
