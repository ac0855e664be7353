#pragma once

#include "editor/controls/EditorClock.h"
#include "editor/controls/WheelRemainder.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill
{

// The editor's menus: JUCE's combo box with Space opening the menu, a notch-counting wheel and stepping
// that skips disabled items.
class ChoiceBox : public juce::ComboBox
{
public:
    ChoiceBox();

    // Moves the selection by that many enabled items (negative = towards the first item).
    virtual void stepSelection(int steps);

    bool keyPressed(const juce::KeyPress& key) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;

    double getWheelRemainder() const noexcept { return wheelSteps.fraction(); }
    EditorClock clock = systemEditorClock();

    static constexpr double standardNotch = 0.234375;

private:
    juce::Time lastWheelEventTime;
    WheelGesture wheelSteps;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChoiceBox)
};

// The waveform menus; the Theme recognises the type and sets them in a smaller font.
class WaveformSelector : public ChoiceBox
{
};

// The editor-size menu: six zoom presets, with the current window size kept by the editor so that keys
// and the wheel step from whatever size the window has, preset or not.
class ZoomSelector : public ChoiceBox
{
public:
    ZoomSelector();

    juce::String getTooltip() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void stepSelection(int steps) override;
    // The largest width the screen takes: the presets above it say they open smaller there.
    void setLargestFittingWidth(int width);

    int currentWidth = 1120;
    int currentHeight = 776;
    float currentScale = 1.0f;

private:
    void selectPreset(size_t index);
};

} // namespace quill
