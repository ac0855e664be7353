#include "processor/Lv2Description.h"

#include "processor/FactoryPresets.h"
#include "processor/SteppedParameter.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace quill
{
namespace
{

juce::String decimal(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::setprecision(7) << value; // the parameters are floats
    auto text = out.str();
    if (text.find_first_of(".eE") == std::string::npos)
        text += ".0";
    return text;
}

juce::String quoted(const juce::String& text)
{
    return "\"" + text.replace("\\", "\\\\").replace("\"", "\\\"") + "\"";
}

struct Edit
{
    juce::String& text;
    juce::String error;

    // Replaces the one occurrence of `anchor` (it must occur exactly once).
    void replaceOnce(const juce::String& anchor, const juce::String& replacement)
    {
        const int at = text.indexOf(anchor);
        if (at < 0 || text.indexOf(at + 1, anchor) >= 0)
        {
            fail("expected once: " + anchor.upToFirstOccurrenceOf("\n", false, false));
            return;
        }
        text = text.replaceSection(at, anchor.length(), replacement);
    }

    void fail(const juce::String& message)
    {
        if (error.isEmpty())
            error = message;
    }
};

} // namespace

juce::String describeLv2Parameter(const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    juce::String out;
    out << "plug:" << parameter.getParameterID() << "\n"
        << "\ta lv2:Parameter ;\n"
        << "\trdfs:label " << quoted(parameter.getName(1024)) << " ;\n";

    const auto* stepped = dynamic_cast<const SteppedParameter*>(&parameter);
    if (stepped == nullptr)
    {
        out << "\trdfs:range atom:Float ;\n"
            << "\tlv2:default " << decimal(range.convertFrom0to1(parameter.getDefaultValue())) << " ;\n"
            << "\tlv2:minimum " << decimal(range.start) << " ;\n"
            << "\tlv2:maximum " << decimal(range.end) << " .\n";
        return out;
    }

    const int minimum = juce::roundToInt(range.start);
    const int maximum = juce::roundToInt(range.end);
    const int defaultStep = juce::roundToInt(range.convertFrom0to1(parameter.getDefaultValue()));
    const auto kind = stepped->getKind();
    out << "\trdfs:range " << (kind == SteppedParameter::Kind::toggle ? "atom:Bool" : "atom:Int") << " ;\n"
        << "\tlv2:default " << defaultStep << " ;\n"
        << "\tlv2:minimum " << minimum << " ;\n"
        << "\tlv2:maximum " << maximum;
    if (kind == SteppedParameter::Kind::count)
        return out + " ;\n\tlv2:portProperty lv2:integer .\n";

    out << " ;\n\tlv2:portProperty "
        << (kind == SteppedParameter::Kind::toggle ? "lv2:toggled" : "lv2:integer , lv2:enumeration")
        << " ;\n"
        << "\tlv2:scalePoint ";
    for (int step = minimum; step <= maximum; ++step)
        out << (step != minimum ? " , " : "") << "[ rdfs:label "
            << quoted(parameter.getText(range.convertTo0to1((float)step), 1024)) << " ; rdf:value " << step
            << " ]";
    return out + " .\n";
}

juce::String describeLv2FactoryPresets()
{
    juce::String out;
    for (int i = 0; i < numFactoryPresets; ++i)
    {
        const auto& preset = getFactoryPresets()[(size_t)i];
        if (i > 0)
            out << "\n";
        out << "<" << lv2FactoryPresetUri(i) << ">\n"
            << "\ta pset:Preset ;\n"
            << "\tlv2:appliesTo <" JucePlugin_LV2URI "> ;\n"
            << "\trdfs:label " << quoted(preset.name) << " ;\n"
            << "\trdfs:comment " << quoted(preset.description) << " ;\n"
            << "\tstate:state [ <" << lv2FactoryPresetKey << "> \"" << i << "\"^^xsd:int ; ] .\n";
    }
    return out;
}

juce::String lv2FactoryPresetUri(int index)
{
    const int i = juce::jlimit(0, numFactoryPresets - 1, index);
    return juce::String(JucePlugin_LV2URI ":preset-") + getFactoryPresets()[(size_t)i].id;
}

juce::String rewriteLv2Description(const juce::File& library, juce::AudioProcessor& processor)
{
    const auto dspFile = library.getSiblingFile("dsp.ttl");
    const auto manifestFile = library.getSiblingFile("manifest.ttl");
    auto dsp = dspFile.loadFileAsString();
    auto manifest = manifestFile.loadFileAsString();
    if (dsp.isEmpty() || manifest.isEmpty())
        return "no dsp.ttl or manifest.ttl beside " + library.getFullPathName();

    Edit dspEdit{dsp, {}};
    for (auto* p : processor.getParameters())
    {
        const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*>(p);
        if (ranged == nullptr)
            continue;
        const auto head = "plug:" + ranged->getParameterID() + "\n\ta lv2:Parameter ;\n";
        const int start = dsp.indexOf(head);
        const int end = start < 0 ? -1 : dsp.indexOf(start, " .\n\n");
        if (end < 0)
        {
            dspEdit.fail("no parameter block for " + ranged->getParameterID());
            continue;
        }
        dsp = dsp.replaceSection(start, end + 3 - start, describeLv2Parameter(*ranged));
    }

    // The key bus: its ports follow the main input's, numbered from 1 across the buses.
    const int mainChannels = processor.getChannelCountOfBus(true, 0);
    const int keyChannels = processor.getBusCount(true) > 1 ? processor.getChannelCountOfBus(true, 1) : 0;
    for (int c = mainChannels + 1; c <= mainChannels + keyChannels; ++c)
    {
        const auto symbol = "\t\tlv2:symbol \"audio_in_" + juce::String(c) + "\" ;\n";
        dspEdit.replaceOnce(symbol, symbol + "\t\tlv2:portProperty lv2:isSideChain ;\n");
    }
    if (keyChannels > 0)
        dspEdit.replaceOnce(
            "plug:input_group_2\n\ta pg:InputGroup ;\n",
            "plug:input_group_2\n\ta pg:InputGroup ;\n\tpg:sideChainOf plug:input_group_1 ;\n");

    // Listed with the dynamics processors, as the VST3 is ("Fx|Dynamics").
    dspEdit.replaceOnce("\ta lv2:Plugin ;\n\tdoap:name",
                        "\ta " + juce::String(lv2PluginClasses) + " ;\n\tdoap:name");

    dspEdit.replaceOnce("\t\tfoaf:homepage <> ;\n", {});
    dspEdit.replaceOnce("\t\tfoaf:mbox <> ;\n", {});

    Edit manifestEdit{manifest, {}};
    const juce::String pluginHead = "<" JucePlugin_LV2URI ">\n\ta lv2:Plugin ;\n";
    const auto version = juce::StringArray::fromTokens(JucePlugin_VersionString, ".", {});
    manifestEdit.replaceOnce(pluginHead, "<" JucePlugin_LV2URI ">\n\ta " + juce::String(lv2PluginClasses) +
                                             " ;\n\tlv2:minorVersion " + version[version.size() - 2] +
                                             " ;\n\tlv2:microVersion " + version[version.size() - 1] +
                                             " ;\n");
    // The generator's one preset is the nameless program that the VST3 keeps for its validator; it does
    // nothing. The ten factory presets take its place, under their names.
    manifestEdit.replaceOnce(
        "<" JucePlugin_LV2URI ":preset1>\n\ta pset:Preset ;\n\tlv2:appliesTo <" JucePlugin_LV2URI
        "> ;\n\trdfs:label \"\" ;\n\tstate:state [ <" JucePlugin_LV2URI ":Program> \"0\"^^xsd:int ; ] .\n",
        describeLv2FactoryPresets());

    if (dspEdit.error.isNotEmpty())
        return "dsp.ttl: " + dspEdit.error;
    if (manifestEdit.error.isNotEmpty())
        return "manifest.ttl: " + manifestEdit.error;
    if (!dspFile.replaceWithText(dsp) || !manifestFile.replaceWithText(manifest))
        return "cannot write the description beside " + library.getFullPathName();
    return {};
}

} // namespace quill
