#include "HostedPlugin.h"
#include "RealtimeGuard.h"

#include "hosting/Vst3Bundle.h"
#include "processor/ParameterIds.h"
#include "processor/PlinthProcessor.h"

#include <gtest/gtest.h>

namespace conformance
{

std::unique_ptr<juce::AudioPluginInstance> loadPlugin(double sampleRate, int blockSize)
{
    static juce::PluginDescription description;
    static bool scanned = false;
    juce::VST3PluginFormat format;
    if (!scanned)
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile(
            types, quill::hosting::vst3ModuleToLoad(juce::File(PLINTH_VST3_PATH)).getFullPathName());
        if (types.isEmpty())
        {
            ADD_FAILURE() << "no VST3 plug-in in " << PLINTH_VST3_PATH;
            return nullptr;
        }
        description = *types[0];
        scanned = true;
        const auto binary =
            quill::hosting::vst3Binary(juce::File(PLINTH_VST3_PATH)).getFullPathName().toStdString();
        EXPECT_TRUE(realtime_guard::watchPluginBinary(binary)) << "no symbols of our code in " << binary;
    }
    juce::String error;
    auto plugin = format.createInstanceFromDescription(description, sampleRate, blockSize, error);
    if (plugin == nullptr)
        ADD_FAILURE() << "could not load the VST3: " << error;
    return plugin;
}

int parameterIndex(const char* id)
{
    for (size_t i = 0; i < quill::presetOrder.size(); ++i)
        if (juce::String(quill::presetOrder[i]) == id)
            return (int)i;
    return -1;
}

void setParameter(juce::AudioPluginInstance& plugin, const char* id, float realValue)
{
    static quill::PlinthProcessor reference; // ranges only
    auto* ours = reference.parameters.getParameter(id);
    const int index = parameterIndex(id);
    ASSERT_TRUE(ours != nullptr && index >= 0) << id;
    plugin.getParameters()[index]->setValue(ours->convertTo0to1(realValue));
}

} // namespace conformance
