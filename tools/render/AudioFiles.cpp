#include "AudioFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace quill::render
{
namespace
{

bool replaceWith(const juce::TemporaryFile& temp, const juce::File& target, juce::String& error)
{
    if (!temp.overwriteTargetFileWithTemporary())
    {
        error = "could not write " + target.getFullPathName();
        return false;
    }
    return true;
}

constexpr int maxChannels = 64;

// What the header's chunks say, read before the framework's reader sees them: that reader sizes its
// buffers for metadata chunks by what the header claims (a few bytes claiming 4 GB made it allocate 4 GB),
// and its channel-layout code steps past the end of its own list of channel types for more than 128
// channels.
struct HeaderFacts
{
    int largestChannelCount = -1; // over all format chunks; -1 when there is none
    std::string
        chunkPastTheEnd; // the first chunk other than the samples that claims more than the file holds
};

HeaderFacts readHeaderFacts(juce::InputStream& in)
{
    HeaderFacts facts;
    const auto bytesLeft = [&in] { return in.getTotalLength() - in.getPosition(); };
    char id[4] = {};
    if (in.read(id, 4) != 4 || (std::memcmp(id, "RIFF", 4) != 0 && std::memcmp(id, "RF64", 4) != 0))
        return facts;
    in.skipNextBytes(4);
    if (in.read(id, 4) != 4 || std::memcmp(id, "WAVE", 4) != 0)
        return facts;
    for (int chunk = 0; chunk < 256 && bytesLeft() >= 8; ++chunk)
    {
        in.read(id, 4);
        const auto size = (juce::uint32)in.readInt();
        // The samples may be cut short (refused later with its own message) or, in RF64, sized elsewhere.
        if (std::memcmp(id, "data", 4) != 0 && (juce::int64)size > bytesLeft())
        {
            for (const char c : id)
                facts.chunkPastTheEnd += (c >= 0x20 && c < 0x7f) ? c : '?';
            break;
        }
        if (std::memcmp(id, "fmt ", 4) == 0 && size >= 4)
        {
            in.skipNextBytes(2); // the format tag
            facts.largestChannelCount =
                std::max(facts.largestChannelCount, (int)(juce::uint16)in.readShort());
            in.skipNextBytes((juce::int64)size - 4 + (size & 1));
        }
        else
            in.skipNextBytes((juce::int64)size + (size & 1));
    }
    return facts;
}

} // namespace

bool readWav(const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate,
             juce::String& error)
{
    if (!file.existsAsFile())
    {
        error = "file not found: " + file.getFullPathName();
        return false;
    }
    auto stream = file.createInputStream();
    if (stream == nullptr)
    {
        error = "could not open " + file.getFullPathName();
        return false;
    }
    return readWav(std::move(stream), file.getFullPathName(), buffer, sampleRate, error);
}

bool readWav(std::unique_ptr<juce::InputStream> stream, const juce::String& name,
             juce::AudioBuffer<float>& buffer, double& sampleRate, juce::String& error)
{
    const auto fileBytes = stream->getTotalLength();
    const auto start = stream->getPosition();
    const auto facts = readHeaderFacts(*stream);
    if (!stream->setPosition(start))
    {
        error = "could not read " + name;
        return false;
    }
    if (!facts.chunkPastTheEnd.empty())
    {
        error = "not a readable WAV file (its \"" + juce::String(facts.chunkPastTheEnd) +
                "\" chunk runs past the end): " + name;
        return false;
    }
    if (facts.largestChannelCount > maxChannels)
    {
        error = "WAV file has an unusable header (" + juce::String(facts.largestChannelCount) +
                " channels): " + name;
        return false;
    }
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(stream.release(), true));
    if (reader == nullptr)
    {
        error = "not a readable WAV file: " + name;
        return false;
    }
    if (reader->lengthInSamples <= 0 || reader->lengthInSamples > (int64_t)1 << 31 || reader->numChannels < 1)
    {
        error = "WAV file is empty or too long: " + name;
        return false;
    }
    // The header's channel count and rate are the file's word only: a damaged one must not size the buffer
    // or reach the render.
    if (reader->numChannels > (unsigned)maxChannels ||
        !(reader->sampleRate >= 1.0 && reader->sampleRate <= 1.0e7))
    {
        error = "WAV file has an unusable header (" + juce::String(reader->numChannels) + " channels at " +
                juce::String(reader->sampleRate) + " Hz): " + name;
        return false;
    }
    // A header may promise more frames than the file holds (a cut-off download): the buffer is sized by what
    // is there, never by the promise alone.
    const auto bytesPerFrame = (int64_t)reader->numChannels * std::max(1, (int)reader->bitsPerSample / 8);
    if (fileBytes >= 0 && reader->lengthInSamples > fileBytes / bytesPerFrame)
    {
        error = "WAV file is shorter than its header says: " + name;
        return false;
    }
    buffer.setSize((int)reader->numChannels, (int)reader->lengthInSamples);
    if (!reader->read(&buffer, 0, (int)reader->lengthInSamples, 0, true, true))
    {
        error = "could not read the samples of " + name;
        return false;
    }
    sampleRate = reader->sampleRate;
    return true;
}

bool writeWav(const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate,
              juce::String& error)
{
    juce::TemporaryFile temp(file);
    {
        juce::WavAudioFormat wav;
        auto stream = temp.getFile().createOutputStream();
        if (stream == nullptr)
        {
            error = "could not create " + file.getFullPathName();
            return false;
        }
        std::unique_ptr<juce::AudioFormatWriter> writer(
            wav.createWriterFor(stream.get(), sampleRate, (unsigned int)buffer.getNumChannels(), 32, {}, 0));
        if (writer == nullptr)
        {
            error = "could not create a WAV writer for " + file.getFullPathName();
            return false;
        }
        stream.release(); // the writer owns it now
        if (!writer->writeFromAudioSampleBuffer(buffer, 0, buffer.getNumSamples()))
        {
            error = "could not write " + file.getFullPathName();
            return false;
        }
    }
    return replaceWith(temp, file, error);
}

bool writeGainCsv(const juce::File& file, const std::vector<float>& gain, double sampleRate,
                  bool perMillisecond, juce::String& error)
{
    juce::TemporaryFile temp(file);
    {
        juce::FileOutputStream out(temp.getFile());
        if (!out.openedOk())
        {
            error = "could not create " + file.getFullPathName();
            return false;
        }
        out << "time_s,gain_db\n";
        const double step = perMillisecond ? sampleRate * 0.001 : 1.0;
        for (double pos = 0.0; pos < (double)gain.size(); pos += step)
        {
            const auto index = (size_t)pos;
            const float g = gain[index];
            const double db = g > 0.0f ? 20.0 * std::log10((double)g) : -200.0;
            out << juce::String((double)index / sampleRate, 6) << "," << juce::String(db, 4) << "\n";
        }
        out.flush();
        if (out.getStatus().failed())
        {
            error = "could not write " + file.getFullPathName();
            return false;
        }
    }
    return replaceWith(temp, file, error);
}

} // namespace quill::render
