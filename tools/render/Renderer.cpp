#include "Renderer.h"
#include "RenderTitle.h"

#include "PluginInstances.h"
#include "processor/ParameterIds.h"
#include "processor/PlinthProcessor.h"

#include <cmath>

namespace quill::render
{
namespace
{

int presetIndexOf(const juce::String& id)
{
    for (int i = 0; i < numParameters; ++i)
        if (id == presetOrder[(size_t)i])
            return i;
    return -1;
}

juce::AudioChannelSet channelSetFor(int channels)
{
    if (channels == 1)
        return juce::AudioChannelSet::mono();
    if (channels == 2)
        return juce::AudioChannelSet::stereo();
    return juce::AudioChannelSet::disabled();
}

// One instance, configured and prepared for the render.
struct Instance
{
    std::unique_ptr<juce::AudioProcessor> processor;
    SimulatedTransport transport;

    bool open(const RenderSettings& settings, int mainChannels, int keyChannels, juce::String& error)
    {
        processor = createProcessor(settings.pluginPath, error);
        if (processor == nullptr)
            return false;

        auto layout = processor->getBusesLayout();
        if (layout.inputBuses.size() != 2 || layout.outputBuses.size() != 1)
        {
            error = "unexpected bus configuration";
            return false;
        }
        layout.inputBuses.getReference(0) = channelSetFor(mainChannels);
        layout.outputBuses.getReference(0) = channelSetFor(mainChannels);
        layout.inputBuses.getReference(1) = channelSetFor(keyChannels);
        if (!processor->setBusesLayout(layout))
        {
            error = "the plug-in refused " + juce::String(mainChannels) + " program and " +
                    juce::String(keyChannels) + " key channels";
            return false;
        }

        transport.sampleRate = settings.sampleRate;
        transport.bpm = settings.bpm;
        transport.tempoKnown = settings.tempoKnown;
        transport.numerator = settings.numerator;
        transport.denominator = settings.denominator;
        transport.startPpq = settings.startPpq;
        transport.playing = settings.playing;
        transport.ppqKnown = settings.ppqKnown;
        transport.samplePosition = 0;

        processor->setPlayHead(&transport);
        processor->setNonRealtime(settings.offline);
        processor->setRateAndBufferSizeDetails(settings.sampleRate, settings.blockSize);

        if (settings.state.getSize() > 0)
            processor->setStateInformation(settings.state.getData(), (int)settings.state.getSize());

        auto params = soundParameters(*processor);
        for (const auto& [id, value] : settings.parameters)
        {
            const int index = presetIndexOf(id);
            auto* reference = metadata.parameters.getParameter(id);
            if (index < 0 || index >= params.size() || reference == nullptr)
            {
                error = "unknown parameter: " + id;
                return false;
            }
            const float normalised = reference->convertTo0to1(value);
            params[index]->beginChangeGesture();
            params[index]->setValueNotifyingHost(normalised);
            params[index]->endChangeGesture();
        }

        processor->prepareToPlay(settings.sampleRate, settings.blockSize);
        return true;
    }

    PlinthProcessor metadata; // the parameter ranges, shared by both kinds of instance
};

} // namespace

bool validateParameters(const std::vector<std::pair<juce::String, float>>& parameters, juce::String& error)
{
    PlinthProcessor reference;
    for (const auto& [id, value] : parameters)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*>(reference.parameters.getParameter(id));
        if (p == nullptr)
        {
            error = "unknown parameter: " + id;
            return false;
        }
        const auto& range = p->getNormalisableRange();
        if (!std::isfinite(value) || value < range.start || value > range.end)
        {
            error = "value " + juce::String(value) + " out of range for " + id + " (" +
                    juce::String(range.start) + " to " + juce::String(range.end) + ")";
            return false;
        }
    }
    return true;
}

bool render(const RenderSettings& settings, const juce::AudioBuffer<float>& program,
            const juce::AudioBuffer<float>& key, RenderResult& result, juce::String& error)
{
    const int mainChannels = program.getNumChannels();
    const int keyChannels = key.getNumChannels();
    const int numSamples = program.getNumSamples();
    if (mainChannels < 1 || mainChannels > 2 || keyChannels > 2)
    {
        error = "program must have 1 or 2 channels and the key at most 2";
        return false;
    }
    if (!(settings.sampleRate >= 8000.0 && settings.sampleRate <= 768000.0) || settings.blockSize < 1)
    {
        error = "sample rate or block size out of range";
        return false;
    }
    if (!validateParameters(settings.parameters, error))
        return false;

    Instance audio, probe;
    if (!audio.open(settings, mainChannels, keyChannels, error) ||
        !probe.open(settings, mainChannels, keyChannels, error))
        return false;

    result.output.setSize(mainChannels, numSamples);
    result.gain.assign((size_t)numSamples, 1.0f);

    const int totalChannels = mainChannels + keyChannels;
    juce::AudioBuffer<float> block(totalChannels, settings.blockSize);
    juce::AudioBuffer<float> probeBlock(totalChannels, settings.blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < numSamples; start += settings.blockSize)
    {
        const int n = juce::jmin(settings.blockSize, numSamples - start);
        block.setSize(totalChannels, n, false, false, true);
        probeBlock.setSize(totalChannels, n, false, false, true);
        for (int c = 0; c < mainChannels; ++c)
        {
            block.copyFrom(c, 0, program, c, start, n);
            juce::FloatVectorOperations::fill(probeBlock.getWritePointer(c), 1.0f, n);
        }
        for (int c = 0; c < keyChannels; ++c)
        {
            block.copyFrom(mainChannels + c, 0, key, c, start, n);
            probeBlock.copyFrom(mainChannels + c, 0, key, c, start, n);
        }

        const double seconds = start / settings.sampleRate;
        const bool bypassed = seconds >= settings.bypassFrom && seconds < settings.bypassTo;
        for (auto* instance : {&audio, &probe})
        {
            auto& buffer = instance == &audio ? block : probeBlock;
            midi.clear();
            if (bypassed)
                instance->processor->processBlockBypassed(buffer, midi);
            else
                instance->processor->processBlock(buffer, midi);
            instance->transport.samplePosition += n;
        }

        for (int c = 0; c < mainChannels; ++c)
            result.output.copyFrom(c, start, block, c, 0, n);
        const float* g = probeBlock.getReadPointer(0);
        for (int i = 0; i < n; ++i)
            result.gain[(size_t)(start + i)] = g[i];
    }

    audio.processor->getStateInformation(result.savedState);
    result.syncMode = soundParameters(*audio.processor)[presetIndexOf("mode")]->getValue() < 0.5f;
    result.title = describeRender(*audio.processor, settings);
    audio.processor->releaseResources();
    probe.processor->releaseResources();
    return true;
}

} // namespace quill::render
