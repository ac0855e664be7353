#include "editor/PlinthEditor.h"

#include "editor/AboutPanel.h"
#include "editor/Content.h"
#include "editor/Theme.h"
#include "editor/platform/DisplayRefreshCap.h"
#include "editor/platform/WindowManagerAtoms.h"
#include "processor/BuildInfo.h"
#include "processor/PlinthProcessor.h"

#include <cmath>

namespace quill
{

void PlinthEditor::ResizeLimits::resizeStart()
{
    userDragActive = true;
}

void PlinthEditor::ResizeLimits::resizeEnd()
{
    // A corner drag stores its width once, when it ends.
    userDragActive = false;
    editor.persistWidth(editor.getWidth());
}

void PlinthEditor::ResizeLimits::applyBoundsToComponent(juce::Component& component,
                                                        juce::Rectangle<int> bounds)
{
    const auto before = editor.getWidth();
    juce::ComponentBoundsConstrainer::applyBoundsToComponent(component, bounds);
    // Comparing with the width from before the call keeps plain moves from being stored.
    if (!userDragActive && !editor.applyingWidth && editor.getWidth() != before)
        editor.persistWidth(editor.getWidth());
}

PlinthEditor::PlinthEditor(PlinthProcessor& owner)
    : juce::AudioProcessorEditor(owner), plinth(owner), theme(std::make_unique<Theme>()),
      limits(std::make_unique<ResizeLimits>(*this)), hostMenu(std::make_unique<HostMenu>(*this))
{
    // Before anything of ours opens a window on the host's display (the host may have no window manager).
    ensureWindowManagerAtoms();
    display::capDisplayRefreshRate(); // before the window (and its frame timer) exists
    limits->setSizeLimits(editorsize::minWidth, editorsize::minHeight, editorsize::maxWidth,
                          editorsize::maxHeight);
    limits->setFixedAspectRatio(editorsize::aspectRatio);
    content = std::make_unique<Content>(owner, *this);

    setTitle("RIZURozori PLINTH");
    setOpaque(true);
    addAndMakeVisible(*content);
    setLookAndFeel(theme.get());

    applyEditorWidth(plinth.getEditorSettings().width);
    lastSeenWidth = getWidth();

    setConstrainer(limits.get());
    setResizable(true, true);
}

PlinthEditor::~PlinthEditor()
{
    // The panel's callback uses content, so the panel goes first. The constrainer and the
    // look-and-feel are held by raw pointer and must be detached before they are destroyed; the
    // theme goes last because content's components draw with it.
    aboutPanel.reset();
    setResizable(false, false);
    setConstrainer(nullptr);
    setLookAndFeel(nullptr);
    content.reset();
    limits.reset();
    theme.reset();
}

void PlinthEditor::persistWidth(int width)
{
    // Noted before the processor is told, so that a later resized() at this width sees no change.
    lastSeenWidth = width;
    plinth.setEditorWidth(editorsize::storedFromWidth(width));
}

void PlinthEditor::applyEditorWidth(int width)
{
    showWidth(
        juce::jlimit(limits->getMinimumWidth(), limits->getMaximumWidth(), width < 1 ? designWidth : width));
}

void PlinthEditor::applyZoomPreset(int percent)
{
    auto w = juce::roundToInt(percent * designWidth / 100.0);
    if (w < 1)
        w = designWidth;
    w = juce::jlimit(limits->getMinimumWidth(), limits->getMaximumWidth(), w);
    showWidth(w);
    // The chosen size is stored, also when this screen shows it smaller.
    lastSeenWidth = getWidth();
    plinth.setEditorWidth(editorsize::storedFromWidth(w));
}

void PlinthEditor::setScreenWorkArea(std::optional<juce::Rectangle<int>> area)
{
    givenWorkArea = area;
    showWidth(chosenWidth);
}

juce::Rectangle<int> PlinthEditor::getScreenWorkArea() const
{
    if (givenWorkArea)
        return *givenWorkArea;
    if (getPeer() == nullptr)
        return {};
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(getScreenBounds()))
        return display->userArea;
    return {};
}

