#pragma once

#include <atomic>
#include <cstdint>

namespace quill
{

// The cycle position of the last block, as the editor reads it to draw its playhead.
struct CyclePositionSnapshot
{
    bool valid = false;        // the copy is consistent (not torn by a concurrent write)
    double timeMs = 0.0;       // when the block published, on the caller's millisecond clock
    float cyclePhase = -1.0f;  // phase at the block start without the offset; -1 when no position is known
    float cycleSeconds = 0.0f; // length of one cycle
    float blockSeconds = 0.0f; // length of the block
    int epoch = 0;             // counts host jumps; 0 when no position is known
};

// Single-writer, single-reader hand-over of the snapshot under a sequence counter. The writer (audio thread)
// never waits; the reader (editor) gets valid == false when it raced a write and simply tries next frame.
// Every field is a relaxed atomic so that a racing read is defined behaviour and only the counter decides
// whether the copy is usable.
class CyclePositionPublisher
{
public:
    void write(double timeMs, float cyclePhase, float cycleSeconds, float blockSeconds, int epoch) noexcept;
    void writeInvalid() noexcept { write(0.0, -1.0f, 0.0f, 0.0f, 0); }
    CyclePositionSnapshot read() const noexcept;

private:
    std::atomic<std::uint32_t> sequence{0};
    std::atomic<double> timeMs{0.0};
    std::atomic<float> cyclePhase{-1.0f};
    std::atomic<float> cycleSeconds{0.0f};
    std::atomic<float> blockSeconds{0.0f};
    std::atomic<int> epoch{0};
};

} // namespace quill
