/*
 * Shows the build text in a centred panel over a dimmed background and handles its buttons and
 * keys. The overlay listens for keys on its focusable parts and on itself, so Escape and Tab reach
 * one handler wherever the focus is among them. For Tab, that handler finds the focused part,
 * steps an index round the cycle and focuses the part at the new index. Copying and opening the
 * guide go through replaceable callbacks. The overlay starts hidden, and closing hides it before
 * telling the owner.
 */
#include "editor/AboutPanel.h"

#include "editor/controls/FocusOrder.h"
#include "editor/look/ThemeHelpers.h"
#include "editor/platform/UserGuide.h"
#include "processor/BuildInfo.h"

namespace quill
{

BuildInfoOverlay::BuildInfoOverlay(std::function<void()> closeCallback) : onClose(std::move(closeCallback))
{
    copyToClipboard = [](const juce::String& s) { juce::SystemClipboard::copyTextToClipboard(s); };

    setTitle("PLINTH About overlay");
    setDescription("Build information and support details. Escape closes.");
    setWantsKeyboardFocus(true);
    setFocusContainerType(juce::Component::FocusContainerType::focusContainer);
    setVisible(false);

    panel.setTitle("PLINTH About panel");
    panel.setInterceptsMouseClicks(false, true);
    addAndMakeVisible(panel);

    heading.setText("PLINTH About / Support", juce::dontSendNotification);
    heading.setFont(themeFont(18.0f, true));
    heading.setColour(juce::Label::textColourId, Palette::ivory);
    heading.setInterceptsMouseClicks(false, false);
    panel.addAndMakeVisible(heading);

    text.setTitle("PLINTH build information text");
    text.setMultiLine(true, true);
    text.setReadOnly(true);
    text.setScrollbarsShown(true);
    text.setCaretVisible(false);
    text.setFont(themeFont(14.0f));
    text.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0xff111513u));
    text.setColour(juce::TextEditor::textColourId, Palette::ivory);
    text.setExplicitFocusOrder(focus::aboutText);
    panel.addAndMakeVisible(text);

    copyButton.setButtonText("Copy build info");
    copyButton.setTitle("Copy PLINTH build information");
    copyButton.setTooltip("Copies version, build, channel and source identifier only.");
    copyButton.setExplicitFocusOrder(focus::aboutCopy);
    copyButton.onClick = [this] { copyInformation(); };
    panel.addAndMakeVisible(copyButton);

    openGuide = [] { return openUserGuide(); };
    guideButton.setButtonText("User guide");
    guideButton.setTitle("Open the PLINTH user guide");
    // The guide is looked up once, here: the tooltip and the enabled state keep this result for
    // the overlay's lifetime. An installed guide wins over the build's own, and with neither the
    // button is disabled.
    const bool guideInstalled = findInstalledUserGuide().existsAsFile();
    const auto buildGuide = findBuildUserGuide();
    guideButton.setTooltip(guideInstalled ? "Opens the user guide installed with PLINTH."
                           : buildGuide.existsAsFile()
                               ? "Opens the user guide of this build: " + buildGuide.getFullPathName()
                               : juce::String("The user guide is installed with the PLINTH package."));
    guideButton.setEnabled(guideInstalled || buildGuide.existsAsFile());
    guideButton.setExplicitFocusOrder(focus::aboutGuide);
    guideButton.onClick = [this]
    {
        if (openGuide)
            openGuide();
    };
    panel.addAndMakeVisible(guideButton);

    closeButton.setButtonText("Close");
    closeButton.setTitle("Close PLINTH About");
    closeButton.setExplicitFocusOrder(focus::aboutClose);
    closeButton.onClick = [this] { close(); };
    panel.addAndMakeVisible(closeButton);

    // JUCE offers a key to a component's listeners before the component's own keyPressed(), so
    // Escape and Tab are taken here before the text field or a button can use them.
    for (auto* part : {static_cast<juce::Component*>(&text), static_cast<juce::Component*>(&copyButton),
                       static_cast<juce::Component*>(&guideButton),
                       static_cast<juce::Component*>(&closeButton), static_cast<juce::Component*>(this)})
        part->addKeyListener(this);
}

