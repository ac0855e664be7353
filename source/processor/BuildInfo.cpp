#include "processor/BuildInfo.h"

#include "SourceDigest.h"

namespace quill
{

juce::String getSourceDigest()
{
    return PLINTH_SOURCE_SHA256;
}

juce::String getBuildInformationText()
{
    return juce::String(buildinfo::productName) + "\nVersion: " + buildinfo::version
           + "\nBuild: " + juce::String(buildinfo::buildNumber) + "\nChannel: " + buildinfo::channel
           + "\nSource SHA-256: " + getSourceDigest();
}

juce::String getBuildVersionText()
{
    return juce::String(buildinfo::version) + ", build " + juce::String(buildinfo::buildNumber);
}

} // namespace quill
