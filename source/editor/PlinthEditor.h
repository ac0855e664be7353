#pragma once

#include "editor/EditorGeometry.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace quill
{

class PlinthProcessor;
class Theme;
class Content;
class BuildInfoOverlay;

// The plug-in window. Everything is laid out once on a 1120 x 776 canvas (Content) that is scaled
// uniformly into the window; the window keeps a fixed aspect ratio between 50 % and 150 %, and its width
// is remembered in the processor's editor settings.
class PlinthEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int designWidth = editorsize::designWidth;
    static constexpr int designHeight = editorsize::designHeight;

    // The window's parts, under the names its callers have always used.
    using Theme = quill::Theme;
    using Content = quill::Content;
    using BuildInfoOverlay = quill::BuildInfoOverlay;

    // The constrainer: notices the start and end of a corner drag so that the width is stored once, and
    // stores widths that reach it from elsewhere (hosts that go through it).
    class ResizeLimits : public juce::ComponentBoundsConstrainer
    {
    public:
        explicit ResizeLimits(PlinthEditor& e) : editor(e) {}
        void resizeStart() override;
        void resizeEnd() override;
        void applyBoundsToComponent(juce::Component& component, juce::Rectangle<int> bounds) override;
        bool isUserDragActive() const noexcept { return userDragActive; }

    private:
        PlinthEditor& editor;
        bool userDragActive = false;
    };

    explicit PlinthEditor(PlinthProcessor& owner);
    ~PlinthEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // Sizes the window from a stored width (0 or less = the default); never stores anything itself.
    void applyEditorWidth(int width);
    // Opens (or reopens) the About panel over the whole window.
    void showBuildInformation();
    // Applies a zoom preset chosen in the size menu and stores the resulting width.
    void applyZoomPreset(int percent);

    Content& getContent() noexcept { return *content; }
    Theme& getTheme() noexcept { return *theme; }
    ResizeLimits& getResizeLimits() noexcept { return *limits; }
    BuildInfoOverlay* getAboutPanel() noexcept { return aboutPanel.get(); }

private:
    void persistWidth(int width);

    PlinthProcessor& plinth;
    std::unique_ptr<Theme> theme;
    std::unique_ptr<ResizeLimits> limits;
    std::unique_ptr<Content> content;
    std::unique_ptr<BuildInfoOverlay> aboutPanel;
    bool applyingWidth = false;
    int lastSeenWidth = 0; // to notice host resizes that bypass the constrainer

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PlinthEditor)
};

} // namespace quill
