// What the render tool is fed: WAV files of every kind a producer may have (and damaged ones), and command
// lines. Each is either taken whole or refused with a message that says why; never a crash, a partial
// buffer or a value outside its range.
#include "AudioFiles.h"
#include "RenderOptions.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace quill::render;

namespace
{

// A WAV written by the framework's own writer: the formats a producer's files come in.
juce::MemoryBlock writtenWav(int channels, int bits, double rate, int frames)
{
    juce::MemoryBlock block;
    {
        juce::WavAudioFormat wav;
        auto* stream = new juce::MemoryOutputStream(block, false);
        std::unique_ptr<juce::AudioFormatWriter> writer(
            wav.createWriterFor(stream, rate, (unsigned)channels, bits, {}, 0));
        if (writer == nullptr)
        {
            delete stream;
            return {};
        }
        juce::AudioBuffer<float> buffer(channels, frames);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frames; ++i)
                buffer.setSample(c, i, 0.5f * std::sin(0.05f * (float)i + (float)c));
        writer->writeFromAudioSampleBuffer(buffer, 0, frames);
    }
    return block;
}

// Little-endian fields of a hand-made RIFF file.
struct RiffWriter
{
    juce::MemoryOutputStream out;
    void u32(uint32_t v) { out.writeInt((int)v); }
    void u16(uint16_t v) { out.writeShort((short)v); }

    // "RIFF", its size, "WAVE" and a 16-bit format chunk of fmtBytes whose first 16 bytes are given here.
    void header(uint32_t riffBytes, uint32_t fmtBytes, uint16_t formatTag, uint16_t channels, uint32_t rate)
    {
        out.write("RIFF", 4);
        u32(riffBytes);
        out.write("WAVEfmt ", 8);
        u32(fmtBytes);
        u16(formatTag);
        u16(channels);
        u32(rate);
        u32(rate * channels * 2u);
        u16((uint16_t)(channels * 2));
        u16(16);
    }

    // A data chunk claiming `claimed` bytes and holding `present` of them.
    void data(uint32_t claimed, uint32_t present, int step)
    {
        out.write("data", 4);
        u32(claimed);
        for (uint32_t i = 0; i < present; ++i)
            out.writeByte((char)(i * (uint32_t)step));
    }
};

// The canonical 44-byte header of a 16-bit PCM file, every field given.
juce::MemoryBlock handMadeWav(uint16_t channels, uint32_t rate, uint32_t dataBytesClaimed,
                              uint32_t dataBytesPresent)
{
    RiffWriter w;
    w.header(36 + dataBytesClaimed, 16, 1, channels, rate);
    w.data(dataBytesClaimed, dataBytesPresent, 7);
    return w.out.getMemoryBlock();
}

// A WAVE_FORMAT_EXTENSIBLE header without speaker positions: the framework's reader names such channels one
// by one from its own list of channel types, whose end it passes beyond 128 of them.
juce::MemoryBlock extensibleWav(uint16_t channels)
{
    constexpr uint32_t dataBytes = 64;
    RiffWriter w;
    w.header(60 + dataBytes, 40, 0xfffe, channels, 48000);
    w.u16(22); // the extension's size
    w.u16(16); // valid bits
    w.u32(0);  // no speaker positions
    const unsigned char pcm[16]{1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71};
    w.out.write(pcm, sizeof pcm);
    w.data(dataBytes, dataBytes, 3);
    return w.out.getMemoryBlock();
}

// A 16-bit stereo file whose broadcast-metadata chunk claims far more bytes than the file holds.
juce::MemoryBlock wavWithOversizedMetadata()
{
    auto block = writtenWav(2, 16, 48000.0, 100);
    juce::MemoryOutputStream out(block, true);
    out.write("bext", 4);
    out.writeInt((int)0xfffffff0u);
    out.write("short", 5);
    return out.getMemoryBlock();
}

juce::MemoryBlock truncated(juce::MemoryBlock block, size_t bytes)
{
    block.setSize(std::min(bytes, block.getSize()));
    return block;
}

struct WavCase
{
    const char* name;
    juce::MemoryBlock bytes;
    bool accepted;
    int channels;
    double rate;
    const char* messagePart; // for a refusal
};

} // namespace

