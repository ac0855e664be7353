#include "editor/scope/ScopeReport.h"

#include "editor/scope/ScopeTexts.h"
#include "processor/BuildInfo.h"

#include <algorithm>

namespace quill::scope
{

namespace
{
constexpr int newestFrame = ScopeWindow::numFrames - 1;
constexpr double closeHysteresisDb = 6.0; // the detector's close threshold lies this far below the open one
constexpr double gateCloseDelayMs = 6.0;

// Milliseconds from the newest frame to window entry index: "-825.0".
juce::String frameTimeColumn(int index)
{
    return fixedText(framesToMs(index - newestFrame), 1);
}
} // namespace

juce::String rangeSummaryText(const ScopeRangeStats& stats)
{
    juce::String text = framesDurationText(stats.rangeFrames);
    text << "  /  " << stats.hits << (stats.hits == 1 ? " hit" : " hits");
    if (stats.rangeFrames <= 0)
        return text;
    if (stats.validFrames == stats.rangeFrames)
        text << "  /  Gate open ~" << framesDurationText(stats.gateFrames) << "  /  Peak cut "
             << cutText(stats.peakCut);
    else
        text << "  /  Partial capture (" << stats.validFrames << "/" << stats.rangeFrames << " frames)";
    return text;
}

juce::String buildScopeReport(const ScopeWindow& window, const FreezeSnapshot& snapshot,
                              const RulerRange* ruler)
{
    if (!snapshot.isFrozen() || snapshot.getValidFrameCount() <= 0)
        return {};

    const FreezeSettings& settings = snapshot.settingsAtFreeze();
    juce::String text;
    text.preallocateBytes(8192);

    text << buildinfo::productName << " " << buildinfo::version << " | Frozen Kick scope\n";
    text << "Settings at freeze: depth " << fixedText(settings.depthDb, 1) << " dB"
         << ", open threshold " << fixedText(settings.thresholdDbfs, 1) << " dBFS"
         << ", close threshold "
         << fixedText(static_cast<double>(settings.thresholdDbfs) - closeHysteresisDb, 1) << " dBFS"
         << ", recovery " << fixedText(settings.recoveryMs, 0) << " ms"
         << ", key bus " << (settings.keyBusActive ? "active" : "inactive") << ", host bypass "
         << (settings.hostBypassed ? "on" : "off") << "\n";
    text << "Valid frames: " << snapshot.getValidFrameCount() << " / " << ScopeWindow::numFrames << " at "
         << static_cast<int>(scopeFramesPerSecond) << " Hz. Marked frames: " << snapshot.retainedHitCount()
         << ".\n";
    text << "Time is relative to the newest capture slot. Detector peaks at or below -60 dBFS use the -60 "
            "dBFS "
            "floor.\n";
    text << "Applied gain is the deepest cut in each frame. A hit mark means one or more triggers in that "
            "frame.\n";
    text << "Gate open is the detector state at the end of the frame. The gate closes after the envelope "
            "stays "
            "below the close threshold for "
         << fixedText(gateCloseDelayMs, 0) << " ms.\n\n";

    if (ruler != nullptr)
    {
        const int lo = std::min(ruler->lo, ruler->hi);
        const int hi = std::max(ruler->lo, ruler->hi);
        text << "Ruler span: " << frameTimeColumn(lo) << " ms to " << frameTimeColumn(hi) << " ms\n";
        text << rangeSummaryText(measureScopeRange(window, lo, hi)) << "\n\n";
    }

    text << "Time (ms)\tKey peak (dBFS)\tApplied gain (dB)\tHit\tGate open\n";
    for (int index = 0; index < ScopeWindow::numFrames; ++index)
    {
        const ScopeFrameView& frame = window[index];
        if (!frame.valid)
            continue;
        text << frameTimeColumn(index) << "\t" << fixedText(keyLevelDbfs(frame.keyPeak), 1) << "\t"
             << cutValueText(frame.reductionDb) << "\t" << (frame.hit ? "1" : "0") << "\t"
             << (frame.gateOpen ? "1" : "0") << "\n";
    }
    return text;
}

} // namespace quill::scope