BuildInfoOverlay::~BuildInfoOverlay()
{
    // Must name the same parts as the constructor. The members still exist while this body runs,
    // so the listeners come off before either side is destroyed.
    for (auto* part : {static_cast<juce::Component*>(&text), static_cast<juce::Component*>(&copyButton),
                       static_cast<juce::Component*>(&guideButton),
                       static_cast<juce::Component*>(&closeButton), static_cast<juce::Component*>(this)})
        part->removeKeyListener(this);
}

void BuildInfoOverlay::setInformation(const juce::String& information)
{
    text.setText(information, juce::dontSendNotification);
}

void BuildInfoOverlay::close()
{
    // Hidden first, so the callback finds the overlay already closed. An empty callback is
    // allowed.
    setVisible(false);
    if (onClose)
        onClose();
}

void BuildInfoOverlay::copyInformation()
{
    // The text is built afresh here, not read from the field, so setInformation() has no effect on
    // what is copied.
    if (copyToClipboard)
        copyToClipboard(getBuildInformationText());
}

void BuildInfoOverlay::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black.withAlpha(0.7f));
    // The panel is a plain component that draws nothing itself, so its background and frame are
    // painted here from its bounds.
    const auto r = panel.getBounds().toFloat();
    g.setColour(juce::Colour(0xff2a2d29u));
    g.fillRoundedRectangle(r, 8.0f);
    g.setColour(juce::Colour(0xff85877cu));
    strokeRoundedRect(g, r.reduced(0.5f), 8.0f, 1.0f);
}

void BuildInfoOverlay::resized()
{
    // The panel is at most 360 x 220 and leaves 12 pixels on each side of a smaller window: 300 x
    // 200 gives 276 x 176.
    const auto pw = juce::jmin(getWidth() - 24, 360);
    const auto ph = juce::jmin(getHeight() - 24, 220);
    panel.setBounds(getLocalBounds().withSizeKeepingCentre(juce::jmax(0, pw), juce::jmax(0, ph)));
    // These positions are relative to the panel. At full size the text ends at y = 164 and the
    // buttons start at 177; User guide ends at x = 254 and Close starts at 264.
    heading.setBounds(16, 10, pw - 32, 28);
    text.setBounds(16, 44, pw - 32, ph - 100);
    copyButton.setBounds(16, ph - 43, 130, 28);
    guideButton.setBounds(154, ph - 43, 100, 28);
    closeButton.setBounds(pw - 96, ph - 43, 80, 28);
}

int BuildInfoOverlay::nextFocusIndex(int current, bool backwards) noexcept
{
    if (current < 0 || current > 3)
        return backwards ? 2 : 0;
    // Adding 3 modulo 4 steps back without going negative: 0 becomes 3, and 2 becomes 1.
    return backwards ? (current + 3) % 4 : (current + 1) % 4;
}

int BuildInfoOverlay::focusedPart() const
{
    // The argument true also counts focus held by a child of the part.
    if (text.hasKeyboardFocus(true))
        return 0;
    if (copyButton.hasKeyboardFocus(true))
        return 1;
    if (guideButton.hasKeyboardFocus(true))
        return 2;
    if (closeButton.hasKeyboardFocus(true))
        return 3;
    return -1;
}

juce::Component* BuildInfoOverlay::partAt(int index)
{
    switch (index)
    {
    case 0:
        return &text;
    case 1:
        return &copyButton;
    case 2:
        return &guideButton;
    // An index outside 0 to 2 gives Close, so the result is never null and keyPressed() can use it
    // unchecked.
    default:
        return &closeButton;
    }
}

bool BuildInfoOverlay::keyPressed(const juce::KeyPress& key)
{
    return keyPressed(key, this);
}

bool BuildInfoOverlay::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        close();
        return true;
    }
    if (key.getKeyCode() == juce::KeyPress::tabKey)
    {
        const bool backwards = key.getModifiers().isShiftDown();
        auto next = nextFocusIndex(focusedPart(), backwards);
        // One extra step is enough, as index 2 is the only one skipped: forwards it leads to 3,
        // backwards to 1.
        if (next == 2 && !guideButton.isEnabled()) // no guide installed: its button is passed over
            next = nextFocusIndex(next, backwards);
        partAt(next)->grabKeyboardFocus();
        return true;
    }
    // Other keys are passed on, so the focused part can still handle them.
    return false;
}

} // namespace quill
