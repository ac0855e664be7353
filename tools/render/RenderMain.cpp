// plinth-render: the plug-in's command-line host.
//   --info                 identity, buses and parameters of the plug-in
//   --demo DIR             the built-in demo in Sync, Kick Follow and Kick Curve, with a picture of each
//   otherwise              render a WAV (or a generated signal) through the plug-in
// Add --plugin PATH to go through the built VST3 instead of the in-process processor.
#include "AudioFiles.h"
#include "Plot.h"
#include "PluginInstances.h"
#include "RenderOptions.h"
#include "Renderer.h"
#include "SignalGenerators.h"
#include "processor/FactoryPresets.h"
#include "processor/Utf8Text.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstring>
#include <iostream>

using namespace quill::render;

namespace
{

constexpr int exitUsage = 2;
constexpr int exitFailure = 1;

const char* usageText = R"(usage:
  plinth-render --info [--plugin PATH]
  plinth-render --demo DIR [--plugin PATH]
  plinth-render (--input FILE | --generate SECONDS) [--key FILE | --kick-train] --output FILE
                [--gain-csv FILE [--csv-ms]] [--plot FILE.png [--plot-size WxH]] [--rate HZ] [--block N] [--tempo BPM | --no-tempo]
                [--timesig N/D] [--start-ppq PPQ] [--stopped] [--no-ppq] [--offline]
                [--bypass FROM:TO] [--preset NAME|ID|1-10] [--set ID=VALUE ...] [--state FILE]
                [--save-state FILE] [--plugin PATH]
Parameter values are in real units (--set depth=12 --set mode=1). Times in seconds.
--plot draws the program in and out, the key (Kick mode) and the applied gain in dB over a time axis,
under a title with the mode and its settings (the beat grid too in Sync mode); the picture is 1200x600
unless --plot-size says otherwise.
A restored --state comes first, then the --preset, then every --set. A state saved with --plugin (the host's
VST3 state) is loaded with --plugin, one saved without it (the plug-in's own) without.
)";

int fail(const juce::String& message, int code = exitFailure)
{
    std::cerr << "plinth-render: " << message << "\n";
    return code;
}

int printInfo(const juce::String& pluginPath)
{
    juce::String error;
    auto processor = createProcessor(pluginPath, error);
    if (processor == nullptr)
        return fail(error);

    std::cout << "name: " << processor->getName() << "\n";
    if (auto* instance = dynamic_cast<juce::AudioPluginInstance*>(processor.get()))
    {
        const auto d = instance->getPluginDescription();
        std::cout << "vendor: " << d.manufacturerName << "\nversion: " << d.version
                  << "\ncategory: " << d.category << "\nformat: " << d.pluginFormatName << "\n";
    }
    else
    {
        std::cout << "format: in-process\n";
    }
    for (const bool input : {true, false})
        for (int b = 0; b < processor->getBusCount(input); ++b)
        {
            auto* bus = processor->getBus(input, b);
            std::cout << (input ? "input bus " : "output bus ") << b << ": " << bus->getName() << " ("
                      << bus->getCurrentLayout().getDescription() << ")\n";
        }
    const auto& params = processor->getParameters();
    std::cout << "parameters: " << params.size() << "\n";
    for (int i = 0; i < params.size(); ++i)
    {
        auto* p = params[i];
        std::cout << "  " << i + 1 << " " << p->getName(64) << " | default "
                  << p->getText(p->getDefaultValue(), 64) << " " << p->getLabel() << " | "
                  << p->getText(0.0f, 64) << " .. " << p->getText(1.0f, 64) << "\n";
    }
    return 0;
}

struct Summary
{
    double peakReductionDb = 0.0;
    double meanReductionDb = 0.0;
};

Summary summarise(const std::vector<float>& gain)
{
    Summary s;
    double sum = 0.0;
    for (const float g : gain)
    {
        const double reduction = g > 0.0f ? -20.0 * std::log10((double)g) : 200.0;
        s.peakReductionDb = std::max(s.peakReductionDb, reduction);
        sum += reduction;
    }
    s.meanReductionDb = gain.empty() ? 0.0 : sum / (double)gain.size();
    return s;
}

bool writeRenderPlot(const juce::File& file, const RenderSettings& settings,
                     const juce::AudioBuffer<float>& program, const juce::AudioBuffer<float>& key,
                     const RenderResult& result, int width, int height, juce::String& error)
{
    PlotInput plot;
    plot.program = &program;
    plot.output = &result.output;
    plot.key = &key;
    plot.gain = &result.gain;
    plot.title = result.title;
    plot.keyLane = !result.syncMode && key.getNumChannels() > 0;
    plot.sampleRate = settings.sampleRate;
    plot.beatGrid = result.syncMode && settings.tempoKnown && settings.ppqKnown && settings.playing;
    plot.bpm = settings.bpm;
    plot.startPpq = settings.startPpq;
    plot.numerator = settings.numerator;
    plot.denominator = settings.denominator;
    return writePlot(file, plot, width, height, error);
}

int runDemo(const juce::String& dirPath, const juce::String& pluginPath)
{
    const auto dir = juce::File::getCurrentWorkingDirectory().getChildFile(dirPath);
    if (!dir.createDirectory())
        return fail("could not create " + dir.getFullPathName());

    const double rate = 48000.0;
    const int length = (int)(rate * 8.0); // four bars at 120 BPM
    const auto program = makeDemoProgram(rate, length, 2);
    const auto kick = makeKickTrain(rate, length, 2, 120.0, 0.0);
    juce::String error;
    if (!writeWav(dir.getChildFile("program.wav"), program, rate, error) ||
        !writeWav(dir.getChildFile("kick-key.wav"), kick, rate, error))
        return fail(error);

    struct DemoCase
    {
        const char* name;
        std::vector<std::pair<juce::String, float>> parameters;
    };
    const DemoCase cases[]{
        {"sync", {{"mode", 0.0f}, {"depth", 18.0f}}},
        {"kick-follow", {{"mode", 1.0f}, {"kickBehavior", 0.0f}, {"depth", 18.0f}, {"threshold", -24.0f}}},
        {"kick-curve", {{"mode", 1.0f}, {"kickBehavior", 1.0f}, {"depth", 18.0f}, {"threshold", -24.0f}}},
    };

    for (const auto& c : cases)
    {
        RenderSettings settings;
        settings.sampleRate = rate;
        settings.pluginPath = pluginPath;
        settings.parameters = c.parameters;
        RenderResult result;
        if (!render(settings, program, kick, result, error))
            return fail(juce::String(c.name) + ": " + error);
        const auto wav = dir.getChildFile(juce::String(c.name) + ".wav");
        const auto csv = dir.getChildFile(juce::String(c.name) + "-gain.csv");
        const auto png = dir.getChildFile(juce::String(c.name) + ".png");
        if (!writeWav(wav, result.output, rate, error) ||
            !writeGainCsv(csv, result.gain, rate, true, error) ||
            !writeRenderPlot(png, settings, program, kick, result, 1200, 600, error))
            return fail(error);
        const auto s = summarise(result.gain);
        std::cout << juce::String(c.name).paddedRight(' ', 12) << " peak reduction "
                  << juce::String(s.peakReductionDb, 2) << " dB, mean reduction "
                  << juce::String(s.meanReductionDb, 2) << " dB -> " << wav.getFullPathName() << "\n";
    }
    return 0;
}

int runRender(Options& o)
{
    juce::String error;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    if (o.output.isEmpty())
        return fail("--output is required", exitUsage);
    if (o.input.isEmpty() == (o.generateSeconds <= 0.0))
        return fail("give exactly one of --input and --generate", exitUsage);
    if (o.key.isNotEmpty() && o.kickTrain)
        return fail("give at most one of --key and --kick-train", exitUsage);
    if (!validateParameters(o.settings.parameters, error))
        return fail(error);
    // Every output's folder must exist before anything is rendered, so a run never leaves some of its
    // outputs written and others not.
    for (const auto& path : {o.output, o.gainCsv, o.plot, o.stateOut})
        if (path.isNotEmpty() && !cwd.getChildFile(path).getParentDirectory().isDirectory())
            return fail("could not write " + cwd.getChildFile(path).getFullPathName() + ": no such folder");

    juce::AudioBuffer<float> program, key;
    if (o.input.isNotEmpty())
    {
        double rate = 0.0;
        if (!readWav(cwd.getChildFile(o.input), program, rate, error))
            return fail(error);
        if (program.getNumChannels() > 2)
            return fail("the program WAV has " + juce::String(program.getNumChannels()) +
                        " channels; 1 or 2 are supported");
        if (rate != o.settings.sampleRate)
            return fail("the program WAV is at " + juce::String(rate) + " Hz, the render at " +
                        juce::String(o.settings.sampleRate) + " Hz (use --rate)");
    }
    else
    {
        program = makeDemoProgram(o.settings.sampleRate, (int)(o.generateSeconds * o.settings.sampleRate), 2);
    }

    if (o.key.isNotEmpty())
    {
        double rate = 0.0;
        if (!readWav(cwd.getChildFile(o.key), key, rate, error))
            return fail(error);
        if (key.getNumChannels() > 2)
            return fail("the key WAV has " + juce::String(key.getNumChannels()) +
                        " channels; 1 or 2 are supported");
        if (rate != o.settings.sampleRate)
            return fail("the key WAV is at " + juce::String(rate) + " Hz, the program at " +
                        juce::String(o.settings.sampleRate) + " Hz");
        // The key is as long as the program: cut or padded with silence.
        const int keyLength = key.getNumSamples();
        key.setSize(key.getNumChannels(), program.getNumSamples(), true, true, false);
        if (keyLength < program.getNumSamples())
            key.clear(keyLength, program.getNumSamples() - keyLength);
    }
    else if (o.kickTrain)
    {
        key = makeKickTrain(o.settings.sampleRate, program.getNumSamples(), 2, o.settings.bpm,
                            o.settings.startPpq);
    }

    if (o.stateIn.isNotEmpty())
    {
        const auto file = cwd.getChildFile(o.stateIn);
        if (!file.existsAsFile() || !file.loadFileAsData(o.settings.state) || o.settings.state.getSize() == 0)
            return fail("could not read the state file " + file.getFullPathName());
        // A state saved in-process is the plug-in's own; one saved with --plugin is the host's VST3 state
        // around it. Each instance reads only its own kind and would ignore the other without a word.
        const auto xml = juce::AudioProcessor::getXmlFromBinary(o.settings.state.getData(),
                                                                (int)o.settings.state.getSize());
        const bool hostState = xml != nullptr && xml->hasTagName("VST3PluginState");
        if (hostState != o.settings.pluginPath.isNotEmpty())
            return fail("the state file " + file.getFullPathName() +
                        (hostState ? " was saved with --plugin: load it with --plugin"
                                   : " was saved without --plugin: load it without --plugin"));
    }

    RenderResult result;
    if (!render(o.settings, program, key, result, error))
        return fail(error);

    if (!writeWav(cwd.getChildFile(o.output), result.output, o.settings.sampleRate, error))
        return fail(error);
    if (o.gainCsv.isNotEmpty() &&
        !writeGainCsv(cwd.getChildFile(o.gainCsv), result.gain, o.settings.sampleRate, o.csvPerMs, error))
        return fail(error);
    if (o.plot.isNotEmpty() && !writeRenderPlot(cwd.getChildFile(o.plot), o.settings, program, key, result,
                                                o.plotWidth, o.plotHeight, error))
        return fail(error);
    if (o.stateOut.isNotEmpty())
    {
        const auto file = cwd.getChildFile(o.stateOut);
        juce::TemporaryFile temp(file);
        if (!temp.getFile().replaceWithData(result.savedState.getData(), result.savedState.getSize()) ||
            !temp.overwriteTargetFileWithTemporary())
            return fail("could not write the state file " + file.getFullPathName());
    }

    const auto s = summarise(result.gain);
    std::cout << "rendered " << program.getNumSamples() << " samples, peak reduction "
              << juce::String(s.peakReductionDb, 2) << " dB, mean reduction "
              << juce::String(s.meanReductionDb, 2) << " dB\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce; // VST3 hosting needs a message manager

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
    {
        // A name in another encoding (Latin-1 on a UTF-8 system) is refused, not guessed at: the framework's
        // strings would read past the end of a broken sequence.
        if (!quill::isWellFormedUtf8(argv[i], std::strlen(argv[i])))
            return fail("argument " + juce::String(i) + " is not valid UTF-8 text", exitUsage);
        args.add(juce::String::fromUTF8(argv[i]));
    }
    if (args.isEmpty() || args.contains("--help") || args.contains("-h"))
    {
        std::cout << usageText;
        return args.isEmpty() ? exitUsage : 0;
    }

    Options options;
    juce::String error;
    if (!parseArguments(args, options, error))
        return fail(error + " (see --help)", exitUsage);

    if (options.info)
        return printInfo(options.settings.pluginPath);
    if (options.demoDir.isNotEmpty())
        return runDemo(options.demoDir, options.settings.pluginPath);
    return runRender(options);
}
