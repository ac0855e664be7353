#pragma once

#include "editor/face/EditorGeometry.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace quill
{

class PlinthProcessor;
class Theme;
class Content;
class BuildInfoOverlay;
class HostMenu;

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
    // Applies a zoom preset chosen in the size menu and stores it.
    void applyZoomPreset(int percent);
    // The work area of the screen the window is on (its display's, once the window is on one), or the one
    // given here; a size above 100 % that does not fit it opens at the largest size that does, while the
    // chosen size stays stored. An empty area: the window is on no screen, nothing is clamped.
    void setScreenWorkArea(std::optional<juce::Rectangle<int>> area);
    juce::Rectangle<int> getScreenWorkArea() const;
    // Height that the window holding the editor adds around it besides its frame (the Standalone's bar).
    void setSurroundHeight(int height);
    void parentHierarchyChanged() override;

    // The host's context menu for a parameter, which the controls open on a right-click.
    HostMenu& getHostMenu() noexcept { return *hostMenu; }
    Content& getContent() noexcept { return *content; }
    ResizeLimits& getResizeLimits() noexcept { return *limits; }
    BuildInfoOverlay* getAboutPanel() noexcept { return aboutPanel.get(); }

private:
    void persistWidth(int width);

    PlinthProcessor& plinth;
    std::unique_ptr<Theme> theme;
    std::unique_ptr<ResizeLimits> limits;
    std::unique_ptr<HostMenu> hostMenu;
    std::unique_ptr<Content> content;
    std::unique_ptr<BuildInfoOverlay> aboutPanel;
    bool applyingWidth = false;
    int lastSeenWidth = 0; // to notice host resizes that bypass the constrainer
    int chosenWidth = 1120;
    bool fittedOnScreen = false; // the first time on a screen, the window is fitted to it
    int surroundHeight = 0;
    std::optional<juce::Rectangle<int>> givenWorkArea;

    // Sets the window to `width` made to fit the screen, and tells the size menu what fits.
    void showWidth(int width);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PlinthEditor)
};

} // namespace quill
