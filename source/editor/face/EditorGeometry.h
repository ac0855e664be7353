#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>
#include <optional>

namespace quill
{

// The window's size model: one logical canvas, a fixed aspect ratio, six zoom presets. Kept free of
// components so that the rules can be checked without building an editor.
namespace editorsize
{
inline constexpr int designWidth = 1120;
inline constexpr int designHeight = 776;
inline constexpr double aspectRatio = 1.443298969072165; // 1400 / 970
inline constexpr int minWidth = 560;
inline constexpr int minHeight = 388;
inline constexpr int maxWidth = 1680;
inline constexpr int maxHeight = 1164;
inline constexpr std::array<int, 6> presetPercents{50, 75, 85, 100, 125, 150};

// Heights always follow from widths, so that a stored width alone restores the window.
inline int heightForWidth(int width) noexcept
{
    return juce::roundToInt(width / aspectRatio);
}

// A stored width (0 or less = none stored) turned into the width the window opens with.
inline int widthFromStored(int stored) noexcept
{
    return juce::jlimit(minWidth, maxWidth, stored < 1 ? designWidth : stored);
}

// Room a host's or the Standalone's window frame takes above the editor (title bar, border).
inline constexpr int windowFrameAllowance = 48;

// A width above the design size made to fit a screen's work area (areaWidth x areaHeight, the window frame
// taken off the height): the largest width, not above `width` nor below the design width, whose window fits.
// A work area of 0 or less fits anything; widths up to the design size are kept as they are.
inline int widthFittingArea(int width, int areaWidth, int areaHeight) noexcept
{
    if (width <= designWidth || areaWidth < 1 || areaHeight < 1)
        return width;
    const int roomHeight = areaHeight - windowFrameAllowance;
    int w = juce::jmin(width, areaWidth, (int)std::floor(roomHeight * aspectRatio));
    while (w > designWidth && heightForWidth(w) > roomHeight)
        --w;
    return juce::jmax(designWidth, w);
}

// The design width is stored as 0 so that a default-sized window keeps following the default.
inline int storedFromWidth(int width) noexcept
{
    return width == designWidth ? 0 : width;
}

inline float fitScale(int width, int height) noexcept
{
    return juce::jmin((float)height / (float)designHeight, (float)width / (float)designWidth);
}

inline int presetWidth(int percent) noexcept
{
    return juce::roundToInt(percent * designWidth / 100.0);
}

inline float presetScale(size_t index) noexcept
{
    const auto w = presetWidth(presetPercents[index]);
    return fitScale(w, heightForWidth(w));
}

inline bool isExactPreset(int width, int height) noexcept
{
    const auto percent = juce::roundToInt(fitScale(width, height) * 100.0f);
    for (auto p : presetPercents)
        if (p == percent)
            return presetWidth(p) == width && heightForWidth(width) == height;
    return false;
}

// "100%" at a preset size, "≈89%" at any other size.
inline juce::String zoomText(int width, int height)
{
    const auto percent = juce::String(juce::roundToInt(fitScale(width, height) * 100.0f)) + "%";
    return isExactPreset(width, height) ? percent
                                        : juce::String(juce::CharPointer_UTF8("\xe2\x89\x88")) + percent;
}

// Index of the first preset whose scale is at least (or, when strictly, above) the given scale; 6 if none.
inline size_t firstPresetFrom(float scale, bool strictly) noexcept
{
    for (size_t i = 0; i < presetPercents.size(); ++i)
    {
        const auto s = presetScale(i);
        if (strictly ? s > scale : s >= scale)
            return i;
    }
    return presetPercents.size();
}

// The preset a Left/Up (smaller) or Right/Down (larger) key selects, if any.
inline std::optional<size_t> keyStepTarget(float currentScale, bool larger) noexcept
{
    if (larger)
    {
        const auto i = firstPresetFrom(currentScale, true);
        return i < presetPercents.size() ? std::optional<size_t>(i) : std::nullopt;
    }
    const auto i = firstPresetFrom(currentScale, false);
    if (i == 0)
        return std::nullopt;
    return i < presetPercents.size() ? i - 1 : presetPercents.size() - 1;
}

// The preset that n wheel steps select (negative = smaller), if any.
inline std::optional<size_t> wheelStepTarget(float currentScale, int steps) noexcept
{
    const auto p = firstPresetFrom(currentScale, steps > 0);
    if (steps < 0 && p == 0)
        return std::nullopt;
    if (steps > 0 && p == presetPercents.size())
        return std::nullopt;
    const auto target = steps + (int)p - (steps > 0 ? 1 : 0);
    return (size_t)juce::jlimit(0, (int)presetPercents.size() - 1, target);
}
} // namespace editorsize

} // namespace quill
