#include "editor/display/HistoryMessage.h"

#include "editor/look/ThemeHelpers.h"

namespace quill::display
{

void paintHistoryMessage(juce::Graphics& g, const HistoryMessage& message)
{
    fillAndStrokeRoundedRect(g, {92.0f, 327.0f, 700.0f, 17.0f}, Palette::inkBlack, Palette::lineGrey, 3.0f);
    drawThemeText(g, message.redo ? "Redone" : "Undone", {96.0f, 327.0f, 43.0f, 17.0f}, 10.5f,
                  Palette::amberLight, juce::Justification::centredLeft, true);
    drawThemeText(g, message.label, {143.0f, 327.0f, 645.0f, 17.0f}, 11.5f, Palette::ivory,
                  juce::Justification::centredLeft, true);
}

} // namespace quill::display
