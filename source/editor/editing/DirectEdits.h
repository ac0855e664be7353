#pragma once

#include "editor/editing/EditGesture.h"
#include "editor/editing/HistoryParameters.h"
#include "engine/DuckCurve.h"
#include "engine/MultipointPattern.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace quill
{

// The parameters the editors that drive them directly (the multi-point editor, the Kick target editor and
// the dials) read and write, as handles of the history order; every write goes through an EditGesture.

enum class PointField
{
    phase = 0,
    cut = 1,
    segment = 2
};

// The multi-point pattern's parameters.
class PatternParameters
{
public:
    explicit PatternParameters(const HistoryParameters& parameters);

    // The pattern as the engine reads it (quantised, normalised), but with the stored points even while the
    // pattern is switched off.
    MultipointPattern read() const;

    const HistoryParameter& point(int index, PointField field) const
    {
        return points[(size_t)(3 * index + (int)field)];
    }
    // Depth, which the pattern's views show the cuts against.
    const HistoryParameter& depthParameter() const noexcept { return depth; }

    // Writes the points in use (phase, cut and segment of each), then the count; every write a gesture of
    // its own. The parameters of points beyond the count keep their values.
    void write(const MultipointPattern& pattern, EditGesture& gesture) const;

    // Every parameter above, Depth included, for listening.
    juce::Array<juce::AudioProcessorParameter*> all() const;

private:
    HistoryParameter enabled, count, depth;
    std::array<HistoryParameter, 3 * maxPatternPoints> points;
};

// Whether two patterns have the same switch, count and point values (segments only when asked).
bool samePattern(const MultipointPattern& a, const MultipointPattern& b, bool compareSegments);

// Hold and Return of the curve that Sync plays and each Kick Curve hit plays: a ready shape or the Custom
// curve.
class TargetParameters
{
public:
    explicit TargetParameters(const HistoryParameters& parameters);

    // The current curve, as the engine builds it.
    DuckCurve curve() const;
    bool isCustom() const { return customShape.normalised() >= 0.5f; }
    float depth() const { return depthParameter.real(); }

    const HistoryParameter& timing(bool isReturn) const noexcept { return isReturn ? syncReturn : syncHold; }
    const HistoryParameter& shapeParameter() const noexcept { return shape; }
    const HistoryParameter& customParameter() const noexcept { return customShape; }

    // A ready shape becomes the identical Custom curve first, so that editing one of its timings does not
    // make the other jump: writes its hold and return, no node, no invert, Custom on (each a gesture of its
    // own, noted in the gesture's step). Nothing for a Custom curve.
    void convertToCustom(EditGesture& gesture) const;

    // The range a timing may take in percent, the other timing being the current parameter value: Hold in
    // [0.2, Return - 1], Return in [Hold + 1, 99.5].
    juce::Range<float> limits(bool isReturn) const;

    juce::Array<juce::AudioProcessorParameter*> all() const;

private:
    const HistoryParameters& parameters;
    HistoryParameter shape, customShape, syncHold, syncReturn, nodeEnabled, nodePosition, nodeDepth, invert,
        depthParameter;
};

// Calls back on the message thread, once per burst, after any of a set of parameters changed (host
// automation, undo, presets, or the editor's own writes). Never synchronously from the write itself, so an
// editor can write its own parameters without re-entering its refresh.
class ParameterWatch : private juce::AudioProcessorParameter::Listener, private juce::AsyncUpdater
{
public:
    ParameterWatch(const juce::Array<juce::AudioProcessorParameter*>& parameters,
                   std::function<void()> onChange);
    ~ParameterWatch() override;

private:
    void parameterValueChanged(int, float) override { triggerAsyncUpdate(); }
    void parameterGestureChanged(int, bool) override {}
    void handleAsyncUpdate() override;

    juce::Array<juce::AudioProcessorParameter*> watched;
    std::function<void()> callback;

    JUCE_DECLARE_NON_COPYABLE(ParameterWatch)
};

} // namespace quill
