// JUCE's LV2 plug-in format (hosting), compiled for the host benchmark only, on top of the framework the
// plug-in's shared code already contains. Declares the same framework headers as the module's own unity file
// does before it, with LV2 hosting switched on.
#define JUCE_CORE_INCLUDE_NATIVE_HEADERS 1
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

namespace juce
{
// As the module's unity file defines it for its formats.
template <typename Callback> void callOnMessageThread(Callback&& callback)
{
    if (MessageManager::getInstance()->existsAndIsLockedByCurrentThread())
    {
        callback();
        return;
    }
    WaitableEvent completionEvent;
    MessageManager::callAsync(
        [&callback, &completionEvent]
        {
            callback();
            completionEvent.signal();
        });
    completionEvent.wait();
}
} // namespace juce

#include <juce_audio_processors/utilities/juce_FlagCache.h>

#include <juce_audio_processors/format_types/juce_LV2PluginFormat.cpp>
