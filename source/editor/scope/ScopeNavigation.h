#pragma once

#include "editor/controls/WheelRemainder.h"
#include "editor/face/DisplayGeometry.h"
#include "metering/ScopeWindow.h"

#include <array>
#include <optional>

namespace quill::scope
{

// Where the Kick scope looks: its span, the end of the view within the 240 retained frames, the ruler, the
// previewed hit and the wheel's pending fractions. Plain state with the rules of moving it; the scope view
// paints from it and Content feeds it the pointer and the keys.
class ScopeNavigation
{
public:
    static constexpr int windowFrames = ScopeWindow::numFrames;
    static constexpr std::array<int, 3> spanFrames{60, 120, 240};
    static constexpr std::array<int, 3> spanMs{500, 1000, 2000};
    static constexpr float plotX = (float)display::plotLeft;
    static constexpr float plotWidth = (float)display::plotWidth;

    struct Ruler
    {
        bool active = false;
        bool dragging = false;
        int anchor = 0; // window indices; the anchor is where the ruler started
        int moving = 0;
        float grabOffset = 0.0f; // pointer x minus the grabbed endpoint's x
        bool grabUsed = false;
        int keyboardEndpoint = -1; // the endpoint index last moved by Alt+arrows, -1 for none

        int lo() const noexcept { return anchor < moving ? anchor : moving; }
        int hi() const noexcept { return anchor < moving ? moving : anchor; }
    };

    int getSpanIndex() const noexcept { return spanIndex; }
    int getSpanFrames() const noexcept { return spanFrames[(size_t)spanIndex]; }
    int getViewEnd() const noexcept { return frozen ? viewEnd : windowFrames; }
    int getViewStart() const noexcept { return getViewEnd() - getSpanFrames(); }
    bool isFrozen() const noexcept { return frozen; }
    bool canPan() const noexcept { return frozen && spanIndex < 2; }
    const Ruler& getRuler() const noexcept { return ruler; }
    int getPreviewHit() const noexcept { return previewHit; }

    // A freeze or a resume: the view ends at the newest frame, no ruler, no preview, no pending wheel.
    void reset(bool isFrozen) noexcept;

    // The span at freeze time or from the saved settings, without moving the view.
    void restoreSpan(int index) noexcept;

    // Moves the end of the view, clamped to S..240. Returns whether it changed; a change clears the preview
    // and the keyboard ruler mark.
    bool setViewEnd(int end) noexcept;

    // Changes the span. Frozen, the view follows the anchor: an overview frame centres the new span on it, a
    // pointer fraction across the plot keeps that point in place, otherwise the view grows or shrinks
    // around its middle (a view at the newest frame stays there). Returns whether anything changed.
    bool setSpan(int index, std::optional<double> overviewFrame = {},
                 std::optional<double> pointerFraction = {}) noexcept;

    // Pans by whole frames (positive towards newer); only frozen below the 2 s span.
    bool pan(int frames) noexcept;

    // The view end that shows a frame: unchanged when it is in view, else centred on it.
    int viewEndShowing(int frame) const noexcept;
    bool isInView(int frame) const noexcept { return frame >= getViewStart() && frame < getViewEnd(); }

    void setPreviewHit(int index) noexcept { previewHit = index; }
    void clearKeyboardMark() noexcept { ruler.keyboardEndpoint = -1; }

    // Geometry of the view in design pixels.
    float frameWidth() const noexcept { return plotWidth / (float)getSpanFrames(); }
    float frameLeft(int index) const noexcept
    {
        return plotX + (float)(index - getViewStart()) * frameWidth();
    }
    float frameRight(int index) const noexcept { return frameLeft(index + 1); }
    // A hit's x: inside its frame at hitPosition, or at the frame's right edge.
    float hitX(int index, float hitPosition) const noexcept;
    // Where a ruler end on frame `index` is drawn and taken: on the frame's hit when it has one (a ruler
    // placed on hits has its ends on them), else at the frame's right edge.
    float rulerEndX(int index, const ScopeWindow& window) const noexcept;
    // The frame under x, clamped to the view.
    int frameAt(float x) const noexcept;

    // Ruler. A ruler starts on a valid frame (an invalid one clears it); dragging moves the moving endpoint,
    // walking back towards the anchor past invalid frames; a ruler whose endpoints meet when the drag ends
    // is cleared.
    void startRuler(int frame, const ScopeWindow& window) noexcept;
    // Grabs an existing endpoint (true: the anchor side is kept fixed and the other one moves).
    void grabRulerEndpoint(bool grabHigh, float pointerX) noexcept;
    void dragRuler(int frame, const ScopeWindow& window) noexcept;
    void endRulerDrag() noexcept;
    void clearRuler() noexcept { ruler = Ruler{}; }
    // Alt+Left/Right: one frame for the high endpoint (low with moveLow), within the view, never past the
    // other endpoint and only onto a valid frame. Returns whether it moved.
    bool nudgeRuler(bool moveLow, int direction, const ScopeWindow& window) noexcept;

    // Wheel: zoom steps (positive narrows the span) and pan frames, whole amounts only; fractions carry over
    // within one gesture (same kind and area, same direction, less than 250 ms apart).
    enum class WheelKind
    {
        zoom,
        pan
    };
    int takeWheel(WheelKind kind, int area, double notches, double nowMs) noexcept;

private:
    // What the last wheel event moved, and the gesture it belongs to.
    struct WheelState
    {
        WheelKind kind = WheelKind::zoom;
        int area = 0;
        WheelGesture gesture;
    };

    static int nearestValidTowards(int from, int to, const ScopeWindow& window) noexcept;

    bool frozen = false;
    int spanIndex = 2;
    int viewEnd = windowFrames;
    Ruler ruler;
    int previewHit = -1;
    WheelState wheel;
};

} // namespace quill::scope
