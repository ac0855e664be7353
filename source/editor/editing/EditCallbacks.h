#pragma once

#include <functional>

namespace quill
{

// How the editors that drive parameters themselves (Kick target editor, multi-point editor, dials) report
// to the edit history: an action starts, parameters change (history position, old and new normalised
// value), the action ends. One action is one undo step.
struct EditCallbacks
{
    std::function<void()> onEditStart;
    std::function<void(int position, float before, float after)> onParameterSet;
    std::function<void()> onEditEnd;
};

} // namespace quill
