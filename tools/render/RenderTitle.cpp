#include "RenderTitle.h"

#include "PluginInstances.h"
#include "processor/ParameterIds.h"

namespace quill::render
{
namespace
{

struct Parameters
{
    juce::Array<juce::AudioProcessorParameter*> list;

    juce::AudioProcessorParameter* byId(const char* id) const
    {
        for (size_t i = 0; i < presetOrder.size(); ++i)
            if (juce::String(presetOrder[i]) == id)
                return (int)i < list.size() ? list[(int)i] : nullptr;
        return nullptr;
    }
    bool isOn(const char* id) const
    {
        const auto* p = byId(id);
        return p != nullptr && p->getValue() >= 0.5f;
    }
    // The value as the plug-in writes it, with its unit when it has one.
    juce::String text(const char* id) const
    {
        const auto* p = byId(id);
        if (p == nullptr)
            return "?";
        const auto value = p->getCurrentValueAsText();
        const auto unit = p->getLabel();
        return unit.isEmpty() || value.endsWith(unit) ? value : value + " " + unit;
    }
};

} // namespace

juce::String describeRender(juce::AudioProcessor& processor, const RenderSettings& settings)
{
    const Parameters p{soundParameters(processor)};
    const bool kick = p.isOn("mode");
    const bool curve = p.isOn("kickBehavior");

    // The curve a Sync cycle or a Kick Curve hit plays.
    juce::String shape;
    if (p.isOn("patternEnabled"))
        shape = "Pattern of " + p.text("patternCount") + " points";
    else if (p.isOn("customShape"))
        shape = "Custom";
    else
        shape = p.text("shape");

    juce::StringArray parts;
    if (!kick)
        parts.addArray({"Sync", shape, p.text("division"), "Depth " + p.text("depth"),
                        "Return " + p.text("syncReturn")});
    else if (curve)
        parts.addArray({"Kick Curve", shape, "Threshold " + p.text("threshold"), "Depth " + p.text("depth"),
                        "Return " + p.text("syncReturn")});
    else
        parts.addArray({"Kick Follow", "Threshold " + p.text("threshold"), "Depth " + p.text("depth"),
                        "Recovery " + p.text("recovery")});
    if (settings.tempoKnown)
        parts.add(juce::String(settings.bpm, 1).trimCharactersAtEnd("0").trimCharactersAtEnd(".") + " BPM " +
                  juce::String(settings.numerator) + "/" + juce::String(settings.denominator));
    else
        parts.add("no host tempo");
    return parts.joinIntoString(juce::String(juce::CharPointer_UTF8(" \xc2\xb7 ")));
}

} // namespace quill::render
