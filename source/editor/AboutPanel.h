#pragma once

#include "editor/PlinthEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quill
{

// The About panel: full build information, a copy button, the user guide and Close, over the whole window. It
// is the editor's own child, so it keeps its pixel size at every zoom.
class BuildInfoOverlay : public juce::Component, public juce::KeyListener
{
public:
    explicit BuildInfoOverlay(std::function<void()> closeCallback);
    ~BuildInfoOverlay() override;

    void setInformation(const juce::String& text);
    void close();
    void copyInformation();

    void paint(juce::Graphics& g) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress& key) override;
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;

    // Focus cycle over the four focusable parts (0 text, 1 Copy, 2 User guide, 3 Close; -1 = none of them).
    static int nextFocusIndex(int current, bool backwards) noexcept;

    juce::Component& getPanel() noexcept { return panel; }
    juce::Label& getHeading() noexcept { return heading; }
    juce::TextEditor& getTextField() noexcept { return text; }
    juce::TextButton& getCopyButton() noexcept { return copyButton; }
    juce::TextButton& getGuideButton() noexcept { return guideButton; }
    juce::TextButton& getCloseButton() noexcept { return closeButton; }

    // Where Copy puts the text; the system clipboard unless replaced.
    std::function<void(const juce::String&)> copyToClipboard;
    // What User guide does; opens the installed guide unless replaced.
    std::function<bool()> openGuide;

private:
    int focusedPart() const;
    juce::Component* partAt(int index);

    juce::Component panel;
    juce::Label heading;
    juce::TextEditor text;
    juce::TextButton copyButton;
    juce::TextButton guideButton;
    juce::TextButton closeButton;
    std::function<void()> onClose;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BuildInfoOverlay)
};

} // namespace quill
