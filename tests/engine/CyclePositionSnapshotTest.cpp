#include "engine/CyclePositionSnapshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace quill
{
namespace
{

// Every field of record n is derived from n, so a copy mixing two records is recognisable.
void writeRecord(CyclePositionPublisher& publisher, int n)
{
    publisher.write(static_cast<double>(n), static_cast<float>(n), static_cast<float>(n) + 1.0f,
                    static_cast<float>(n) + 2.0f, n);
}

bool isConsistent(const CyclePositionSnapshot& s)
{
    const int n = s.epoch;
    return s.timeMs == static_cast<double>(n) && s.cyclePhase == static_cast<float>(n) &&
           s.cycleSeconds == static_cast<float>(n) + 1.0f && s.blockSeconds == static_cast<float>(n) + 2.0f;
}

TEST(CyclePositionPublisher, StartsInvalidAndReadsBackWhatWasWritten)
{
    CyclePositionPublisher publisher;
    const CyclePositionSnapshot initial = publisher.read();
    EXPECT_TRUE(initial.valid);
    EXPECT_EQ(initial.cyclePhase, -1.0f);
    EXPECT_EQ(initial.epoch, 0);

    publisher.write(12.5, 0.25f, 0.5f, 0.01f, 3);
    const CyclePositionSnapshot copy = publisher.read();
    ASSERT_TRUE(copy.valid);
    EXPECT_EQ(copy.timeMs, 12.5);
    EXPECT_EQ(copy.cyclePhase, 0.25f);
    EXPECT_EQ(copy.cycleSeconds, 0.5f);
    EXPECT_EQ(copy.blockSeconds, 0.01f);
    EXPECT_EQ(copy.epoch, 3);

    publisher.writeInvalid();
    EXPECT_EQ(publisher.read().cyclePhase, -1.0f);
}

TEST(CyclePositionPublisher, ReaderNeverAcceptsATornRecord)
{
    constexpr int records = 300000;
    CyclePositionPublisher publisher;
    writeRecord(publisher, 0);
    std::atomic<bool> done{false};
    long torn = 0;
    int lastSeen = 0;
    bool wentBack = false;

    std::thread reader(
        [&]
        {
            while (!done.load(std::memory_order_acquire))
            {
                const CyclePositionSnapshot s = publisher.read();
                if (!s.valid)
                    continue;
                if (!isConsistent(s))
                    ++torn;
                if (s.epoch < lastSeen)
                    wentBack = true;
                lastSeen = s.epoch;
            }
        });

    for (int n = 1; n <= records; ++n)
        writeRecord(publisher, n);
    done.store(true, std::memory_order_release);
    reader.join();

    EXPECT_EQ(torn, 0);
    EXPECT_FALSE(wentBack);
    const CyclePositionSnapshot last = publisher.read();
    ASSERT_TRUE(last.valid);
    EXPECT_EQ(last.epoch, records);
    EXPECT_TRUE(isConsistent(last));
}

} // namespace
} // namespace quill
