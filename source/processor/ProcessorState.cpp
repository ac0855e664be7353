// Saving and restoring a session: all parameters, the inactive A/B slot and the editor settings.
//
// Comparison versions (the value count grew with the parameter set, always in snapshot order):
//   1: 9 values   2: 10 (syncOffset)   3: 13 (recovery node)   4: 14 (syncInvert)
//   5: 15 (kickBehavior)   6: 53 (multi-point pattern)
// Editor settings: version 1.
#include "processor/PlinthProcessor.h"
#include "processor/StateTextCheck.h"
#include "processor/SteppedParameter.h"
#include "processor/StrictNumbers.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace quill
{
namespace
{

constexpr int comparisonVersion = 6;
constexpr int editorVersion = 1;

int comparisonValueCount(const juce::String& version)
{
    static const std::pair<const char*, int> counts[]{{"1", 9},  {"2", 10}, {"3", 13},
                                                      {"4", 14}, {"5", 15}, {"6", 53}};
    for (const auto& [text, count] : counts)
        if (version == text)
            return count;
    return 0;
}

ComparisonState parseComparison(const juce::XmlElement* element, juce::AudioProcessorValueTreeState& state)
{
    ComparisonState invalid;
    if (element == nullptr)
        return invalid;

    const int count = comparisonValueCount(element->getStringAttribute("version"));
    const auto active = element->getStringAttribute("active");
    if (count == 0 || (active != "A" && active != "B"))
        return invalid;

    ComparisonState parsed;
    for (int i = 0; i < numParameters; ++i)
    {
        const juce::String id(snapshotOrder[(size_t)i]);
        if (i < count)
        {
            if (!element->hasAttribute(id))
                return invalid;
            const auto text = element->getStringAttribute(id).toStdString();
            const auto value = parseStrictFloat(text);
            if (!value || *value < 0.0f || *value > 1.0f)
                return invalid;
            parsed.values[(size_t)i] = *value;
        }
        else
        {
            auto* parameter = state.getParameter(id);
            parsed.values[(size_t)i] = parameter != nullptr ? parameter->getDefaultValue() : 0.0f;
        }
    }
    parsed.valid = true;
    parsed.activeIsB = active == "B";
    return parsed;
}

int readEditorInt(const juce::XmlElement& element, const char* name, int fallback)
{
    if (!element.hasAttribute(name))
        return fallback;
    const auto value = parseStrictInt(element.getStringAttribute(name).toStdString());
    return value ? *value : fallback;
}

EditorSettings parseEditorSettings(const juce::XmlElement* found)
{
    const EditorSettings initial;
    if (found == nullptr || found->getStringAttribute("version") != "1")
        return initial;
    const auto& element = *found;

    const auto oneOf = [](int v, std::initializer_list<int> allowed, int fallback)
    { return std::find(allowed.begin(), allowed.end(), v) != allowed.end() ? v : fallback; };

    EditorSettings s;
    const int width = readEditorInt(element, "width", initial.width);
    s.width = width < 1 ? 0 : width;
    s.snap = oneOf(readEditorInt(element, "snap", initial.snap), {4, 8, 16}, 0);
    s.patternSnap = oneOf(readEditorInt(element, "patternSnap", initial.patternSnap), {8, 16, 32}, 0);
    s.scopeMs = oneOf(readEditorInt(element, "scopeMs", initial.scopeMs), {500, 1000, 2000}, 2000);
    s.showReference = readEditorInt(element, "showReference", 0) == 1;
    const int waveform = readEditorInt(element, "waveform", initial.waveform);
    s.waveform = waveform >= 1 && waveform <= 6 ? waveform : 0;
    s.kickWaveform = std::clamp(readEditorInt(element, "kickWaveform", initial.kickWaveform), 0, 6);
    return s;
}

// The framework's number reader adds the digits of an exponent up in an int, which overflows from ten
// digits on. No value this plug-in writes comes near: more than six digits (after leading zeros) read as
// unreadable, like a value that is not finite.
bool exponentFitsTheReader(const juce::String& text)
{
    const int e = text.indexOfAnyOf("eE");
    if (e < 0)
        return true;
    int digits = 0;
    bool leadingZeros = true;
    for (int i = e + 1; i < text.length(); ++i)
    {
        const auto c = text[i];
        if (i == e + 1 && (c == '+' || c == '-'))
            continue;
        if (c < '0' || c > '9')
            break;
        if (leadingZeros && c == '0')
            continue;
        leadingZeros = false;
        if (++digits > 6)
            return false;
    }
    return true;
}

// A finite number from an attribute of `element`, or nothing.
std::optional<double> readableNumber(const juce::XmlElement* element, const char* attribute)
{
    if (element == nullptr || !element->hasAttribute(attribute) ||
        !exponentFitsTheReader(element->getStringAttribute(attribute)))
        return {};
    const double number = element->getDoubleAttribute(attribute);
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

SteppedParameter* steppedParameter(juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    return dynamic_cast<SteppedParameter*>(state.getParameter(id));
}

// The normalised value a switch, choice or count takes on a restore: the host's value saved beside the step
// when it lies on that step's side of both neighbours, otherwise the step itself.
float heldValueOf(const SteppedParameter& parameter, double step, std::optional<double> hostValue)
{
    const float onStep = parameter.stepOf(parameter.convertTo0to1((float)step));
    if (hostValue && *hostValue >= 0.0 && *hostValue <= 1.0 && parameter.stepOf((float)*hostValue) == onStep)
        return (float)*hostValue;
    return onStep;
}

// Damaged data is turned away before the framework's XML reader sees it (see isReadableStateText).
bool holdsReadableText(const void* data, int sizeInBytes)
{
    constexpr juce::uint32 xmlMagic = 0x21324356; // the framework's XML-in-binary header
    if (sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt(data) != xmlMagic)
        return true; // not XML at all: the framework's reader rejects it by itself
    const auto declared = (int)juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4));
    const int length = juce::jmin(sizeInBytes - 8, declared);
    if (length <= 0)
        return true; // nothing to parse: rejected by the framework's reader
    return isReadableStateText(static_cast<const char*>(data) + 8, (std::size_t)length);
}

} // namespace

void PlinthProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    auto tree = parameters.copyState();
    // A switch, choice or count that the host left between two steps keeps the host's value beside its
    // step, so that a restore gives the host back exactly what it read (the step alone is what older
    // versions read, and what the sound uses).
    for (auto param : tree)
        if (const auto* stepped = steppedParameter(parameters, param.getProperty("id").toString()))
        {
            const float held = stepped->getValue();
            if (held != stepped->stepOf(held))
                param.setProperty("hostValue", (double)held, nullptr);
        }

    const auto comparisonCopy = getComparisonState();
    if (comparisonCopy.valid)
    {
        juce::ValueTree element("COMPARISON");
        element.setProperty("version", comparisonVersion, nullptr);
        element.setProperty("active", comparisonCopy.activeIsB ? "B" : "A", nullptr);
        for (int i = 0; i < numParameters; ++i)
            element.setProperty(juce::Identifier(snapshotOrder[(size_t)i]),
                                (double)comparisonCopy.values[(size_t)i], nullptr);
        tree.appendChild(element, nullptr);
    }

    const auto settings = getEditorSettings();
    juce::ValueTree editor("EDITOR");
    editor.setProperty("version", editorVersion, nullptr);
    editor.setProperty("width", settings.width, nullptr);
    editor.setProperty("snap", settings.snap, nullptr);
    editor.setProperty("patternSnap", settings.patternSnap, nullptr);
    editor.setProperty("scopeMs", settings.scopeMs, nullptr);
    editor.setProperty("showReference", settings.showReference ? 1 : 0, nullptr);
    editor.setProperty("waveform", settings.waveform, nullptr);
    editor.setProperty("kickWaveform", settings.kickWaveform, nullptr);
    tree.appendChild(editor, nullptr);

    if (auto xml = tree.createXml())
        copyXmlToBinary(*xml, destData);
}

void PlinthProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0 || !holdsReadableText(data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary(data, sizeInBytes);
    if (xml == nullptr || !xml->hasTagName(parameters.state.getType()))
        return;

    const auto parsedComparison = parseComparison(xml->getChildByName("COMPARISON"), parameters);
    const auto parsedEditor = parseEditorSettings(xml->getChildByName("EDITOR"));

    // The live tree is rebuilt from scratch with one PARAM per known parameter: nothing else from the
    // file (unknown elements, stray attributes, names that are not valid XML) can reach the state that the
    // next save writes out. A parameter the file lacks, or whose value does not read as a finite number,
    // goes to its default rather than keeping whatever the instance held before.
    juce::ValueTree tree(parameters.state.getType());
    std::array<float, numParameters> heldValues{};
    for (size_t i = 0; i < presetOrder.size(); ++i)
    {
        const auto* id = presetOrder[i];
        auto* parameter = parameters.getParameter(id);
        if (parameter == nullptr)
            continue;
        double value = parameter->convertFrom0to1(parameter->getDefaultValue());
        const juce::XmlElement* stored = nullptr;
        for (auto* child : xml->getChildWithTagNameIterator("PARAM"))
            if (child->getStringAttribute("id") == id)
            {
                stored = child;
                break;
            }
        if (const auto number = readableNumber(stored, "value"))
            value = *number;
        if (const auto* stepped = dynamic_cast<const SteppedParameter*>(parameter))
            heldValues[i] = heldValueOf(*stepped, value, readableNumber(stored, "hostValue"));
        juce::ValueTree param("PARAM");
        param.setProperty("id", juce::String(id), nullptr);
        param.setProperty("value", value, nullptr);
        tree.appendChild(param, nullptr);
    }

    parameters.replaceState(tree);
    // The framework leaves a parameter alone when the file holds the step it already has, whatever value
    // between the steps the host wrote since: the switches, choices and counts get the value they held
    // when the state was saved, exactly.
    for (size_t i = 0; i < presetOrder.size(); ++i)
        if (auto* stepped = steppedParameter(parameters, presetOrder[i]))
            if (stepped->getValue() != heldValues[i])
                stepped->setValueNotifyingHost(heldValues[i]);

    {
        const juce::ScopedLock lock(stateLock);
        comparison = parsedComparison;
        editorSettings = parsedEditor;
    }
    stateRestoreCount.fetch_add(1, std::memory_order_acq_rel);
}

} // namespace quill
