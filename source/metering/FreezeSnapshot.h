#pragma once

#include <array>
#include <cstdint>

namespace quill
{

struct ScopeWindow;

// The controls whose values a frozen scope remembers, in the controls' display units.
struct FreezeSettings
{
    float depthDb = 0.0f;
    float thresholdDbfs = 0.0f;
    float recoveryMs = 0.0f;
    bool keyBusActive = false;
    bool hostBypassed = false;
};

// Which remembered settings no longer match the live ones.
struct FreezeSettingChanges
{
    bool depth = false;
    bool threshold = false;
    bool recovery = false;
    bool keyBus = false;
    bool bypass = false;

    bool any() const noexcept { return depth || threshold || recovery || keyBus || bypass; }
};

// What a frozen Kick scope keeps besides its window: the settings at the moment of freezing, the hits it
// holds (for stepping from hit to hit), the selected hit and the view's end.
class FreezeSnapshot
{
public:
    static constexpr int noHit = -1;

    // A captured setting and the live one are the same when they agree to within one float epsilon
    // relative to the larger magnitude, or absolutely within the smallest normal float.
    static bool isSameSetting(float captured, float live) noexcept;

    // Takes the state after a freeze (frozen true) or a resume (false) with the window now shown. With a
    // captured hit, that hit becomes the selection.
    void apply(bool frozen, bool partial, const ScopeWindow& window, std::uint64_t windowEnd,
               const FreezeSettings& current, bool haveCapturedHit, std::uint64_t capturedHitSeq) noexcept;

    // Live again with nothing retained (Sync/Kick change).
    void clear() noexcept;

    // Selects a retained hit by its position in retainedHits, or none with noHit. Returns false and leaves
    // the selection unchanged for any other index.
    bool selectHit(int index) noexcept;

    FreezeSettingChanges compareWith(const FreezeSettings& live) const noexcept;

    bool isFrozen() const noexcept { return frozen; }
    bool isPartialCapture() const noexcept { return partialCapture; }
    const FreezeSettings& settingsAtFreeze() const noexcept { return settings; }
    int retainedHitCount() const noexcept { return hitCount; }
    int retainedHit(int index) const noexcept { return retainedHits[static_cast<std::size_t>(index)]; }
    int getValidFrameCount() const noexcept { return validFrameCount; }
    int getSelectedHit() const noexcept { return selectedHit; }
    int getViewEnd() const noexcept { return viewEnd; }
    void setViewEnd(int end) noexcept;

private:
    bool frozen = false;
    bool partialCapture = false;
    FreezeSettings settings;
    std::array<int, 240> retainedHits{};
    int hitCount = 0;
    int validFrameCount = 0;
    int selectedHit = noHit;
    int viewEnd = 240;
};

} // namespace quill
