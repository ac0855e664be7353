#include "engine/CyclePositionSnapshot.h"

namespace quill
{

void CyclePositionPublisher::write(double newTimeMs, float newCyclePhase, float newCycleSeconds,
                                   float newBlockSeconds, int newEpoch) noexcept
{
    const std::uint32_t start = sequence.load(std::memory_order_relaxed);
    sequence.store(start + 1u, std::memory_order_relaxed); // odd: a write is in progress
    std::atomic_thread_fence(std::memory_order_release);   // the odd count is visible before any field

    timeMs.store(newTimeMs, std::memory_order_relaxed);
    cyclePhase.store(newCyclePhase, std::memory_order_relaxed);
    cycleSeconds.store(newCycleSeconds, std::memory_order_relaxed);
    blockSeconds.store(newBlockSeconds, std::memory_order_relaxed);
    epoch.store(newEpoch, std::memory_order_relaxed);

    sequence.store(start + 2u, std::memory_order_release);
}

CyclePositionSnapshot CyclePositionPublisher::read() const noexcept
{
    CyclePositionSnapshot copy;
    const std::uint32_t before = sequence.load(std::memory_order_acquire);
    if ((before & 1u) != 0u)
        return copy;

    copy.timeMs = timeMs.load(std::memory_order_relaxed);
    copy.cyclePhase = cyclePhase.load(std::memory_order_relaxed);
    copy.cycleSeconds = cycleSeconds.load(std::memory_order_relaxed);
    copy.blockSeconds = blockSeconds.load(std::memory_order_relaxed);
    copy.epoch = epoch.load(std::memory_order_relaxed);

    std::atomic_thread_fence(std::memory_order_acquire); // the field loads complete before the re-check
    if (sequence.load(std::memory_order_relaxed) != before)
        return CyclePositionSnapshot{};

    copy.valid = true;
    return copy;
}

} // namespace quill