TEST(RenderInput, WavFilesAreReadWholeOrRefusedWithAReason)
{
    const WavCase cases[]{
        {"8-bit mono", writtenWav(1, 8, 44100.0, 1000), true, 1, 44100.0, ""},
        {"16-bit stereo", writtenWav(2, 16, 48000.0, 1000), true, 2, 48000.0, ""},
        {"24-bit stereo", writtenWav(2, 24, 96000.0, 1000), true, 2, 96000.0, ""},
        {"32-bit float mono", writtenWav(1, 32, 48000.0, 1000), true, 1, 48000.0, ""},
        {"one frame", writtenWav(2, 16, 48000.0, 1), true, 2, 48000.0, ""},
        {"empty file", {}, false, 0, 0.0, "not a readable WAV"},
        {"cut inside the header", truncated(writtenWav(2, 16, 48000.0, 100), 20), false, 0, 0.0,
         "not a readable WAV"},
        {"header without samples", handMadeWav(2, 48000, 0, 0), false, 0, 0.0, "empty"},
        {"promises far more samples than it holds", handMadeWav(2, 48000, 0x7ffffff0u, 64), false, 0, 0.0,
         "shorter than its header says"},
        {"cut-off download", truncated(writtenWav(2, 16, 48000.0, 1000), 2000), false, 0, 0.0,
         "shorter than its header says"},
        {"no channels", handMadeWav(0, 48000, 64, 64), false, 0, 0.0, ""},
        {"a rate of zero", handMadeWav(1, 0, 64, 64), false, 0, 0.0, ""},
        {"a rate of four billion", handMadeWav(1, 0xfffffff0u, 64, 64), false, 0, 0.0, ""},
        {"four channels without speaker positions", extensibleWav(4), true, 4, 48000.0, ""},
        {"a metadata chunk claiming 4 GB", wavWithOversizedMetadata(), false, 0, 0.0,
         "\"bext\" chunk runs past the end"},
        {"two hundred channels without speaker positions", extensibleWav(200), false, 0, 0.0,
         "unusable header (200 channels)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        juce::AudioBuffer<float> buffer;
        double rate = 0.0;
        juce::String error;
        const bool read =
            readWav(std::make_unique<juce::MemoryInputStream>(c.bytes, false), "in.wav", buffer, rate, error);
        EXPECT_EQ(read, c.accepted) << error;
        if (c.accepted)
        {
            EXPECT_EQ(buffer.getNumChannels(), c.channels);
            EXPECT_EQ(rate, c.rate);
            EXPECT_GT(buffer.getNumSamples(), 0);
        }
        else
        {
            EXPECT_TRUE(error.isNotEmpty());
            EXPECT_TRUE(error.contains(c.messagePart)) << error;
        }
    }
}

TEST(RenderInput, CommandLinesAreTakenInRangeOrRefusedWithAReason)
{
    struct Case
    {
        const char* args;
        const char* messagePart; // nullptr: accepted
    };
    const Case cases[]{
        {"--generate 2 --output o.wav --block 64 --tempo 124 --timesig 6/8 --set depth=12", nullptr},
        {"--input a.wav --key k.wav --output o.wav --plot p.png --plot-size 1600x800 --bypass 0.5:1",
         nullptr},
        {"--generate 1 --output o.wav --preset 3", nullptr},
        {"--generate", "needs a value"},
        {"--generate 0 --output o.wav", "0 to 600"},
        {"--generate 1e999 --output o.wav", "not a number"},
        {"--generate nan --output o.wav", "not a number"},
        {"--block 0", "1 to 65536"},
        {"--block 1.5", "1 to 65536"},
        {"--block 99999999999", "1 to 65536"},
        {"--tempo 5", "20 to 999"},
        {"--timesig 4/3", "N/D"},
        {"--timesig 0/4", "N/D"},
        {"--plot-size 99999999x1", "WxH"},
        {"--plot-size x", "WxH"},
        {"--bypass 2:1", "FROM:TO"},
        {"--set =3", "ID=VALUE"},
        {"--set depth=inf", "ID=VALUE"},
        {"--preset 11", "unknown preset"},
        {"--rate", "needs a value"},
        {"--start-ppq 1e400", "not a number"},
        {"--rate 6666661e666666666600", "not a number"}, // overflowed the framework's exponent
        {"--tempo 12abc", "not a number"},
        {"--tempo +124 --generate 1 --output o.wav", nullptr},
        {"--frobnicate", "unknown option"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args);
        juce::StringArray args;
        args.addTokens(c.args, " ", {});
        Options options;
        juce::String error;
        const bool taken = parseArguments(args, options, error);
        EXPECT_EQ(taken, c.messagePart == nullptr) << error;
        if (c.messagePart != nullptr)
        {
            EXPECT_TRUE(error.contains(c.messagePart)) << error;
        }
    }
}
