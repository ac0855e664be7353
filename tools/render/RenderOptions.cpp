#include "RenderOptions.h"

#include "processor/FactoryPresets.h"
#include "processor/ParameterIds.h"
#include "processor/StrictNumbers.h"

#include <cmath>
#include <cstring>

namespace quill::render
{
namespace
{

// The whole text must be the number (a leading "+" allowed). The framework's own reader overflows its
// exponent on "1e999999999999" and half-reads "12abc".
bool parseNumber(const juce::String& text, double& out)
{
    auto t = text.trim();
    if (t.startsWithChar('+'))
        t = t.substring(1);
    const auto* utf8 = t.toRawUTF8();
    const auto value = parseStrictDouble({utf8, std::strlen(utf8)});
    if (!value)
        return false;
    out = *value;
    return true;
}

} // namespace

bool parseArguments(const juce::StringArray& args, Options& o, juce::String& error)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& a = args[i];
        const auto next = [&](juce::String& value)
        {
            if (i + 1 >= args.size())
            {
                error = a + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        const auto nextNumber = [&](double& value)
        {
            juce::String text;
            if (!next(text))
                return false;
            if (!parseNumber(text, value))
            {
                error = a + ": not a number: " + text;
                return false;
            }
            return true;
        };
        double number = 0.0;
        juce::String text;

        if (a == "--info")
            o.info = true;
        else if (a == "--demo")
        {
            if (!next(o.demoDir))
                return false;
        }
        else if (a == "--plugin")
        {
            if (!next(o.settings.pluginPath))
                return false;
        }
        else if (a == "--input")
        {
            if (!next(o.input))
                return false;
        }
        else if (a == "--generate")
        {
            if (!nextNumber(o.generateSeconds))
                return false;
            if (!(o.generateSeconds > 0.0 && o.generateSeconds <= 600.0))
                return (error = "--generate takes 0 to 600 seconds", false);
        }
        else if (a == "--key")
        {
            if (!next(o.key))
                return false;
        }
        else if (a == "--kick-train")
            o.kickTrain = true;
        else if (a == "--output")
        {
            if (!next(o.output))
                return false;
        }
        else if (a == "--gain-csv")
        {
            if (!next(o.gainCsv))
                return false;
        }
        else if (a == "--csv-ms")
            o.csvPerMs = true;
        else if (a == "--plot")
        {
            if (!next(o.plot))
                return false;
        }
        else if (a == "--plot-size")
        {
            if (!next(text))
                return false;
            const auto w = text.upToFirstOccurrenceOf("x", false, false);
            const auto h = text.fromFirstOccurrenceOf("x", false, false);
            if (!text.containsOnly("0123456789x") || w.isEmpty() || h.isEmpty() || w.length() > 5 ||
                h.length() > 5 || w.getIntValue() < 320 || w.getIntValue() > 8000 || h.getIntValue() < 200 ||
                h.getIntValue() > 8000)
                return (error = "--plot-size takes WxH from 320x200 to 8000x8000, for example 1600x800",
                        false);
            o.plotWidth = w.getIntValue();
            o.plotHeight = h.getIntValue();
        }
        else if (a == "--rate")
        {
            if (!nextNumber(o.settings.sampleRate))
                return false;
        }
        else if (a == "--block")
        {
            if (!nextNumber(number))
                return false;
            if (!(number >= 1 && number <= 65536 && number == std::floor(number)))
                return (error = "--block takes an integer from 1 to 65536", false);
            o.settings.blockSize = (int)number;
        }
        else if (a == "--tempo")
        {
            if (!nextNumber(o.settings.bpm))
                return false;
            if (!(o.settings.bpm >= 20.0 && o.settings.bpm <= 999.0))
                return (error = "--tempo takes 20 to 999 BPM", false);
        }
        else if (a == "--no-tempo")
            o.settings.tempoKnown = false;
        else if (a == "--timesig")
        {
            if (!next(text))
                return false;
            const int n = text.upToFirstOccurrenceOf("/", false, false).getIntValue();
            const int d = text.fromFirstOccurrenceOf("/", false, false).getIntValue();
            if (!text.containsOnly("0123456789/") || n < 1 || n > 32 ||
                (d != 1 && d != 2 && d != 4 && d != 8 && d != 16))
                return (error = "--timesig takes N/D, for example 6/8", false);
            o.settings.numerator = n;
            o.settings.denominator = d;
        }
        else if (a == "--start-ppq")
        {
            if (!nextNumber(o.settings.startPpq))
                return false;
        }
        else if (a == "--stopped")
            o.settings.playing = false;
        else if (a == "--no-ppq")
            o.settings.ppqKnown = false;
        else if (a == "--offline")
            o.settings.offline = true;
        else if (a == "--bypass")
        {
            if (!next(text))
                return false;
            double from = 0.0, to = 0.0;
            if (!text.contains(":") || !parseNumber(text.upToFirstOccurrenceOf(":", false, false), from) ||
                !parseNumber(text.fromFirstOccurrenceOf(":", false, false), to) || to < from)
                return (error = "--bypass takes FROM:TO in seconds", false);
            o.settings.bypassFrom = from;
            o.settings.bypassTo = to;
        }
        else if (a == "--set")
        {
            if (!next(text))
                return false;
            const auto id = text.upToFirstOccurrenceOf("=", false, false).trim();
            double value = 0.0;
            if (!text.contains("=") || id.isEmpty() ||
                !parseNumber(text.fromFirstOccurrenceOf("=", false, false), value))
                return (error = "--set takes ID=VALUE with a number, for example depth=12", false);
            o.settings.parameters.emplace_back(id, (float)value);
        }
        else if (a == "--preset")
        {
            if (!next(text))
                return false;
            const auto& presets = quill::getFactoryPresets();
            int found = -1;
            for (int p = 0; p < (int)presets.size(); ++p)
                if (text == presets[(size_t)p].name || text == presets[(size_t)p].id ||
                    text == juce::String(p + 1))
                    found = p;
            if (found < 0)
                return (error = "unknown preset: " + text, false);
            // The preset sets all 53 parameters; any --set given earlier or later still wins.
            std::vector<std::pair<juce::String, float>> values;
            for (size_t k = 0; k < quill::presetOrder.size(); ++k)
                values.emplace_back(quill::presetOrder[k], presets[(size_t)found].values[k]);
            o.settings.parameters.insert(o.settings.parameters.begin(), values.begin(), values.end());
        }
        else if (a == "--state")
        {
            if (!next(o.stateIn))
                return false;
        }
        else if (a == "--save-state")
        {
            if (!next(o.stateOut))
                return false;
        }
        else
        {
            error = "unknown option: " + a;
            return false;
        }
    }
    return true;
}

} // namespace quill::render
