// A real editor thread reading while a real audio thread writes. Everything the reader accepts must be
// exactly what one write produced; a torn copy has to be dropped, never shown.

#include "metering/ScopeHistory.h"
#include "metering/WaveformLanes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace quill
{
namespace
{

// Every value of frame s is derived from s, so a frame mixed from two writes cannot pass as either.
float frameValue(std::uint64_t s)
{
    // Adding 1 keeps the value above zero, since writeFrame divides by it. Whole numbers up to
    // 100000 and their halves and quarters are exact in a float, so the checks can compare without
    // a tolerance. Values repeat only after 100000 frames, more than the test writes.
    return static_cast<float>(s % 100000u) + 1.0f;
}

// Writes the 400 samples of one frame, all with the same levels, so minimum, maximum and peak are
// known for any part of the frame. The three lanes use different multiples of v, so values from
// the wrong lane show up as well.
void writeFrame(ScopeHistory& scope, std::uint64_t s)
{
    const float v = frameValue(s);
    // Every third frame has one hit at sample 7, which puts its position at 7/400 of the frame.
    const bool hit = s % 3 == 0;
    for (int i = 0; i < 400; ++i)
        scope.writeScopeSample(v, 1.0f / v, hit && i == 7, s % 2 == 0, hit ? v * 0.5f : 0.0f, true, -v, v,
                               -2 * v, 2 * v, -v / 4, v / 4);
}

::testing::AssertionResult frameConsistent(const ScopeFrameView& frame, std::uint64_t s)
{
    const float v = frameValue(s);
    // Header, levels and bins carry their own valid flags. A part the reader dropped is allowed to
    // be missing; a part marked valid must match frame s exactly.
    if (frame.valid)
    {
        const bool hit = s % 3 == 0;
        if (frame.keyPeak != v || frame.hit != hit || frame.gateOpen != (s % 2 == 0) ||
            frame.hitValue != (hit ? v * 0.5f : 0.0f))
            return ::testing::AssertionFailure() << "header of frame " << s;
    }
    if (frame.levelsValid && (frame.inputMin != -v || frame.inputMax != v || frame.keyMax != 2 * v))
        return ::testing::AssertionFailure() << "levels of frame " << s;
    // A position of -1 means that none is known, and it is accepted even for a frame with a hit.
    if (frame.hitPosition != -1.0f && frame.hitPosition != (s % 3 == 0 ? 7.0f / 400.0f : -1.0f))
        return ::testing::AssertionFailure() << "hit position of frame " << s;
    for (const auto& bin : frame.bins)
    {
        // A finished bin holds 50 samples, an eighth of the frame, and an empty one holds 0. Any
        // other count would be a bin caught halfway through its write.
        if (bin.count != 0 && bin.count != 50)
            return ::testing::AssertionFailure() << "bin count of frame " << s;
        if (bin.binValid && (bin.inputMin != -v || bin.outputMax != v / 4 || bin.keyMin != -2 * v))
            return ::testing::AssertionFailure() << "bin of frame " << s;
        // This repeats the writer's own division, so the two results are equal to the last bit.
        if (bin.gainValid && bin.minGain != 1.0f / v)
            return ::testing::AssertionFailure() << "bin gain of frame " << s;
    }
    return ::testing::AssertionSuccess();
}

TEST(MeteringConcurrency, ScopeReaderOnlyAcceptsWholeFrames)
{
    auto scope = std::make_unique<ScopeHistory>();
    // 48000 gives frames of 400 samples, the length that writeFrame fills.
    scope->setFrameThreshold(48000);
    scope->resetScopeHistory();

    constexpr std::uint64_t framesToWrite = 60000;
    std::atomic<bool> done{false};
    std::thread writer(
        [&]
        {
            // Only this thread adds frames, so the frame being filled will get the latest number
            // plus one. The reader can then work out the expected values from the number alone.
            for (std::uint64_t n = 0; n < framesToWrite; ++n)
                writeFrame(*scope, scope->latestFrameSeq() + 1);
            done.store(true);
        });

    auto window = std::make_unique<ScopeWindow>();
    int validFramesSeen = 0;
    int reads = 0;
    bool failed = false;
    while (!done.load() && !failed)
    {
        // Alternate live windows with requested ones near the end of the ring.
        const bool given = reads % 2 == 1;
        const std::uint64_t latest = scope->latestFrameSeq();
        // The result is the number of the window's last frame, and the checks count back from it.
        // The test on 250 keeps the unsigned subtraction from wrapping while few frames exist.
        const std::uint64_t end = scope->readScopeFrames(*window, latest > 250 ? latest - 250 : 0, given);
        ++reads;
        for (int k = 0; k < ScopeWindow::numFrames && !failed; ++k)
        {
            // The last slot of the window holds frame end, and slot 0 the one 239 frames earlier.
            const std::uint64_t s = end - static_cast<std::uint64_t>(ScopeWindow::numFrames - 1 - k);
            const auto ok = frameConsistent((*window)[k], s);
            if (!ok)
            {
                ADD_FAILURE() << ok.message() << " (read " << reads << ")";
                failed = true;
            }
            validFramesSeen += (*window)[k].valid ? 1 : 0;
        }
    }
    // With the writer gone nothing can be torn any more, so from here on every frame must be valid
    // and not merely consistent.
    writer.join();
    EXPECT_GT(reads, 0);

    // After the writer stops, the newest window decodes completely.
    scope->readScopeFrames(*window, 0, false);
    for (int k = 0; k < ScopeWindow::numFrames; ++k)
    {
        ASSERT_TRUE((*window)[k].valid);
        ASSERT_TRUE(
            frameConsistent((*window)[k], scope->latestFrameSeq() - static_cast<std::uint64_t>(239 - k)));
    }
    (void)validFramesSeen;
}

TEST(MeteringConcurrency, WaveformReaderOnlyAcceptsWholeBlocks)
{
    auto lanes = std::make_unique<WaveformLanes>();
    lanes->setWaveformMode(WaveformMode::kickPlusOutput);

    // Each block fills 64 whole points with one value; the value changes from block to block, so a point, or
    // two lanes, copied across two writes show it.
    constexpr int blocks = 100000;
    std::atomic<bool> done{false};
    std::thread writer(
        [&]
        {
            for (int b = 0; b < blocks; ++b)
            {
                const float v = static_cast<float>(b % 1000 + 1);
                // Each block covers 64 of 1024 points, so 16 blocks make one cycle and block 16
                // starts again at phase 0. Its value differs from that of block 0, so old and new
                // points at the same place can be told apart.
                const double phase = static_cast<double>((b * 64) % 1024) / 1024.0;
                // The phase step per sample is a quarter of a point: four samples fill one point,
                // and the 256 samples below fill 64.
                lanes->beginWaveformBlock(phase, 1.0 / (1024.0 * 4.0), true, true, 1);
                for (int i = 0; i < 256; ++i)
                    lanes->accumulateWaveformSample(v, v, true, -v, -v, v * 0.5f, v * 0.5f, true, true);
                lanes->endWaveformBlock();
            }
            done.store(true);
        });

    auto snapshot = std::make_unique<WaveformSnapshot>();
    int accepted = 0;
    int rejected = 0;
    bool failed = false;
    while (!done.load() && !failed)
    {
        // A result of 0 means the read was dropped. That is normal while the writer is busy, but
        // the snapshot must then be empty and not keep points from an earlier read.
        if (lanes->readWaveforms(*snapshot) == 0)
        {
            ++rejected;
            if (snapshot->hasValidPoint())
            {
                ADD_FAILURE() << "a dropped read left points behind";
                failed = true;
            }
            continue;
        }
        ++accepted;
        const auto& l = snapshot->lanes;
        for (int p = 0; p < WaveformSnapshot::numPoints && !failed; ++p)
        {
            const auto& in = l[WaveformSnapshot::inputLane][static_cast<size_t>(p)];
            const auto& out = l[WaveformSnapshot::outputLane][static_cast<size_t>(p)];
            const auto& key = l[WaveformSnapshot::keyLane][static_cast<size_t>(p)];
            // A point must be valid in all three lanes or in none. With a block value of 7 the
            // input reads 7 throughout, the output -7 and the key 3.5; any other mix comes from
            // two writes. The mean of four equal small numbers is exact, so it can be compared
            // directly.
            const bool ok = in.valid == out.valid && in.valid == key.valid &&
                            (!in.valid || (in.minimum == in.maximum && in.mean == in.minimum &&
                                           out.minimum == -in.minimum && out.mean == -in.minimum &&
                                           key.maximum == in.minimum * 0.5f && key.mean == key.minimum));
            if (!ok)
            {
                ADD_FAILURE() << "point " << p << " torn: in " << in.minimum << "/" << in.maximum << "/"
                              << in.mean << " out " << out.minimum << " key " << key.maximum;
                failed = true;
            }
        }
    }
    writer.join();
    // How many reads are dropped depends on thread timing, so only the sum is checked.
    EXPECT_GT(accepted + rejected, 0);
    // Without a writer a read has no reason to be dropped, and the blocks have covered the whole
    // cycle many times.
    ASSERT_NE(lanes->readWaveforms(*snapshot), 0u);
    EXPECT_TRUE(snapshot->lanes[WaveformSnapshot::inputLane][0].valid);
}

} // namespace
} // namespace quill
