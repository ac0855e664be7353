#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace quill
{

// One 1/120 s frame of the Kick scope as the audio thread publishes it: 74 words, each a single 64-bit store
// of the frame's tag (upper half) and a 32-bit payload, so the editor can tell a complete frame from one that
// was overwritten while it read.
struct ScopeFrame
{
    static constexpr int numWords = 74;
    static constexpr int numBins = 8;
    static constexpr int wordsPerBin = 8;

    // Word layout.
    static constexpr int keyPeakWord = 0;
    static constexpr int reductionWord = 1; // tag bit 30: gate open, bit 31: hit
    static constexpr int hitValueWord = 2;
    static constexpr int inputMinWord = 3;
    static constexpr int inputMaxWord = 4;
    static constexpr int keyMinWord = 5;
    static constexpr int keyMaxWord = 6;
    static constexpr int hitPositionWord = 7;
    static constexpr int outputMinWord = 8;
    static constexpr int outputMaxWord = 9;
    static constexpr int firstBinWord = 10;

    // Items within a bin's eight words.
    enum BinItem : int
    {
        binInputMin = 0,
        binInputMax = 1,
        binOutputMin = 2,
        binOutputMax = 3,
        binKeyMin = 4,
        binKeyMax = 5,
        binCount = 6,
        binMinGain = 7,
    };

    static constexpr int binWord(int bin, int item) noexcept
    {
        return firstBinWord + wordsPerBin * bin + item;
    }

    // Tags use 30 bits so that word 1 keeps two flag bits; they are never 0, the value of a zeroed ring.
    static constexpr std::uint32_t tagMask = 0x3FFFFFFFu;
    static constexpr std::uint32_t gateOpenBit = 1u << 30;
    static constexpr std::uint32_t hitBit = 1u << 31;
    static constexpr std::uint32_t tagFor(std::uint64_t frameSeq) noexcept
    {
        return static_cast<std::uint32_t>(frameSeq % 1073741823u) + 1u;
    }

    std::array<std::atomic<std::uint64_t>, numWords> words{};
};

static_assert(sizeof(ScopeFrame) == 592, "a scope frame is 74 plain 64-bit words");

} // namespace quill
