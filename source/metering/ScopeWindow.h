#pragma once

#include <array>

namespace quill
{

// One eighth of a decoded scope frame.
struct ScopeBinView
{
    float inputMin = 0.0f;
    float inputMax = 0.0f;
    float outputMin = 0.0f;
    float outputMax = 0.0f;
    float keyMin = 0.0f;
    float keyMax = 0.0f;
    int count = 0;
    bool binValid = false;
    float minGain = 1.0f;
    bool gainValid = false;
};

// A scope frame as the editor decodes it; the defaults are what a missing frame shows.
struct ScopeFrameView
{
    float keyPeak = 0.0f;
    float reductionDb = 0.0f;
    bool hit = false;
    bool valid = false;
    bool gateOpen = false;
    float hitValue = 0.0f;
    float inputMin = 0.0f;
    float inputMax = 0.0f;
    float keyMin = 0.0f;
    float keyMax = 0.0f;
    bool levelsValid = false;
    float outputMin = 0.0f;
    float outputMax = 0.0f;
    std::array<ScopeBinView, 8> bins{};
    float hitPosition = -1.0f;
};

// The newest two seconds of the scope: entry 239 is the frame that ends the window, entry 0 the one
// 239 frames earlier. Live and frozen windows use the same type.
struct ScopeWindow
{
    static constexpr int numFrames = 240;

    std::array<ScopeFrameView, numFrames> frames{};

    ScopeFrameView& operator[](int index) noexcept { return frames[static_cast<std::size_t>(index)]; }
    const ScopeFrameView& operator[](int index) const noexcept
    {
        return frames[static_cast<std::size_t>(index)];
    }

    void clear() noexcept { frames.fill(ScopeFrameView{}); }
};

} // namespace quill
