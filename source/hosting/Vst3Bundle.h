#pragma once

#include <juce_core/juce_core.h>

namespace quill::hosting
{

// The file to hand JUCE's VST3 hosting for a VST3 bundle. On Linux that is the bundle folder itself; the
// framework's Windows hosting (7.0.5) accepts only the module inside it,
// NAME.vst3/Contents/x86_64-win/NAME.vst3. Anything that is not a bundle folder is returned as it is.
inline juce::File vst3ModuleToLoad(const juce::File& bundle)
{
#if JUCE_WINDOWS
    if (bundle.isDirectory())
        return bundle.getChildFile("Contents").getChildFile("x86_64-win").getChildFile(bundle.getFileName());
#endif
    return bundle;
}

// The binary the bundle's code is in, for tools that read its symbols.
inline juce::File vst3Binary(const juce::File& bundle)
{
#if JUCE_WINDOWS
    return vst3ModuleToLoad(bundle);
#else
    return bundle.getChildFile("Contents/x86_64-linux")
        .getChildFile(bundle.getFileNameWithoutExtension() + ".so");
#endif
}

} // namespace quill::hosting
