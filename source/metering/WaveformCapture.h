#pragma once

#include "engine/VectorKernels.h"
#include "metering/TaggedWord.h"
#include "metering/WaveformSnapshot.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quill
{

// One of the three Sync waveform buffers (input, key, output). The points are published words that the
// editor reads while the audio thread writes; everything else is the audio thread's own.
//
// Every stored word carries the buffer's capture tag in its upper half. Bumping the tag invalidates all
// points at once without touching 1024 x 3 words on the audio thread. Published words are stored with
// release and loaded with acquire: a reader that sees a word of a new block also sees that block's odd
// sequence number, which is what lets WaveformLanes discard the copy.
class WaveformCapture
{
public:
    static constexpr int numPoints = WaveformSnapshot::numPoints;

    // Audio thread -----------------------------------------------------------------------------------

    // The point being filled. An empty accumulator holds the extremes, so folding needs no first-sample
    // branch. A plain value, so that a sample loop can keep it in registers.
    struct Accumulator
    {
        float minimum = std::numeric_limits<float>::infinity();
        float maximum = -std::numeric_limits<float>::infinity();
        double sum = 0.0;
        std::int64_t count = 0;

        // Non-finite samples are left out so that one bad sample cannot blank a point's extrema. A -0 is
        // taken as +0, as the run folds take it, so that the extrema do not depend on the order of the
        // samples.
        void fold(float value) noexcept
        {
            if (!std::isfinite(value))
                return;
            value += 0.0f;
            minimum = std::min(minimum, value);
            maximum = std::max(maximum, value);
            sum += static_cast<double>(value);
            ++count;
        }

        // Folds in the range of a run of samples, all finite.
        void take(const vector::RunRange& run, std::int64_t samples) noexcept
        {
            minimum = std::min(minimum, run.minimum);
            maximum = std::max(maximum, run.maximum);
            sum += run.sum;
            count += samples;
        }
    };

    void clearAccumulator() noexcept { accumulator = Accumulator{}; }

    // Makes every stored point invalid. The tag never takes the value 0, which marks an empty point.
    void invalidate() noexcept
    {
        std::uint32_t next = captureTag.load(std::memory_order_relaxed) + 1u;
        if (next == 0u)
            next = 1u;
        captureTag.store(next, std::memory_order_release);
    }

    void fold(float value) noexcept { accumulator.fold(value); }

    // Stores the accumulated point; a point that received no sample is stored with tag 0, i.e. invalid.
    void commit(int index) noexcept
    {
        const auto& [minimum, maximum, sum, count] = accumulator;
        const std::uint32_t tag = count > 0 ? captureTag.load(std::memory_order_relaxed) : 0u;
        const float mean = count > 0 ? static_cast<float>(sum / static_cast<double>(count)) : 0.0f;
        auto& point = points[static_cast<std::size_t>(index)];
        point.minimum.store(packTaggedFloat(tag, minimum), std::memory_order_release);
        point.maximum.store(packTaggedFloat(tag, maximum), std::memory_order_release);
        point.mean.store(packTaggedFloat(tag, mean), std::memory_order_release);
    }

    bool enabled = false;
    Accumulator accumulator;

    // Any thread ---------------------------------------------------------------------------------------

    // Copies every point into the lane; a point is valid only when all three words carry the current tag.
    void readInto(WaveformSnapshot::Lane& lane) const noexcept
    {
        const std::uint32_t tag = captureTag.load(std::memory_order_acquire);
        for (int i = 0; i < numPoints; ++i)
        {
            const auto& point = points[static_cast<std::size_t>(i)];
            const std::uint64_t lo = point.minimum.load(std::memory_order_acquire);
            const std::uint64_t hi = point.maximum.load(std::memory_order_acquire);
            const std::uint64_t mid = point.mean.load(std::memory_order_acquire);
            auto& out = lane[static_cast<std::size_t>(i)];
            if (wordTag(lo) == tag && wordTag(hi) == tag && wordTag(mid) == tag)
                out = WaveformPoint{wordFloat(lo), wordFloat(hi), true, wordFloat(mid)};
            else
                out = WaveformPoint{};
        }
    }

private:
    struct TaggedPoint
    {
        std::atomic<std::uint64_t> minimum{0};
        std::atomic<std::uint64_t> maximum{0};
        std::atomic<std::uint64_t> mean{0};
    };

    std::array<TaggedPoint, numPoints> points{};
    std::atomic<std::uint32_t> captureTag{1};
};

} // namespace quill
