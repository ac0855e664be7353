#include "editor/display/HistoryMessage.h"

#include "editor/face/PainterLayout.h"
#include "editor/look/ThemeHelpers.h"

namespace quill::display
{

void paintHistoryMessage(juce::Graphics& g, const HistoryMessage& message)
{
    fillAndStrokeRoundedRect(g, historyBox, Palette::inkBlack, Palette::lineGrey, 3.0f);
    drawThemeText(g, message.redo ? "Redone" : "Undone", historyVerb, 10.5f, Palette::amberLight,
                  juce::Justification::centredLeft, true);
    drawThemeText(g, message.label, historyStep, 11.5f, Palette::ivory, juce::Justification::centredLeft,
                  true);
}

} // namespace quill::display
