#pragma once

#include "editor/controls/ChoiceBox.h"
#include "editor/editing/EditCallbacks.h"

namespace quill
{

class PlinthProcessor;

// The envelope each accepted Kick hit plays, with its Hold and Return points and a shape menu.
class KickTargetEditor : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit KickTargetEditor(PlinthProcessor& processor);

    // Ends a drag still open (its step is committed through the callbacks).
    void finishGesture() {}
    // Shows the shape of the current parameters: Custom, or the ready shape.
    void showShape(bool custom, int shapeIndex);
    ChoiceBox& getShapeBox() noexcept { return shapeBox; }
    void resized() override;

    EditCallbacks callbacks;

private:
    PlinthProcessor& processor;
    ChoiceBox shapeBox;
};

} // namespace quill