void PlinthEditor::setSurroundHeight(int height)
{
    surroundHeight = juce::jmax(0, height);
    showWidth(chosenWidth);
}

void PlinthEditor::showWidth(int width)
{
    chosenWidth = width;
    auto area = getScreenWorkArea();
    if (!area.isEmpty())
        area = area.withTrimmedBottom(surroundHeight);
    const auto w = editorsize::widthFittingArea(width, area.getWidth(), area.getHeight());
    content->getHeader().getZoomSelector().setLargestFittingWidth(
        editorsize::widthFittingArea(editorsize::maxWidth, area.getWidth(), area.getHeight()));
    const juce::ScopedValueSetter<bool> applying(applyingWidth, true);
    setSize(w, editorsize::heightForWidth(w));
}

void PlinthEditor::parentHierarchyChanged()
{
    juce::AudioProcessorEditor::parentHierarchyChanged();
    // The screen the window opens on is known once it is on one: a size too large for it is clamped.
    if (fittedOnScreen || getPeer() == nullptr)
        return;
    fittedOnScreen = true;
    showWidth(chosenWidth);
}

void PlinthEditor::paint(juce::Graphics& g)
{
    // The face is opaque, but the framework leaves a child out of its parent's painting only while it is
    // unscaled: at every other zoom each frame would fill the whole repainted area here and then paint the
    // face over it. Fill only the margins the face does not cover whole pixels of.
    if (content != nullptr && content->isVisible())
    {
        const auto face = content->getBounds().toFloat().transformedBy(content->getTransform());
        g.excludeClipRegion(juce::Rectangle<int>::leftTopRightBottom(
            (int)std::ceil(face.getX()), (int)std::ceil(face.getY()), (int)std::floor(face.getRight()),
            (int)std::floor(face.getBottom())));
    }
    g.fillAll(juce::Colour(0xff202221u));
}

void PlinthEditor::resized()
{
    const auto width = getWidth(), height = getHeight();
    if (width < 1 || height < 1)
        return;
    display::capDisplayRefreshRate(); // the window reads the rate again when it is moved or resized

    const auto scale = editorsize::fitScale(width, height);
    content->setTransform(
        juce::AffineTransform::scale(scale).translated(((float)width - scale * (float)designWidth) * 0.5f,
                                                       ((float)height - scale * (float)designHeight) * 0.5f));

    auto& zoom = content->getHeader().getZoomSelector();
    zoom.currentWidth = width;
    zoom.currentHeight = height;
    zoom.currentScale = scale;
    const auto text = editorsize::zoomText(width, height);
    if (zoom.getText() != text)
        zoom.setText(text, juce::dontSendNotification);

    if (aboutPanel != nullptr)
        aboutPanel->setBounds(getLocalBounds());

    // Hosts that resize the window themselves (the VST3 wrapper sets the bounds directly, bypassing the
    // constrainer) still get their width remembered.
    if (!applyingWidth && !limits->isUserDragActive() && width != lastSeenWidth)
        persistWidth(width);
    else if (applyingWidth)
        lastSeenWidth = width;
}

void PlinthEditor::showBuildInformation()
{
    if (aboutPanel == nullptr)
    {
        aboutPanel = std::make_unique<BuildInfoOverlay>(
            [this] { content->getHeader().getAboutBadge().grabKeyboardFocus(); });
        addChildComponent(*aboutPanel);
    }
    aboutPanel->setBounds(getLocalBounds());
    aboutPanel->setInformation(getBuildInformationText());
    aboutPanel->setVisible(true);
    aboutPanel->toFront(false);
    aboutPanel->getCloseButton().grabKeyboardFocus();
}

} // namespace quill
