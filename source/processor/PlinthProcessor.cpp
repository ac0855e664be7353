#include "processor/PlinthProcessor.h"

#include "editor/PlinthEditor.h"
#include "processor/ParameterLayout.h"
#include "processor/ProcessorCapture.h"

#include <cmath>

namespace quill
{
namespace
{

std::atomic<float>* lookUp(juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* p = state.getRawParameterValue(id);
    jassert(p != nullptr);
    return p;
}

float load(const std::atomic<float>* p) noexcept
{
    return p != nullptr ? p->load(std::memory_order_relaxed) : 0.0f;
}

} // namespace

PlinthProcessor::PlinthProcessor()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)
                               .withInput("Kick Key", juce::AudioChannelSet::stereo(), true)),
      parameters(*this, nullptr, juce::Identifier("PLINTH"), createParameterLayout())
{
    // Cached: a lookup by ID on the audio thread walks a map of strings.
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = lookUp(parameters, presetOrder[i]);

    // The Standalone's player gives no tempo, metre or position: its transport bar does, as this play head.
    if (wrapperType == wrapperType_Standalone)
    {
        standaloneTransport = std::make_unique<StandaloneTransport>();
        setPlayHead(standaloneTransport.get());
    }
}

PlinthProcessor::~PlinthProcessor() = default;

const juce::String PlinthProcessor::getName() const
{
    return "RIZURozori PLINTH";
}

bool PlinthProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    if (layouts.inputBuses.size() != 2 || layouts.outputBuses.size() != 1)
        return false;

    const auto& mainIn = layouts.getChannelSet(true, 0);
    const auto& mainOut = layouts.getChannelSet(false, 0);
    const auto& key = layouts.getChannelSet(true, 1);

    const auto monoOrStereo = [](const juce::AudioChannelSet& set)
    { return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo(); };

    if (!monoOrStereo(mainIn))
        return false;
    if (mainOut != mainIn)
        return false;
    return key.isDisabled() || monoOrStereo(key);
}

void PlinthProcessor::prepareToPlay(double sampleRate, int)
{
    hostSampleRate = sampleRate;
    engine.prepare(sampleRate);
    metering.prepare(sampleRate);
    lv2Position.reset();
}

void PlinthProcessor::reset()
{
    engine.reset();
    metering.reset();
    lv2Position.reset();
}

void PlinthProcessor::releaseResources()
{
    metering.releaseResources();
}

void PlinthProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    midi.clear();
    runBlock(buffer, false);
}

void PlinthProcessor::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    midi.clear();
    runBlock(buffer, true);
}

RawParameters PlinthProcessor::readParameters() const noexcept
{
    return readRawParameters([this](int place) noexcept { return load(raw[(size_t)place]); });
}

HostPosition PlinthProcessor::readHostPosition(int numSamples) noexcept
{
    HostPosition h;
    h.offline = isNonRealtime();
    auto* hostPlayHead = getPlayHead();
    const auto position = hostPlayHead != nullptr ? hostPlayHead->getPosition() : juce::nullopt;

    if (wrapperType == wrapperType_LV2)
    {
        Lv2PositionReport report;
        if (position.hasValue())
        {
            report.position = fillHostPosition(*position, h);
            if (const auto frame = position->getTimeInSamples())
            {
                report.hasFrame = true;
                report.frame = *frame;
            }
            if (const auto bar = position->getBarCount())
            {
                report.hasBar = true;
                report.bar = *bar;
            }
        }
        else
        {
            report.position = h;
        }
        return lv2Position.adapt(report, numSamples, hostSampleRate);
    }

    if (!position.hasValue())
        return h;
    return fillHostPosition(*position, h);
}

HostPosition PlinthProcessor::fillHostPosition(const juce::AudioPlayHead::PositionInfo& info,
                                               HostPosition h) noexcept
{
    h.present = true;
    if (const auto bpm = info.getBpm())
    {
        h.hasBpm = true;
        h.bpm = *bpm;
    }
    if (const auto ppq = info.getPpqPosition())
    {
        h.hasPpq = true;
        h.ppq = *ppq;
    }
    if (const auto barStart = info.getPpqPositionOfLastBarStart())
    {
        h.hasLastBarStart = true;
        h.lastBarStart = *barStart;
    }
    if (const auto sig = info.getTimeSignature())
    {
        h.hasTimeSignature = true;
        h.numerator = sig->numerator;
        h.denominator = sig->denominator;
    }
    h.playing = info.getIsPlaying();
    return h;
}

void PlinthProcessor::runBlock(juce::AudioBuffer<float>& buffer, bool bypassed) noexcept
{
    const int numSamples = buffer.getNumSamples();
    if (numSamples <= 0)
        return;

    auto mainBus = getBusBuffer(buffer, false, 0);
    const int numMain = juce::jmin(2, mainBus.getNumChannels());

    int numKey = 0;
    const float* keyChannels[2] = {nullptr, nullptr};
    if (getBusCount(true) > 1)
    {
        auto keyBus = getBusBuffer(buffer, true, 1);
        numKey = juce::jmin(2, keyBus.getNumChannels());
        for (int c = 0; c < numKey; ++c)
            keyChannels[c] = keyBus.getReadPointer(c);
    }

    float* mainChannels[2] = {nullptr, nullptr};
    for (int c = 0; c < numMain; ++c)
        mainChannels[c] = mainBus.getWritePointer(c);

    AudioBlockView audio;
    audio.main = mainChannels;
    audio.numMainChannels = numMain;
    audio.key = keyChannels;
    audio.numKeyChannels = numKey;
    audio.numSamples = numSamples;

    auto taps = metering.makeTaps(numSamples, engine.getClock());
    const auto position = readHostPosition(numSamples);
    engine.processBlock(audio, readParameters(), position, bypassed,
                        blockClock.load(std::memory_order_acquire)(), taps);
    if (standaloneTransport != nullptr)
        standaloneTransport->advance(numSamples, hostSampleRate);
}

juce::AudioProcessorEditor* PlinthProcessor::createEditor()
{
    return new PlinthEditor(*this);
}

// ---- editor records -------------------------------------------------------------------------------

ComparisonState PlinthProcessor::getComparisonState() const
{
    const juce::ScopedLock lock(stateLock);
    return comparison;
}

void PlinthProcessor::setComparisonState(const ComparisonState& state)
{
    {
        const juce::ScopedLock lock(stateLock);
        comparison = state;
    }
    updateHostDisplay(ChangeDetails().withNonParameterStateChanged(true));
}

EditorSettings PlinthProcessor::getEditorSettings() const
{
    const juce::ScopedLock lock(stateLock);
    return editorSettings;
}

void PlinthProcessor::setEditorSettings(const EditorSettings& settings)
{
    {
        const juce::ScopedLock lock(stateLock);
        if (editorSettings == settings)
            return;
        editorSettings = settings;
    }
    updateHostDisplay(ChangeDetails().withNonParameterStateChanged(true));
}

void PlinthProcessor::setEditorWidth(int width)
{
    {
        const juce::ScopedLock lock(stateLock);
        if (editorSettings.width == width)
            return;
        editorSettings.width = width;
    }
    updateHostDisplay(ChangeDetails().withNonParameterStateChanged(true));
}

} // namespace quill

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new quill::PlinthProcessor();
    quill::ProcessorCapture::noteCreated(*processor);
    return processor;
}
