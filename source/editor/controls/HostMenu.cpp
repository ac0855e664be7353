#include "editor/controls/HostMenu.h"

namespace quill
{

juce::PopupMenu HostMenu::fallbackMenu(bool pointDial)
{
    juce::PopupMenu menu;
    menu.addItem(1, "Host automation menu unavailable", false, false);
    menu.addItem(2, "FL Studio: tweak this control, then Tools > Last tweaked", false, false);
    if (!pointDial)
        menu.addItem(3, "Choose Create automation clip in FL Studio", false, false);
    return menu;
}

HostMenu::Shown HostMenu::show(juce::AudioProcessorParameter* parameter, juce::Component& control,
                               juce::Point<int> position, bool pointDial)
{
    lastParameter = parameter;
    lastShown = Shown::nothing;
    if (!control.isEnabled() || !control.isShowing())
        return lastShown;

    if (parameter != nullptr)
        if (auto* context = editor.getHostContext())
            if (auto menu = context->getContextMenuForParameter(parameter))
            {
                menu->showNativeMenu(editor.getLocalPoint(&control, position));
                return lastShown = Shown::hostMenu;
            }

    fallbackMenu(pointDial).showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&control));
    return lastShown = Shown::fallback;
}

} // namespace quill
