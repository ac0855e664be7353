// libFuzzer target for what the render tool is given: its command line and the WAV files it reads. The
// first byte chooses which: the rest is either the arguments (one per line) handed to the option parser,
// or the bytes of a WAV file handed to the reader. Either ends in an accepted result or an error message;
// a crash, a sanitizer report or an accepted value outside its documented range aborts.
#include "AudioFiles.h"
#include "RenderOptions.h"
#include "processor/Utf8Text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{

[[noreturn]] void violated(const char* what)
{
    std::fprintf(stderr, "invariant violated: %s\n", what);
    std::abort();
}

void checkOptions(const quill::render::Options& o)
{
    const auto& s = o.settings;
    if (!(s.blockSize >= 1 && s.blockSize <= 65536))
        violated("a block size outside 1..65536");
    if (!std::isfinite(s.sampleRate) || !std::isfinite(s.bpm) || !std::isfinite(s.startPpq))
        violated("a setting that is not finite");
    if (o.generateSeconds < 0.0 || o.generateSeconds > 600.0)
        violated("a generated length outside 0..600 s");
    if (o.plotWidth < 320 || o.plotWidth > 8000 || o.plotHeight < 200 || o.plotHeight > 8000)
        violated("a plot size outside its range");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool arguments = (data[0] & 1) != 0;
    ++data;
    --size;

    if (arguments)
    {
        if (!quill::isWellFormedUtf8(reinterpret_cast<const char*>(data), size))
            return -1; // the tool refuses such an argument before it becomes text; kept out of the corpus
        const auto text = juce::String::fromUTF8(reinterpret_cast<const char*>(data), (int)size);
        juce::StringArray args;
        args.addTokens(text, "\n", {});
        quill::render::Options options;
        juce::String error;
        if (quill::render::parseArguments(args, options, error))
            checkOptions(options);
        else if (error.isEmpty())
            violated("a rejection without a message");
        return 0;
    }

    juce::AudioBuffer<float> buffer;
    double sampleRate = 0.0;
    juce::String error;
    auto stream = std::make_unique<juce::MemoryInputStream>(data, size, false);
    if (quill::render::readWav(std::move(stream), "fuzzed.wav", buffer, sampleRate, error))
    {
        if (buffer.getNumChannels() < 1 || buffer.getNumSamples() < 1)
            violated("an accepted file without audio");
        if (!std::isfinite(sampleRate) || sampleRate <= 0.0)
            violated("an accepted file without a sample rate");
    }
    else if (error.isEmpty())
        violated("a rejection without a message");
    return 0;
}
