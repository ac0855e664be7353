#include "editor/UserGuide.h"

namespace quill
{

juce::File findInstalledUserGuide()
{
    const juce::File candidates[]{
#if JUCE_WINDOWS
        // where the installer puts it
        juce::File::getSpecialLocation(juce::File::globalApplicationsDirectory)
            .getChildFile("VELTRAN/PLINTH/guide/guide.md"),
#endif
        juce::File("/usr/share/doc/plinth/guide.md"),
        juce::File("/usr/local/share/doc/plinth/guide.md"),
        juce::File::getSpecialLocation(juce::File::userHomeDirectory)
            .getChildFile(".local/share/doc/plinth/guide.md"),
    };
    for (const auto& file : candidates)
        if (file.existsAsFile())
            return file;
    return {};
}

bool openUserGuide()
{
    const auto guide = findInstalledUserGuide();
    return guide.existsAsFile() && guide.startAsProcess();
}

} // namespace quill
