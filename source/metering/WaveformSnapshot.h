#pragma once

#include <array>
#include <cstddef>

namespace quill
{

// The editor's view of one point of a waveform lane.
struct WaveformPoint
{
    float minimum = 0.0f;
    float maximum = 0.0f;
    bool valid = false;
    float mean = 0.0f;

    bool operator==(const WaveformPoint& other) const noexcept
    {
        return valid == other.valid && minimum == other.minimum && maximum == other.maximum &&
               mean == other.mean;
    }
    bool operator!=(const WaveformPoint& other) const noexcept { return !(*this == other); }
};

// One consistent copy of the Sync waveform lanes, 1024 points per ducking cycle.
struct WaveformSnapshot
{
    static constexpr int numPoints = 1024;
    using Lane = std::array<WaveformPoint, numPoints>;

    enum LaneIndex : std::size_t
    {
        primaryLane = 0,
        keyLane = 1,
        inputLane = 2,
        outputLane = 3,
    };

    std::array<Lane, 4> lanes{};

    void clear() noexcept
    {
        for (auto& lane : lanes)
            lane.fill(WaveformPoint{});
    }

    void clearLane(std::size_t lane) noexcept { lanes[lane].fill(WaveformPoint{}); }

    bool hasValidPoint() const noexcept
    {
        for (const auto& lane : lanes)
            for (const auto& point : lane)
                if (point.valid)
                    return true;
        return false;
    }
};

} // namespace quill
