// libFuzzer target for restoring a saved session. The first byte picks how the rest is fed: as the host's
// raw memory block, or as XML text wrapped in the plug-in's binary header exactly as it stores it (so the
// fuzzer reaches the parsing of every element instead of stopping at the header). The text is wrapped
// byte for byte, not parsed and rewritten, so malformed XML reaches the plug-in's own reader.
#include "processor/ParameterIds.h"
#include "processor/PlinthProcessor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{

juce::ScopedJuceInitialiser_GUI* juceRuntime = nullptr;
quill::PlinthProcessor* processor = nullptr;

[[noreturn]] void violated(const char* what)
{
    std::fprintf(stderr, "invariant violated: %s\n", what);
    std::abort();
}

void checkInvariants(quill::PlinthProcessor& p)
{
    for (auto* parameter : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter);
        const float normalised = parameter->getValue();
        if (!std::isfinite(normalised) || normalised < 0.0f || normalised > 1.0f)
            violated("normalised parameter value outside 0..1");
        const float raw = p.parameters.getRawParameterValue(ranged->getParameterID())->load();
        const auto& range = ranged->getNormalisableRange();
        if (!std::isfinite(raw) || raw < range.start || raw > range.end)
            violated("parameter value outside its range");
    }

    const auto s = p.getEditorSettings();
    const auto oneOf = [](int v, std::initializer_list<int> allowed) {
        for (int a : allowed)
            if (v == a)
                return true;
        return false;
    };
    if (s.width < 0 || !oneOf(s.snap, {0, 4, 8, 16}) || !oneOf(s.patternSnap, {0, 8, 16, 32})
        || !oneOf(s.scopeMs, {500, 1000, 2000}) || s.waveform < 0 || s.waveform > 6 || s.kickWaveform < 0
        || s.kickWaveform > 6)
        violated("editor settings outside their valid sets");

    const auto c = p.getComparisonState();
    if (c.valid)
        for (float v : c.values)
            if (!std::isfinite(v) || v < 0.0f || v > 1.0f)
                violated("comparison value outside 0..1");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    processor = new quill::PlinthProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 20)
        return 0;
    const bool asXmlText = (data[0] & 1) != 0;
    const auto* body = data + 1;
    const int bodySize = (int) size - 1;

    if (asXmlText)
    {
        // Header of the framework's XML-in-binary format: magic number, text length, text, terminator.
        juce::MemoryOutputStream block;
        block.writeInt(0x21324356);
        block.writeInt(bodySize);
        block.write(body, (size_t) bodySize);
        block.writeByte(0);
        processor->setStateInformation(block.getData(), (int) block.getDataSize());
    }
    else
    {
        processor->setStateInformation(body, bodySize);
    }

    checkInvariants(*processor);

    // Whatever was accepted must save and restore again.
    juce::MemoryBlock saved;
    processor->getStateInformation(saved);
    processor->setStateInformation(saved.getData(), (int) saved.getSize());
    checkInvariants(*processor);
    return 0;
}
