/*
 * Sets up the Kick target component, answers questions about its geometry and turns its state into
 * a TargetPaintState for the painter. Pointer, key and menu events go to the input, which writes
 * parameters and calls back into select, setHovered and repaint. A parameter change reaches the
 * screen through the watch, which repaints, and paint then reads the curve, Depth and timing
 * afresh from the target. Loss of focus or visibility ends a drag that is still open.
 */
#include "editor/kickcurve/KickTargetEditor.h"

#include "editor/kickcurve/TargetGeometry.h"

namespace quill
{

namespace
{
const char* const keyHelp =
    "H selects Hold; R selects Return. Left and Right adjust timing; Shift gives fine steps.";
} // namespace

// A change of the curve or of Depth repaints the whole editor: the painter rebuilds the path when it finds a
// different curve, and the Depth label changes with Depth.
KickTargetEditor::KickTargetEditor(const HistoryParameters& parameters, EditRecorder& recorder)
    : target(parameters), input(*this, target, recorder), watch(target.all(), [this] { repaint(); })
{
    setTitle("Kick target envelope");
    setDescription(keyHelp);
    setTooltip(
        "H: Hold, R: Return. Arrow keys adjust; Shift is fine. Drag the square to set Hold and the circle "
        "to set Return. Changes apply on the next hit. Uses the same curve as Sync.");
    setWantsKeyboardFocus(true);
    // The component is drawn from a cached image, so a change of state shows only after repaint is
    // called for the area it touches.
    setBufferedToImage(true);
    configurePresetSelector();
}

// The owner has finished every edit before it goes; a drag's host gesture still open closes with the
// input's EditGesture, without the history, which may already be gone.
KickTargetEditor::~KickTargetEditor() = default;

void KickTargetEditor::configurePresetSelector()
{
    // Item ids count from 1, as a JUCE combo box keeps 0 for no selection: Tight is 1, Custom is
    // 4. showShape and KickTargetInput::chooseShape both rely on this numbering.
    shapeBox.addItemList({"Tight", "Smooth", "Long", "Custom"}, 1);
    shapeBox.setTitle("Kick target shape");
    shapeBox.setTooltip("Choose a starting shape without leaving Kick. Custom restores your edited Sync/Kick "
                        "target. Changes apply on the next hit.");
    shapeBox.setWantsKeyboardFocus(true);
    shapeBox.onChange = [this] { input.chooseShape(shapeBox.getSelectedId()); };
    addAndMakeVisible(shapeBox);
    showShape(target.isCustom(), juce::roundToInt(target.shapeParameter().real()));
}

void KickTargetEditor::showShape(bool custom, int shapeIndex)
{
    // Index 1 selects id 2, Smooth, and an index of 7 is limited to 2 and selects id 3, Long.
    // Without dontSendNotification, onChange would run chooseShape and write the parameters again.
    shapeBox.setSelectedId(custom ? 4 : juce::jlimit(0, 2, shapeIndex) + 1, juce::dontSendNotification);
    repaint();
}

//==============================================================================
// Geometry

juce::Rectangle<float> KickTargetEditor::getGraphArea() const
{
    return kickcurve::graphArea(getWidth(), getHeight());
}

juce::Point<float> KickTargetEditor::handlePosition(bool isReturn) const
{
    return kickcurve::handlePosition(getGraphArea(), target.curve(), isReturn);
}

float KickTargetEditor::handleReach() const
{
    return kickcurve::handleReach(juce::Component::getApproximateScaleFactorForComponent(this));
}

//==============================================================================
// What it shows

void KickTargetEditor::select(bool isReturn)
{
    // Nothing is repainted here; the input repaints after it moves a point or handles a key.
    selectedIsReturn = isReturn;
    updateDescription();
}

void KickTargetEditor::updateDescription()
{
    setDescription(juce::String(selectedIsReturn ? "Return selected. " : "Hold selected. ") + keyHelp +
                   " Changes apply on the next hit.");
    if (hasKeyboardFocus(false))
        if (auto* handler = getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
}

void KickTargetEditor::setHovered(int handle)
{
    if (handle == hovered)
        return;
    const auto graph = getGraphArea();
    const auto curve = target.curve();
    // Both the handle that loses the hover disc and the one that gains it need a repaint; -1
    // stands for no handle and is skipped.
    for (const int h : {hovered, handle})
        if (h >= 0)
            repaint(kickcurve::handleArea(graph, curve, h == kickcurve::returnHandle));
    hovered = handle;
}

void KickTargetEditor::paint(juce::Graphics& g)
{
    kickcurve::TargetPaintState state;
    state.bounds = getLocalBounds();
    state.curve = target.curve();
    state.depthDb = target.depth();
    state.selectedIsReturn = selectedIsReturn;
    state.hovered = hovered;
    state.active = hasKeyboardFocus(false) || input.isDragging();
    state.selectedTiming = target.timing(selectedIsReturn).real();
    painter.paint(g, state);
}

std::unique_ptr<juce::AccessibilityHandler> KickTargetEditor::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::group);
}

void KickTargetEditor::resized()
{
    // The painter's texts leave room for this box: at a width of 600 it spans 218 to 358, between
    // the title, which ends at 164, and the readout, which starts at 420.
    shapeBox.setBounds(getWidth() - 382, 1, 140, 24);
    painter.forgetPath();
}

void KickTargetEditor::focusGained(FocusChangeType)
{
    updateDescription();
    repaint();
}

void KickTargetEditor::focusLost(FocusChangeType)
{
    input.endDrag();
    repaint();
}

void KickTargetEditor::visibilityChanged()
{
    if (!isVisible())
        input.endDrag();
}

} // namespace quill
