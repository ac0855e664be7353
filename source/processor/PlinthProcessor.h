#pragma once

#include "engine/DuckingEngine.h"
#include "engine/EngineTypes.h"
#include "metering/MeteringHub.h"
#include "processor/Lv2PositionAdapter.h"
#include "processor/ParameterIds.h"
#include "processor/ProcessorState.h"
#include "processor/StandaloneTransport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace quill
{

class PlinthProcessor : public juce::AudioProcessor
{
public:
    PlinthProcessor();
    ~PlinthProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    // Editor records, guarded by the state lock; each setter that stores something tells the host.
    ComparisonState getComparisonState() const;
    void setComparisonState(const ComparisonState& state);
    EditorSettings getEditorSettings() const;
    void setEditorSettings(const EditorSettings& settings);
    void setEditorWidth(int width);
    int getStateRestoreCount() const noexcept { return stateRestoreCount.load(std::memory_order_acquire); }

    // Factory presets (message thread only): sets every parameter that differs, one gesture each.
    // Refuses, changing nothing, off the message thread or for an index outside 0..9.
    bool applyFactoryPreset(int index);
    // A factory preset chosen from a host's own preset menu (the LV2 presets), on whatever thread the host
    // restores state: the same values as applyFactoryPreset, set without gestures, the host being the one who
    // changes them. Refuses, changing nothing, for an index outside 0..9.
    bool loadFactoryPresetFromHost(int index);
    // Index of the first preset the parameters hold within 0.00001 (normalised), or -1.
    int findMatchingFactoryPreset() const;

    // Published results of the last block.
    CyclePositionSnapshot getCyclePosition() const noexcept { return engine.getCyclePosition(); }
    double getBeatsPerBar() const noexcept { return engine.getBeatsPerBar(); }
    std::pair<int, int> getTimeSignature() const noexcept { return engine.getTimeSignature(); }
    float getHostBpm() const noexcept { return engine.getHostBpm(); }
    const MeterReadings& getMeterReadings() const noexcept { return metering.meters(); }
    // Waveform lanes and scope frames for the editor, and the two switches the editor writes back.
    MeteringHub& getMetering() noexcept { return metering; }
    // The Standalone's own transport, which is this processor's play head there; null in a plug-in host.
    StandaloneTransport* getStandaloneTransport() noexcept { return standaloneTransport.get(); }

    // The clock that stamps each block's published position, in milliseconds: the system's unless told.
    // A tool that paints the editor over audio rendered faster than real time runs both on the audio's own
    // time, so that the playhead, the meters and the scope it shows belong to one moment.
    using MillisecondClock = double (*)();
    void setMillisecondClock(MillisecondClock clock) noexcept
    {
        blockClock.store(clock != nullptr ? clock : &systemMilliseconds, std::memory_order_release);
    }

    juce::AudioProcessorValueTreeState parameters;

private:
    bool setFactoryPresetValues(int index, bool asGestures);
    void runBlock(juce::AudioBuffer<float>& buffer, bool bypassed) noexcept;
    RawParameters readParameters() const noexcept;
    HostPosition readHostPosition(int numSamples) noexcept;
    static HostPosition fillHostPosition(const juce::AudioPlayHead::PositionInfo& info,
                                         HostPosition h) noexcept;

    // Raw-value pointers in preset order, looked up once: the audio thread never searches by ID.
    std::array<std::atomic<float>*, numParameters> raw{};

    static double systemMilliseconds() { return juce::Time::getMillisecondCounterHiRes(); }

    double hostSampleRate = 44100.0;
    std::atomic<MillisecondClock> blockClock{&systemMilliseconds};
    Lv2PositionAdapter lv2Position;                           // LV2 hosts only: see the adapter
    std::unique_ptr<StandaloneTransport> standaloneTransport; // the Standalone only
    DuckingEngine engine;
    juce::CriticalSection stateLock;
    ComparisonState comparison;
    EditorSettings editorSettings;
    std::atomic<int> stateRestoreCount{0};

    // Declared last so that it goes first: the scope history's heap block is freed before the state lock
    // and the parameters.
    MeteringHub metering;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PlinthProcessor)
};

} // namespace quill
