// What a host pays for the open editor: the built VST3 through JUCE's VST3 hosting, its editor in a real
// window, audio on its own thread at real-time pace (48 kHz, blocks of 512, a 120 BPM transport playing,
// a kick on every beat in the key), each state for ten seconds of the message loop running as a host's
// would. Reported per state: the process's CPU outside the audio thread (per-thread run times from
// /proc/self/task), the audio thread's own share, the X server's share when its process can be found, and
// the context switches per second outside the audio thread. The floor (the same host and audio with the
// editor closed) runs first; every later state also reports "added_pct", its editor-plus-X figure minus that
// floor: what the open editor itself costs. Needs a display (run under xvfb-run).

#include "BuiltVst3.h"
#include "HostedState.h"
#include "SimulatedTransport.h"
#include "editor/platform/DisplayRefreshCap.h"
#include "editor/platform/WindowManagerAtoms.h"
#include "processor/ParameterIds.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace juce
{
// JUCE's own step of its message loop (what MessageManager::runDispatchLoop repeats): with false it blocks
// until an event arrives.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{

constexpr double sampleRate = 48000.0;

// The message loop as a host runs it: asleep until the window system, a timer or a posted message wakes
// it. (MessageManager::runDispatchLoopUntil polls with 1 ms sleeps instead, about a thousand wake-ups a
// second that no host pays.)
void runLikeAHost(double seconds)
{
    bool done = false;
    juce::Timer::callAfterDelay((int)(seconds * 1000.0), [&done] { done = true; });
    while (!done)
        juce::dispatchNextMessageOnSystemQueue(false);
}
constexpr int blockSize = 512;
constexpr double bpm = 120.0;

double secondsArg = 10.0; // --seconds=N shortens a run while trying things

struct EditorState
{
    const char* name;
    std::map<std::string, double> params;        // real values by parameter ID
    std::map<std::string, int> editor;           // EDITOR attributes
    std::map<std::string, double> referenceDiff; // the other slot differs from the playing one in these
    bool freezeWithRuler = false;
    bool stopped = false;
    bool editorClosed = false; // the floor: the same host and audio with no editor open
};

const EditorState states[]{
    {"EditorClosed", {}, {}, {}, false, false, true},
    {"SyncDefault", {}, {}, {}, false, false},
    {"SyncCustomReferenceLane",
     {{"customShape", 1}, {"syncHold", 20}, {"syncReturn", 70}},
     {{"showReference", 1}, {"waveform", 3}},
     {{"syncHold", 8}, {"syncReturn", 45}},
     false,
     false},
    {"SyncPattern", {{"patternEnabled", 1}, {"patternCount", 12}}, {}, {}, false, false},
    {"KickFollowLive2sInOut",
     {{"mode", 1}, {"kickBehavior", 0}},
     {{"scopeMs", 2000}, {"kickWaveform", 5}},
     {},
     false,
     false},
    {"KickCurveLive", {{"mode", 1}, {"kickBehavior", 1}}, {}, {}, false, false},
    {"KickFrozenRuler", {{"mode", 1}, {"kickBehavior", 0}}, {{"scopeMs", 2000}}, {}, true, false},
    {"SyncStopped", {}, {}, {}, false, true},
    {"SyncDefault150", {}, {{"width", 1680}}, {}, false, false},
};

// The closed editor's editor-plus-X figure in this run (negative until the floor has run).
double closedFloorPct = -1.0;

// A kick on every beat over a quiet program.
void fillBlock(juce::AudioBuffer<float>& buffer, juce::int64 start)
{
    const int beat = (int)(sampleRate * 60.0 / bpm);
    for (int i = 0; i < blockSize; ++i)
    {
        const auto n = start + i;
        const double t = (double)(n % beat) / sampleRate;
        const float program = 0.25f * (float)std::sin(2.0 * M_PI * 220.0 * (double)n / sampleRate);
        const float key = (float)(0.9 * std::exp(-t * 30.0) *
                                  std::sin(2.0 * M_PI * (50.0 + 100.0 * std::exp(-t * 40.0)) * t));
        for (int c = 0; c < 2; ++c)
            buffer.setSample(c, i, program);
        for (int c = 2; c < buffer.getNumChannels(); ++c)
            buffer.setSample(c, i, key);
    }
}

std::unique_ptr<juce::AudioPluginInstance> loadVst3()
{
    return test_support::loadBuiltVst3(PLINTH_VST3_PATH, sampleRate, blockSize);
}

// The state a host would restore: every parameter, the other slot for the comparison and the editor's
// own settings, written into the plug-in's saved state.
void restoreState(juce::AudioPluginInstance& plugin, const EditorState& s)
{
    const auto state = conformance::editedHostedState(
        plugin,
        [&s](juce::XmlElement& xml)
        {
            for (auto* param : xml.getChildWithTagNameIterator("PARAM"))
            {
                const auto id = param->getStringAttribute("id").toStdString();
                if (const auto it = s.params.find(id); it != s.params.end())
                    param->setAttribute("value", it->second);
            }
            if (!s.referenceDiff.empty())
            {
                auto* comparison = xml.createNewChildElement("COMPARISON");
                comparison->setAttribute("version", 1);
                comparison->setAttribute("active", "A");
                for (auto* param : xml.getChildWithTagNameIterator("PARAM"))
                {
                    const auto id = param->getStringAttribute("id");
                    double value = param->getDoubleAttribute("value");
                    if (const auto it = s.referenceDiff.find(id.toStdString()); it != s.referenceDiff.end())
                        value = it->second;
                    comparison->setAttribute(id, value);
                }
            }
            if (auto* editor = xml.getChildByName("EDITOR"))
                for (const auto& [name, value] : s.editor)
                    editor->setAttribute(juce::String(name), value);
        });
    if (state.getSize() > 0)
        plugin.setStateInformation(state.getData(), (int)state.getSize());
}

// A parameter of the hosted plug-in by its name, normalised (-1 when there is none).
float hostedValue(juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName(64) == name)
            return p->getValue();
    return -1.0f;
}

