#include "editor/controls/HostMenu.h"

namespace quill
{

HostMenu::HostMenu(juce::AudioProcessorEditor& owner)
    : editor(owner), host(display::routingHostFor(juce::PluginHostType()))
{
}

juce::PopupMenu HostMenu::fallbackMenu(bool pointDial, display::RoutingHost host,
                                       juce::AudioProcessor::WrapperType format)
{
    // What to do instead, and (not for the point dials, whose parameter changes with the selected point) how
    // to keep a control's moves.
    struct Lines
    {
        const char* where;
        const char* record;
    };
    const auto lines = [&]() -> Lines
    {
        if (format == juce::AudioProcessor::wrapperType_Standalone)
            return {"Standalone: no host, so no automation here",
                    "Load PLINTH in a host (VST3 or LV2) to automate this control"};
        if (host == display::RoutingHost::flStudio)
            return {"FL Studio: tweak this control, then Tools > Last tweaked",
                    "Choose Create automation clip in FL Studio"};
        if (host == display::RoutingHost::ardour && format == juce::AudioProcessor::wrapperType_LV2)
            return {"Ardour: track's A button > PLINTH > this control's lane",
                    "Draw it there: Ardour does not record this window's moves for the LV2"};
        if (host == display::RoutingHost::ardour)
            return {"Ardour: track's A button > PLINTH > this control's lane",
                    "Set the lane to Write or Touch, then move this control"};
        return {"In the host's automation lanes: this control's parameter by its name",
                "Let the host record automation, then move this control"};
    }();
    juce::PopupMenu menu;
    menu.addItem(1, "Host automation menu unavailable", false, false);
    menu.addItem(2, lines.where, false, false);
    if (!pointDial)
        menu.addItem(3, lines.record, false, false);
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

    fallbackMenu(pointDial, host, editor.processor.wrapperType)
        .showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&control));
    return lastShown = Shown::fallback;
}

} // namespace quill
