/*
 * Looks for the user guide at fixed paths and opens it with the system's handler. findUserGuide
 * tries the installed file first and the build's second, and openUserGuide starts whichever it
 * returns.
 */
#include "editor/platform/UserGuide.h"

namespace quill
{

juce::File findInstalledUserGuide()
{
#if JUCE_WINDOWS
    // Where the installer puts it.
    const juce::File candidates[]{juce::File::getSpecialLocation(juce::File::globalApplicationsDirectory)
                                      .getChildFile("VELTRAN/PLINTH/guide/guide.md")};
#else
    const juce::File candidates[]{
        juce::File("/usr/share/doc/plinth/guide.md"),
        juce::File("/usr/local/share/doc/plinth/guide.md"),
        juce::File::getSpecialLocation(juce::File::userHomeDirectory)
            .getChildFile(".local/share/doc/plinth/guide.md"),
    };
#endif
    // The first existing file wins, so the order of the list is its priority.
    for (const auto& file : candidates)
        if (file.existsAsFile())
            return file;
    // A default File does not exist on disk, so callers test existsAsFile() to detect failure.
    return {};
}

juce::File findBuildUserGuide()
{
#if defined(PLINTH_BUILD_GUIDE) && defined(PLINTH_SOURCE_GUIDE)
    for (const auto* path : {PLINTH_BUILD_GUIDE, PLINTH_SOURCE_GUIDE})
        if (const juce::File file{juce::String(juce::CharPointer_UTF8(path))}; file.existsAsFile())
            return file;
#endif
    return {};
}

juce::File findUserGuide()
{
    const auto installed = findInstalledUserGuide();
    return installed.existsAsFile() ? installed : findBuildUserGuide();
}

bool openUserGuide()
{
    const auto guide = findUserGuide();
    return guide.existsAsFile() && guide.startAsProcess();
}

} // namespace quill
