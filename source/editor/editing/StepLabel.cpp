#include "editor/editing/StepLabel.h"

namespace quill
{
namespace
{
namespace hp = historyPosition;

struct LabelInputs
{
    const EditStep& step;
    bool forUndo;
    const HistoryParameters& parameters;

    bool changed(int position) const { return step.entries[(size_t)position].changed; }
    // The value the action leads to, in the parameter's own units.
    float result(int position) const
    {
        const auto& e = step.entries[(size_t)position];
        return parameters.parameter(position).convertFrom0to1(forUndo ? e.before : e.after);
    }
    bool inverted() const { return parameters.value(hp::syncInvert) >= 0.5f; }
    juce::String returnName() const { return inverted() ? "Full cut" : "Full volume"; }
    juce::String shapeName() const
    {
        if (changed(hp::customShape) && result(hp::customShape) >= 0.5f)
            return "Custom";
        auto& shape = parameters.parameter(hp::shape);
        const float v = changed(hp::shape) ? result(hp::shape) : parameters.realValue(hp::shape);
        return shape.getText(shape.convertTo0to1(v), 0);
    }
};

juce::String number(float v, int decimals)
{
    return juce::String(v, decimals);
}

} // namespace

juce::String describeEditStep(const EditStep& step, bool forUndo, const HistoryParameters& parameters)
{
    const LabelInputs in{step, forUndo, parameters};

    for (int p = hp::patternEnabled; p < numParameters; ++p)
        if (in.changed(p))
            return "Multi-point envelope";

    if (in.changed(hp::mode) || in.changed(hp::division) || in.changed(hp::kickBehavior))
        return "Factory settings";

    if (in.changed(hp::syncInvert))
        return in.result(hp::syncInvert) >= 0.5f ? "Curve inverted" : "Curve restored";

    const bool hold = in.changed(hp::syncHold), ret = in.changed(hp::syncReturn);
    const bool depth = in.changed(hp::depth), custom = in.changed(hp::customShape);
    if ((hold && ret) || ((hold || ret) && (depth || custom)) || (!hold && !ret && depth && custom))
    {
        juce::StringArray parts;
        if (hold)
            parts.add("Hold " + number(in.result(hp::syncHold), 1) + "%");
        if (ret)
            parts.add(in.returnName() + " " + number(in.result(hp::syncReturn), 1) + "%");
        if (depth)
            parts.add("Depth " + number(in.result(hp::depth), 1) + " dB");
        if (custom || in.changed(hp::shape))
            parts.add(in.shapeName());
        return parts.joinIntoString("  /  ");
    }

    if (in.changed(hp::shape) || custom)
        return "Shape to " + in.shapeName();

    if (!in.changed(hp::syncNodeEnabled))
    {
        if (in.changed(hp::syncNodePosition) || in.changed(hp::syncNodeDepth))
        {
            juce::StringArray parts;
            if (in.changed(hp::syncNodePosition))
                parts.add("Node at " + number(in.result(hp::syncNodePosition), 1) + "% of recovery");
            if (in.changed(hp::syncNodeDepth))
            {
                const float cut = in.result(hp::syncNodeDepth);
                parts.add("Node cut " + number(in.inverted() ? 100.0f - cut : cut, 1) + "% of Depth");
            }
            return parts.joinIntoString("  /  ");
        }

        struct Named
        {
            int position;
            juce::String name;
            int decimals;
            const char* unit;
        };
        const Named singles[] = {
            {hp::syncHold, "Hold", 1, "%"},          {hp::syncReturn, in.returnName(), 1, "%"},
            {hp::syncOffset, "Offset", 1, "%"},      {hp::depth, "Depth", 1, "dB"},
            {hp::threshold, "Threshold", 1, "dBFS"}, {hp::recovery, "Recovery", 0, "ms"},
        };
        for (const auto& s : singles)
            if (in.changed(s.position))
                return s.name + " to " + number(in.result(s.position), s.decimals) + " " + s.unit;
        return "edit";
    }

    return in.result(hp::syncNodeEnabled) >= 0.5f ? "Recovery node added" : "Recovery node removed";
}

} // namespace quill