// Run time of one thread in nanoseconds (the scheduler's own account, finer than clock ticks).
long long threadRunNs(const std::string& task)
{
    std::ifstream in("/proc/self/task/" + task + "/schedstat");
    long long ns = 0;
    in >> ns;
    return ns;
}

long long threadSwitches(const std::string& task)
{
    std::ifstream in("/proc/self/task/" + task + "/status");
    std::string line;
    long long total = 0;
    while (std::getline(in, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
            line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
            total += std::atoll(line.substr(line.find(':') + 1).c_str());
    return total;
}

struct ProcessSample
{
    long long otherNs = 0, audioNs = 0, otherSwitches = 0;
};

ProcessSample sampleProcess(long audioTid)
{
    ProcessSample s;
    for (const auto& entry : juce::File("/proc/self/task").findChildFiles(juce::File::findDirectories, false))
    {
        const auto task = entry.getFileName().toStdString();
        if (std::atol(task.c_str()) == audioTid)
            s.audioNs += threadRunNs(task);
        else
        {
            s.otherNs += threadRunNs(task);
            s.otherSwitches += threadSwitches(task);
        }
    }
    return s;
}

// The X server serving this display: the Xvfb (or Xorg) process whose command line names the display.
int findXServer()
{
    const juce::String display = juce::SystemStats::getEnvironmentVariable("DISPLAY", {});
    const auto number =
        display.fromFirstOccurrenceOf(":", false, false).upToFirstOccurrenceOf(".", false, false);
    if (number.isEmpty())
        return -1;
    for (const auto& entry : juce::File("/proc").findChildFiles(juce::File::findDirectories, false))
    {
        const int pid = entry.getFileName().getIntValue();
        if (pid <= 0)
            continue;
        // /proc files report no size, so they are read as streams.
        std::ifstream in(entry.getChildFile("cmdline").getFullPathName().toStdString());
        std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (auto& c : raw)
            if (c == '\0')
                c = ' ';
        const juce::String cmdline(raw);
        if ((cmdline.contains("Xvfb") || cmdline.contains("Xorg")) && cmdline.contains(":" + number + " "))
            return pid;
    }
    return -1;
}

// CPU time of a whole process (all its threads), in nanoseconds, from its clock ticks.
long long processCpuNs(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = content.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(content.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
    {
        if (i == 14)
            utime = std::atoll(field.c_str());
        if (i == 15)
            stime = std::atoll(field.c_str());
    }
    return (utime + stime) * (1000000000LL / sysconf(_SC_CLK_TCK));
}

// Presses through the X server's test extension: the pointer really moves, as a person's would.
struct Pointer
{
    Display* display = XOpenDisplay(nullptr);
    ~Pointer()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }
    void moveTo(juce::Point<int> p)
    {
        XTestFakeMotionEvent(display, -1, p.x, p.y, CurrentTime);
        XFlush(display);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(40);
    }
    void button(bool down)
    {
        XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
        XFlush(display);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(60);
    }
};

void freezeWithRuler(juce::AudioProcessorEditor& editor)
{
    Pointer pointer;
    if (pointer.display == nullptr)
        return;
    const auto origin = editor.getScreenPosition();
    const float scale = (float)editor.getWidth() / 1120.0f;
    const auto at = [&](float x, float y)
    { return origin + juce::Point<int>(juce::roundToInt(x * scale), juce::roundToInt(y * scale)); };
    pointer.moveTo(at(702.0f, 133.0f)); // "Freeze"
    pointer.button(true);
    pointer.button(false);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(300);
    pointer.moveTo(at(400.0f, 240.0f)); // a ruler across the middle of the scope
    pointer.button(true);
    for (float x = 420.0f; x <= 760.0f; x += 20.0f)
        pointer.moveTo(at(x, 240.0f));
    pointer.button(false);
    pointer.moveTo(at(1110.0f, 770.0f)); // the pointer rests off the scope
}

void runState(benchmark::State& bench, const EditorState& s)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        bench.SkipWithError("no display: run under xvfb-run");
        return;
    }
    auto plugin = loadVst3();
    if (plugin == nullptr)
    {
        bench.SkipWithError("could not load " PLINTH_VST3_PATH);
        return;
    }
    quill::render::SimulatedTransport transport;
    transport.sampleRate = sampleRate;
    transport.bpm = bpm;
    transport.playing = !s.stopped;
    plugin->setPlayHead(&transport);
    plugin->setRateAndBufferSizeDetails(sampleRate, blockSize);
    plugin->prepareToPlay(sampleRate, blockSize);
    restoreState(*plugin, s);

    std::atomic<bool> stop{false};
    std::atomic<long> audioTid{0};
    std::thread audio(
        [&]
        {
            audioTid = (long)syscall(SYS_gettid);
            juce::AudioBuffer<float> buffer(4, blockSize);
            juce::MidiBuffer midi;
            const auto period = std::chrono::nanoseconds((long long)(1.0e9 * blockSize / sampleRate));
            auto next = std::chrono::steady_clock::now();
            while (!stop.load())
            {
                fillBlock(buffer, transport.samplePosition);
                plugin->processBlock(buffer, midi);
                if (transport.playing)
                    transport.samplePosition += blockSize;
                next += period;
                std::this_thread::sleep_until(next);
            }
        });

    std::unique_ptr<juce::AudioProcessorEditor> editor(s.editorClosed ? nullptr
                                                                      : plugin->createEditorIfNeeded());
    if (editor == nullptr && !s.editorClosed)
    {
        stop = true;
        audio.join();
        bench.SkipWithError("no editor");
        return;
    }
    if (editor != nullptr)
    {
        // The host's own window, built on the framework here, would run its frame timer at 100 Hz on the
        // virtual display: a host that is not (Ardour, REAPER) runs none for its window. Capped like the
        // editor's, so that "added" measures the editor.
        quill::display::capDisplayRefreshRate();
        editor->setTopLeftPosition(0, 0);
        editor->addToDesktop(0);
        editor->setVisible(true);
    }
    auto* mm = juce::MessageManager::getInstance();
    mm->runDispatchLoopUntil(1500); // opened, laid out, first frames painted
    if (s.freezeWithRuler && editor != nullptr)
        freezeWithRuler(*editor);
    mm->runDispatchLoopUntil(500);

    const int xServer = findXServer();
    for (auto _ : bench)
    {
        const auto before = sampleProcess(audioTid);
        const auto xBefore = xServer > 0 ? processCpuNs(xServer) : 0;
        const auto start = std::chrono::steady_clock::now();
        runLikeAHost(secondsArg);
        const double wallNs = (double)std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::steady_clock::now() - start)
                                  .count();
        const auto after = sampleProcess(audioTid);
        const auto xAfter = xServer > 0 ? processCpuNs(xServer) : 0;
        bench.SetIterationTime(wallNs / 1.0e9);
        bench.counters["editor_pct"] = 100.0 * (double)(after.otherNs - before.otherNs) / wallNs;
        bench.counters["audio_pct"] = 100.0 * (double)(after.audioNs - before.audioNs) / wallNs;
        if (xServer > 0)
        {
            bench.counters["xserver_pct"] = 100.0 * (double)(xAfter - xBefore) / wallNs;
            bench.counters["editor_plus_x_pct"] =
                bench.counters["editor_pct"] + bench.counters["xserver_pct"];
        }
        bench.counters["kick"] = hostedValue(*plugin, "Trigger"); // the restore took: 0 Sync, 1 Kick
        bench.counters["switches_per_s"] =
            (double)(after.otherSwitches - before.otherSwitches) / (wallNs / 1.0e9);
        const double total =
            xServer > 0 ? (double)bench.counters["editor_plus_x_pct"] : (double)bench.counters["editor_pct"];
        if (s.editorClosed)
            closedFloorPct = total;
        else if (closedFloorPct >= 0.0)
            bench.counters["added_pct"] = total - closedFloorPct;
    }

    if (editor != nullptr)
        editor->setVisible(false);
    mm->runDispatchLoopUntil(100);
    editor.reset();
    mm->runDispatchLoopUntil(10);
    stop = true;
    audio.join();
    plugin->releaseResources();
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (juce::String(argv[i]).startsWith("--seconds="))
            secondsArg = juce::jlimit(
                0.5, 600.0, juce::String(argv[i]).fromFirstOccurrenceOf("=", false, false).getDoubleValue());
    const juce::ScopedJuceInitialiser_GUI juce;
    quill::ensureWindowManagerAtoms(); // this process hosts windows on what may be a bare virtual display
    for (const auto& s : states)
        benchmark::RegisterBenchmark(s.name, [&s](benchmark::State& state) { runState(state, s); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
