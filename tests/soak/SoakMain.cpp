// plinth_soak: a producer's long session, compressed. The built VST3 is hosted through JUCE's VST3 hosting
// with audio at real-time pace on its own thread and random automation of every parameter, while the
// message thread saves and restores the host's state every few seconds (with the editor open and closed),
// changes tempo, meter and play state, releases and prepares the plug-in at another rate and block size,
// opens and closes the editor, resizes it as a host does and works it as a person would (A/B slots and
// copy, undo and redo, factory presets, mode buttons, shapes, zoom, scope span and freeze, a knob drag).
// Run under a sanitizer, it passes when no report appears, every block was finite and the live heap,
// read each time the editor has just closed, stays within a bound after the warm-up.
//   plinth_soak [--seconds=N] [--seed=N] [--heap-growth-mb=N]      (needs a display: xvfb-run)
#include "BuiltVst3.h"
#include "EditorDriver.h"
#include "MemoryWatch.h"
#include "SoakAudio.h"
#include "SoakTransport.h"
#include "editor/platform/WindowManagerAtoms.h"
#include "processor/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <optional>
#include <random>

namespace
{

struct Options
{
    double seconds = 120.0;
    uint32_t seed = 0x50a4;
    double heapGrowthMb = 8.0;
};

Options parseOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String a(argv[i]);
        const auto value = a.fromFirstOccurrenceOf("=", false, false);
        if (a.startsWith("--seconds="))
            o.seconds = juce::jlimit(5.0, 24.0 * 3600.0, value.getDoubleValue());
        else if (a.startsWith("--seed="))
            o.seed = (uint32_t)value.getLargeIntValue();
        else if (a.startsWith("--heap-growth-mb="))
            o.heapGrowthMb = juce::jlimit(0.1, 1024.0, value.getDoubleValue());
    }
    return o;
}

double megabytes(std::size_t bytes)
{
    return (double)bytes / (1024.0 * 1024.0);
}

class Soak
{
public:
    Soak(juce::AudioPluginInstance& p, const Options& o)
        : plugin(p), options(o), random(o.seed), audio(p, transport, o.seed + 1)
    {
    }

