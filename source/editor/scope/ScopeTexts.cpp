/*
 * Turns the Kick scope's state into the wording of its buttons, labels, tooltips and accessibility
 * texts, and reads typed overview entries back into frames. The functions keep no state: each
 * result depends on the arguments alone. Window positions are frame indices counted back from the
 * newest frame and turned into time through framesToMs, so 30 frames read as 250 ms. Numbers with
 * set decimals go through fixedText, which keeps the rounding alike across texts.
 */
#include "editor/scope/ScopeTexts.h"

#include "editor/controls/EntryGrammar.h"
#include "metering/ScopeWindow.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace quill::scope
{

namespace
{
constexpr int newestFrame = ScopeWindow::numFrames - 1;
constexpr float keyFloorDb = -60.0f;

// Literals holding bytes above 127 go through here, because juce::String's plain const char*
// constructor expects ASCII.
juce::String utf8(const char* text)
{
    return juce::String::fromUTF8(text);
}

// Where a frame lies: "at the freeze point" for the newest, else "250.0 ms before freeze".
juce::String beforeFreezeText(int frame)
{
    if (frame == newestFrame)
        return "at the freeze point";
    return fixedText(framesToMs(newestFrame - frame), 1) + " ms before freeze";
}

struct SettingLine
{
    const char* name;
    float captured;
    float live;
    int decimals;
    const char* unit;
};
} // namespace

// Zero places take the stream path, where std::fixed with precision 0 rounds to a whole number:
// 491.667 gives "492".
juce::String fixedText(double value, int decimals)
{
    if (decimals > 0)
        return juce::String(value, decimals);
    std::ostringstream stream;
    stream << std::fixed << std::setprecision(0) << value;
    return stream.str();
}

// The guard comes before the logarithm, so zero, negative, infinite and NaN peaks all land on the
// floor. A peak of 0.12 gives 20 * log10(0.12), about -18.4.
float keyLevelDbfs(float keyPeak) noexcept
{
    if (!std::isfinite(keyPeak) || keyPeak <= 0.0f)
        return keyFloorDb;
    return std::max(20.0f * std::log10(keyPeak), keyFloorDb);
}

juce::String keyLevelText(float keyPeak)
{
    const float level = keyLevelDbfs(keyPeak);
    // keyLevelDbfs clamps to exactly keyFloorDb, so this comparison catches silence, bad input and
    // very low levels alike.
    if (level <= keyFloorDb)
        return utf8("\xe2\x89\xa4 -60 dBFS");
    return fixedText(level, 1) + " dBFS";
}

// The comparison is written negated so that NaN, for which every ordering test is false, also
// reads "0.0". Negative reductions take the same way out.
juce::String cutValueText(float reductionDb)
{
    // Cuts too small to show as -0.1 read as no cut at all rather than "-0.0".
    if (!(reductionDb >= 0.05f))
        return "0.0";
    return fixedText(-static_cast<double>(reductionDb), 1);
}

juce::String cutText(float reductionDb)
{
    return cutValueText(reductionDb) + " dB";
}

juce::String frameAgeText(int index, bool frozen)
{
    if (index == newestFrame)
        return frozen ? "Freeze point" : "Now";
    // One frame lasts 8.33 ms, so index 238 gives "-8.3 ms".
    return fixedText(-framesToMs(newestFrame - index), 1) + " ms";
}

juce::String timeAxisLabel(int k, int spanFrames, int viewEnd, bool frozen)
{
    if (k == 4 && viewEnd == ScopeWindow::numFrames)
        return frozen ? "Freeze point" : "Now";

    // Label 4 sits at the view's right edge and each step left adds a quarter of the span; the
    // second term adds the distance from that edge to the newest frame. With a span and end of
    // 240, k = 2 is 120 frames back, or 1000 ms.
    const double framesBeforeNewest = (4 - k) * spanFrames / 4.0 + (ScopeWindow::numFrames - viewEnd);
    const int ms = juce::roundToInt(framesToMs(framesBeforeNewest));
    // Seconds are used only for whole and half seconds: 1500 becomes "-1.5 s", while 1250 stays
    // "-1250 ms" because one decimal could not show it exactly.
    if (ms < 1000 || ms % 500 != 0)
        return "-" + juce::String(ms) + " ms";
    return "-" + (ms % 1000 == 0 ? juce::String(ms / 1000) : fixedText(ms / 1000.0, 1)) + " s";
}

juce::String hitCounterText(int hitCount, int selected, int previewed)
{
    if (hitCount <= 0)
        return "No hits";
    // An index outside the list, such as -1 for none, fails this test and falls through to the
    // next wording, ending at the plain count.
    const auto isHit = [hitCount](int index) { return index >= 0 && index < hitCount; };
    const juce::String ofCount = "/" + juce::String(hitCount);
    // Hovering the selected hit's own marker keeps showing the selection.
    if (isHit(previewed) && previewed != selected)
        return "Preview " + juce::String(previewed + 1) + ofCount;
    if (isHit(selected))
        return "Hit " + juce::String(selected + 1) + ofCount;
    return juce::String(hitCount) + (hitCount == 1 ? " hit" : " hits");
}

FreezeTexts freezeButtonTexts(const FreezeSnapshot& snapshot, const FreezeSettings& live, bool kickCurve)
{
    FreezeTexts texts;
    if (!snapshot.isFrozen())
    {
        texts.text = "Freeze";
        texts.title = "Freeze Kick scope";
        texts.description = "Live Kick scope.";
        texts.tooltip =
            "Freeze the trace. Scroll over the plot to zoom and hold Shift while scrolling to pan.";
        return texts;
    }

    // The captured settings are read only past the early return, when the snapshot is known to be
    // frozen.
    const FreezeSettings& captured = snapshot.settingsAtFreeze();
    const FreezeSettingChanges changes = snapshot.compareWith(live);

    juce::String tooltip = kickCurve ? "Resume live scrolling and target editing.\nAt freeze: Depth "
                                     : "Resume live scrolling.\nAt freeze: Depth ";
    tooltip << fixedText(captured.depthDb, 1) << " dB, Threshold " << fixedText(captured.thresholdDbfs, 1)
            << " dBFS, Recovery " << fixedText(captured.recoveryMs, 0) << " ms.";
    tooltip << "\nKick Key " << (captured.keyBusActive ? "active" : "inactive")
            << (captured.hostBypassed ? "  /  Host bypassed." : "  /  Host effect enabled.");

    // The rows must stay in the same order as differs below, since both are read with one index.
    // Each row carries its own decimals, so Recovery shows whole milliseconds.
    const SettingLine lines[] = {
        {"Depth", captured.depthDb, live.depthDb, 1, "dB"},
        {"Threshold", captured.thresholdDbfs, live.thresholdDbfs, 1, "dBFS"},
        {"Recovery", captured.recoveryMs, live.recoveryMs, 0, "ms"},
    };
    const bool differs[] = {changes.depth, changes.threshold, changes.recovery};

    int differing = 0;
    const char* differingName = "";
    for (std::size_t i = 0; i < std::size(lines); ++i)
    {
        if (!differs[i])
            continue;
        const SettingLine& line = lines[i];
        // The heading is written just before the first difference, so it is absent when nothing
        // differs.
        tooltip << (differing == 0 ? "\nCaptured to live" : "") << "\n"
                << line.name << "  " << fixedText(line.captured, line.decimals) << " " << line.unit
                << utf8(" \xe2\x86\x92 ") << fixedText(line.live, line.decimals) << " " << line.unit;
        // This ends up as the last differing name, which is enough because the status uses it only
        // when the count is exactly one.
        differingName = line.name;
        ++differing;
    }

    juce::String status;
    // A partial capture takes the status line ahead of any changed settings; those still appear in
    // the tooltip built above.
    if (snapshot.isPartialCapture())
    {
        tooltip << "\nCapture limited to 1.8 s after the selected hit; full target/tail window exceeds the "
                   "capture limit.";
        status = "Partial curve: 1.8 s limit";
    }
    else if (differing == 1)
        status = juce::String("Live ") + differingName + " differs";
    else if (differing > 1)
        status = juce::String(differing) + " live settings differ";

    texts.text = "Resume";
    texts.title = "Resume live Kick scope";
    texts.tooltip = tooltip;
    texts.status = status;
    // The status is repeated in the description so that the accessible text carries it too:
    // "Frozen scope. Live Depth differs."
    texts.description = status.isEmpty() ? juce::String("Frozen scope. Audio and meters are still live.")
                                         : "Frozen scope. " + status + ".";
    return texts;
}

ButtonTexts nextHitButtonTexts(bool armed, bool kickCurve)
{
    ButtonTexts texts;
    if (armed)
    {
        texts.text = "Cancel";
        texts.title = "Cancel next-hit capture";
        texts.tooltip = "Stop waiting or capturing and keep the scope live.";
    }
    else
    {
        texts.text = "Next hit";
        texts.title = "Capture the next Kick hit";
        texts.tooltip =
            kickCurve ? "Capture the next hit and its target duration plus 100 ms. Maximum 1.8 s after "
                        "the hit; longer curves are marked partial. Later hits remain visible without "
                        "extending the capture."
                      : "Wait for the next detected kick, capture 400 ms after the hit, then freeze the "
                        "scope.";
    }
    texts.description = texts.tooltip;
    return texts;
}

FindHitTexts findHitTexts(int hitIndex, int frame, bool earlier)
{
    FindHitTexts texts;
    // With no hit to name, only the button text is set and the other strings stay empty.
    if (hitIndex < 0)
    {
        texts.text = "Find hit";
        return texts;
    }

    const juce::String number(hitIndex + 1);
    const juce::String side = earlier ? "earlier" : "later";
    const juce::String where = beforeFreezeText(frame);
    // The direction mark stands on the side the hit lies on: before the words for an earlier hit,
    // after them for a later one.
    texts.text =
        earlier ? utf8("\xe2\x80\xb9 Find hit ") + number : "Find hit " + number + utf8(" \xe2\x80\xba");
    texts.title = "Find hit " + number + ", " + side + " than this view, " + where;
    texts.description = "Hit " + number + " is " + side + " than this view, " + where + ".";
    texts.help = texts.description + " Bring it into view at the current zoom.";
    texts.tooltip = texts.description;
    return texts;
}

// Both ends are given as time before the newest frame's right edge. A span of 60 ending at 240
// starts at 180 and reads "500 ms before freeze to the freeze point".
juce::String overviewValueText(int spanFrames, int viewEnd)
{
    const int start = viewEnd - spanFrames;
    juce::String text = fixedText(framesToMs(ScopeWindow::numFrames - start), 0) + " ms before freeze to ";
    if (viewEnd >= ScopeWindow::numFrames)
        return text + "the freeze point";
    return text + fixedText(framesToMs(ScopeWindow::numFrames - viewEnd), 0) + " ms before freeze";
}

juce::String overviewHelpText(bool fullSpan, bool rulerIdle)
{
    juce::String text =
        fullSpan ? "Scroll to zoom, or choose a shorter range to pan the capture."
                 : "Drag the window to pan or click outside it to jump. Scroll to zoom. Double-click "
                   "to fit the full capture.\nUse Left/Right to pan, Shift for larger steps, or "
                   "Home/End to jump to either edge.";
    if (rulerIdle)
        text << "\nAlt+Left/Right moves the right ruler endpoint. Add Shift to move the left endpoint.\n"
             << "Ctrl+C"
             << " copies the capture report with the measurement. Escape clears the ruler.";
    return text;
}

std::optional<double> parseOverviewValue(const juce::String& text)
{
    // The value is the view's end in frames; a typed time ("ms" or "s") counts as that many frames' worth.
    const juce::String trimmed = text.trim();
    // Both "ms" and "s" end in this letter, so one test separates times from bare numbers, which
    // are already frames. A time of 250 ms becomes 250 * 120 / 1000 = 30 frames.
    if (!trimmed.endsWithIgnoreCase("s"))
        return parseNumberWithUnit(trimmed, {});
    const auto ms = parseMilliseconds(trimmed);
    if (!ms)
        return std::nullopt;
    // A finite time can still overflow once counted in frames ("1.7e305 s"): such an entry is refused.
    const double frames = *ms * scopeFramesPerSecond / 1000.0;
    return std::isfinite(frames) ? std::optional<double>(frames) : std::nullopt;
}

juce::String gapText(int frames)
{
    return framesDurationText(frames);
}

// 0.35 s reads "350 ms" and 1.25 s reads "1.25 s".
juce::String curveSpanText(float seconds)
{
    // Decided on the rounded milliseconds, so that 0.9996 s reads "1.00 s" rather than "1000 ms".
    const int ms = juce::roundToInt(1000.0 * static_cast<double>(seconds));
    if (ms < 1000)
        return juce::String(ms) + " ms";
    return fixedText(seconds, 2) + " s";
}

juce::String framesDurationText(int frames)
{
    return fixedText(framesToMs(frames), 1) + " ms";
}

} // namespace quill::scope
