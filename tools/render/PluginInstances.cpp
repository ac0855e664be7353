#include "PluginInstances.h"

#include "hosting/Vst3Bundle.h"
#include "processor/ParameterIds.h"
#include "processor/PlinthProcessor.h"

namespace quill::render
{

std::unique_ptr<juce::AudioProcessor> createProcessor(const juce::String& vst3Path, juce::String& error)
{
    if (vst3Path.isEmpty())
        return std::make_unique<PlinthProcessor>();

    const juce::File bundle(juce::File::getCurrentWorkingDirectory().getChildFile(vst3Path));
    if (!bundle.exists())
    {
        error = "plug-in not found: " + bundle.getFullPathName();
        return nullptr;
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, hosting::vst3ModuleToLoad(bundle).getFullPathName());
    if (types.isEmpty())
    {
        error = "no VST3 plug-in found in " + bundle.getFullPathName();
        return nullptr;
    }

    juce::String message;
    auto instance = format.createInstanceFromDescription(*types[0], 48000.0, 512, message);
    if (instance == nullptr)
    {
        error = "could not load " + bundle.getFullPathName() + ": " + message;
        return nullptr;
    }
    return instance;
}

juce::Array<juce::AudioProcessorParameter*> soundParameters(juce::AudioProcessor& processor)
{
    juce::Array<juce::AudioProcessorParameter*> result;
    const auto& all = processor.getParameters();
    for (int i = 0; i < juce::jmin(all.size(), numParameters); ++i)
        result.add(all[i]);
    return result;
}

} // namespace quill::render
