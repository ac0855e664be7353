#pragma once

#include "editor/controls/AnimatedButton.h"
#include "editor/editing/EditHistory.h"
#include "editor/editing/HistoryParameters.h"

#include <optional>

namespace quill
{

// The Undo and Redo buttons: each is enabled while the active slot's queue holds a step that still applies,
// and is titled after the newest such step. The title is worked out once per step, not on every refresh.
class HistoryButtons
{
public:
    HistoryButtons(HistoryButton& undo, HistoryButton& redo, const EditHistory& history,
                   const HistoryParameters& parameters);

    // Enables and titles both buttons from the history as it is now.
    void update();
    // The button of what just happened lights up.
    void pulse(bool isRedo, double nowMs) { (isRedo ? redoButton : undoButton).startPulse(nowMs); }

private:
    void update(bool isRedo);

    struct CachedStep
    {
        std::optional<EditStep> step;
        juce::String title;
    };

    HistoryButton& undoButton;
    HistoryButton& redoButton;
    const EditHistory& history;
    const HistoryParameters& parameters;
    CachedStep undoCache, redoCache;
};

} // namespace quill