    int run()
    {
        audio.start(48000.0, 512);
        const auto start = std::chrono::steady_clock::now();
        const auto elapsed = [&]
        { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
        const double warmUp = std::min(options.seconds * 0.25, 60.0);

        for (int cycle = 0; elapsed() < options.seconds; ++cycle)
        {
            runCycle(cycle, [&] { return elapsed() >= options.seconds; });
            const auto reading = soak::readMemory();
            if (elapsed() >= warmUp)
            {
                if (!baseline)
                    baseline = reading;
                peakHeap = std::max(peakHeap, reading.liveHeapBytes);
                peakResident = std::max(peakResident, reading.residentBytes);
            }
            std::printf("soak: %6.1f s  cycle %3d  heap %7.2f MB  resident %7.2f MB  blocks %lld  bad %lld\n",
                        elapsed(), cycle, megabytes(reading.liveHeapBytes), megabytes(reading.residentBytes),
                        (long long)audio.blocks(), (long long)audio.badBlocks());
            std::fflush(stdout);
        }
        audio.stop();

        const double growth = baseline ? megabytes(peakHeap) - megabytes(baseline->liveHeapBytes) : 0.0;
        std::printf(
            "soak: %.0f s, %lld blocks, %lld automation writes, %d state restores, %d editor openings, "
            "%d editor actions, %d reconfigurations\n",
            elapsed(), (long long)audio.blocks(), (long long)audio.automationWrites(), restores, openings,
            actions, reconfigurations);
        std::printf("soak: %d of %d clicks on the mode buttons reached the host\n", modeClicksSeen,
                    modeClicks);
        std::printf(
            "soak: after warm-up the live heap grew by %.2f MB at most (bound %.2f MB); resident %.1f -> "
            "%.1f MB at most\n",
            growth, options.heapGrowthMb, baseline ? megabytes(baseline->residentBytes) : 0.0,
            megabytes(peakResident));
        bool passed = true;
        if (audio.badBlocks() > 0)
        {
            std::printf("soak FAILED: %lld blocks with a non-finite or runaway sample\n",
                        (long long)audio.badBlocks());
            passed = false;
        }
        if (growth > options.heapGrowthMb)
        {
            std::printf("soak FAILED: the live heap grew by %.2f MB after warm-up\n", growth);
            passed = false;
        }
        if (audio.blocks() == 0 || restores == 0 ||
            (driver.available() && (openings == 0 || modeClicksSeen == 0)))
        {
            std::printf("soak FAILED: nothing ran\n");
            passed = false;
        }
        if (passed)
            std::printf("soak passed\n");
        return passed ? 0 : 1;
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    void settle(int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil(ms); }

    void saveAndRestore()
    {
        juce::MemoryBlock state;
        plugin.getStateInformation(state);
        saved.push_back(state);
        if (saved.size() > 4)
            saved.pop_front();
        const auto& chosen = saved[(size_t)pick((int)saved.size())];
        plugin.setStateInformation(chosen.getData(), (int)chosen.getSize());
        ++restores;
    }

    void changeTransport()
    {
        static const int meters[][2]{{4, 4}, {3, 4}, {6, 8}, {7, 8}, {5, 4}, {2, 2}};
        switch (pick(3))
        {
        case 0:
            transport.bpm = 60.0 + pick(140);
            break;
        case 1:
        {
            const auto& m = meters[pick(6)];
            transport.numerator = m[0];
            transport.denominator = m[1];
            break;
        }
        default:
            transport.playing = !transport.playing.load();
        }
    }

    void reconfigure()
    {
        static const double rates[]{44100.0, 48000.0, 88200.0, 96000.0};
        static const int blocks[]{32, 64, 256, 512, 1024, 2048};
        audio.stop();
        audio.start(rates[pick(4)], blocks[pick(6)]);
        ++reconfigurations;
    }

    void popupChoice(juce::Component& editor, float x, float y)
    {
        driver.click(editor, x, y);
        settle(120);
        const int steps = 1 + pick(4);
        for (int i = 0; i < steps; ++i)
            driver.key(pick(2) == 0 ? XK_Down : XK_Up);
        driver.key(XK_Return);
        driver.key(XK_Escape); // a menu that did not take the keys closes
        settle(60);
    }

    // The mode buttons say whether the pointer lands where the soak aims: the host must see the mode change.
    void clickMode(juce::AudioProcessorEditor& editor, bool kick)
    {
        driver.click(editor, kick ? 1060.0f : 900.0f, 41.0f);
        settle(30);
        ++modeClicks;
        if (auto* mode = plugin.getParameters()[modeIndex])
            if ((mode->getValue() >= 0.5f) == kick)
                ++modeClicksSeen;
    }

    // One thing a person does in the open editor.
    void editorAction(juce::AudioProcessorEditor& editor)
    {
        ++actions;
        switch (pick(14))
        {
        case 0:
            driver.click(editor, 738, 41);
            break; // slot A
        case 1:
            driver.click(editor, 784, 41);
            break; // slot B
        case 2:
            driver.click(editor, 834, 41);
            break; // copy the active slot to the other
        case 3:
            driver.click(editor, 6, 6);
            driver.key(XK_z, true);
            break; // undo
        case 4:
            driver.click(editor, 6, 6);
            driver.key(XK_z, true, true);
            break; // redo
        case 5:
            popupChoice(editor, 552, 41);
            break; // factory presets
        case 6:
            clickMode(editor, false);
            break;
        case 7:
            clickMode(editor, true);
            break;
        case 8:
            driver.click(editor, 176.0f + 180.0f * (float)pick(4), 429);
            break; // shapes
        case 9:
            popupChoice(editor, 1005, 92);
            break; // zoom
        case 10:
            driver.click(editor, 505.0f + 56.0f * (float)pick(3), 133);
            break; // scope span
        case 11:
            driver.click(editor, 702, 133);
            break; // freeze / live
        case 12:
            driver.drag(editor, {201, 594}, {201, (float)(540 + pick(110))});
            break; // Depth
        default:
        {
            const int width = 560 + pick(1121);
            editor.setSize(width, width * 776 / 1120); // the host resizes its window
            settle(30);
        }
        }
        driver.rest();
    }

    // One cycle ends early when the time is up (a sanitizer slows the editor's painting tenfold), but always
    // closes the editor, so that each cycle ends at a comparable point for the memory reading.
    template <typename TimeIsUp> void runCycle(int cycle, TimeIsUp timeIsUp)
    {
        // The editor open: a few seconds of a person's work, state saved and restored beneath it.
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        if (driver.available())
            editor.reset(plugin.createEditorIfNeeded());
        if (editor != nullptr)
        {
            ++openings;
            editor->setTopLeftPosition(0, 0);
            editor->addToDesktop(0);
            editor->setVisible(true);
            settle(250);
            for (int i = 0; i < 10 && !timeIsUp(); ++i)
            {
                editorAction(*editor);
                if (i % 5 == 4)
                    saveAndRestore();
                if (pick(4) == 0)
                    changeTransport();
                settle(60 + pick(200));
            }
            if (cycle % 4 == 2)
                reconfigure(); // with the editor open
            editor->setVisible(false);
            settle(100);
            editor.reset();
        }
        // The editor closed.
        for (int i = 0; i < 3; ++i)
        {
            saveAndRestore();
            changeTransport();
            settle(300);
        }
        if (cycle % 4 == 0)
            reconfigure();
        settle(200);
    }

    juce::AudioPluginInstance& plugin;
    const Options options;
    std::mt19937 random;
    soak::SoakTransport transport;
    soak::SoakAudio audio;
    soak::EditorDriver driver;
    std::deque<juce::MemoryBlock> saved;
    std::optional<soak::MemoryReading> baseline;
    std::size_t peakHeap = 0, peakResident = 0;
    int restores = 0, openings = 0, actions = 0, reconfigurations = 0, modeClicks = 0, modeClicksSeen = 0;
    const int modeIndex = []
    {
        for (size_t i = 0; i < quill::presetOrder.size(); ++i)
            if (juce::String(quill::presetOrder[i]) == "mode")
                return (int)i;
        return 0;
    }();
};

} // namespace

int main(int argc, char** argv)
{
    const auto options = parseOptions(argc, argv);
    quill::ensureWindowManagerAtoms(); // this process hosts windows on what may be a bare virtual display
    int result = 1;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        auto plugin = test_support::loadBuiltVst3(PLINTH_VST3_PATH, 48000.0, 512);
        if (plugin == nullptr)
        {
            std::printf("soak FAILED: could not load " PLINTH_VST3_PATH "\n");
            return 1;
        }
        plugin->enableAllBuses();
        std::printf("soak: %.0f s, seed %u, display %s\n", options.seconds, options.seed,
                    juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr ? "yes"
                                                                                              : "none");
        Soak soak(*plugin, options);
        result = soak.run();
        plugin.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    }
    return result;
}
