#pragma once

#include "editor/editing/EditCallbacks.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quill
{

class PlinthProcessor;

// The point editor of the multi-point pattern: one envelope cycle whose points are dragged, inserted,
// deleted and given a segment kind.
class MultipointEditor : public juce::Component
{
public:
    explicit MultipointEditor(PlinthProcessor& processor);

    void finishGesture() {}
    // The parameters changed: forget cached paths and repaint.
    void refresh() { repaint(); }
    int getSelectedPoint() const noexcept { return selected; }

    EditCallbacks callbacks;
    std::function<void()> onSelectionChanged;

private:
    PlinthProcessor& processor;
    int selected = 1;
};

} // namespace quill
