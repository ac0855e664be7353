#pragma once

#include "editor/editing/DirectEdits.h"
#include "editor/editing/GestureDial.h"

namespace quill
{

// The selected multi-point pattern point's Time or Cut as a knob beside the point editor. An edit that
// finds the pattern changed under it (host automation, undo, a preset) is dropped instead of writing
// stale values.
class PointValueDial : public GestureDial
{
public:
    PointValueDial(const HistoryParameters& parameters, EditRecorder& recorder, bool isCut);
    ~PointValueDial() override;

    bool isCutDial() const noexcept { return isCut; }
    int getSelectedPoint() const noexcept { return selected; }
    // Shows point pointIndex (0-based, clamped to the points in use).
    void refresh(int pointIndex);

private:
    bool beginGesture() override;
    void endGesture() override;
    void valueChanged() override;
    bool snapshotStillHolds(const MultipointPattern& current) const;

    const bool isCut;
    PatternParameters pattern;
    int selected = 1;

    int gestureIndex = -1;
    MultipointPattern snapshot;
    const HistoryParameter* gestureParameter = nullptr;

    ParameterWatch watch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PointValueDial)
};

} // namespace quill
