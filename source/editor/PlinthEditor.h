#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quill
{

class PlinthProcessor;

// The plug-in window: a fixed design canvas that later grows its controls.
class PlinthEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int designWidth = 1120;
    static constexpr int designHeight = 776;

    explicit PlinthEditor(PlinthProcessor& owner);
    ~PlinthEditor() override;

    void paint(juce::Graphics& g) override;

private:
    PlinthProcessor& plinth;
    std::unique_ptr<juce::Drawable> identity;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PlinthEditor)
};

} // namespace quill
