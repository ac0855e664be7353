// What the editor costs the message thread: a full paint of the face at 100 % and 150 % into a software
// image, the live Kick scope, and one refresh tick while audio plays in Sync mode or the Kick scope runs,
// with the repaints it causes painted through a real window (run under a display; xvfb-run on a headless
// machine).
//
// Message-thread load while audio plays = 60 x (tick with its repaints) per second.

#include "editor/Content.h"
#include "editor/PlinthEditor.h"
#include "editor/platform/WindowManagerAtoms.h"
#include "processor/PlinthProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace
{
using quill::PlinthEditor;
using quill::PlinthProcessor;

struct PlayingTransport : juce::AudioPlayHead
{
    double ppq = 0.0;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm(120.0);
        info.setTimeSignature(TimeSignature{4, 4});
        info.setPpqPosition(ppq);
        info.setPpqPositionOfLastBarStart(std::floor(ppq / 4.0) * 4.0);
        info.setIsPlaying(true);
        return info;
    }
};

// A processor playing with its editor: Sync mode with the waveform lane on, or the Kick scope (Follow)
// with a kick on the key every half second.
struct PlayingEditor
{
    explicit PlayingEditor(bool kick = false, int width = 0)
    {
        processor.setPlayHead(&transport);
        processor.prepareToPlay(48000.0, 512);
        auto settings = processor.getEditorSettings();
        settings.width = width; // 0: the default size
        settings.waveform = 3;  // "Kick + Output"
        processor.setEditorSettings(settings);
        if (auto* p = processor.parameters.getParameter("customShape"))
            p->setValueNotifyingHost(1.0f);
        if (auto* p = processor.parameters.getParameter("mode"); p != nullptr && kick)
            p->setValueNotifyingHost(1.0f);
        editor = std::make_unique<PlinthEditor>(processor);
        buffer.setSize(processor.getTotalNumInputChannels(), 512);
    }
    // About one tick's worth of audio (16.7 ms at 48 kHz is 800 samples: two blocks).
    void playTick()
    {
        for (int b = 0; b < 2; ++b)
        {
            for (int i = 0; i < 512; ++i, ++sample)
            {
                const double sinceBeat = std::fmod(sample / 48000.0, 0.5);
                const float kick = (float)(0.9 * std::exp(-sinceBeat * 30.0) * std::sin(314.159 * sinceBeat));
                for (int c = 0; c < buffer.getNumChannels(); ++c)
                    buffer.setSample(c, i, c < 2 ? 0.4f * std::sin(0.02f * (float)(i + c)) : kick);
            }
            processor.processBlock(buffer, midi);
            transport.ppq += 512.0 * 120.0 / (60.0 * 48000.0);
        }
    }
    std::int64_t sample = 0;
    PlayingTransport transport;
    PlinthProcessor processor;
    std::unique_ptr<PlinthEditor> editor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

void paintFace(benchmark::State& state, float scale)
{
    PlayingEditor session;
    session.playTick();
    auto& content = session.editor->getContent();
    content.tick(juce::Time::getMillisecondCounterHiRes());
    juce::Image image(juce::Image::ARGB, juce::roundToInt(1120 * scale), juce::roundToInt(776 * scale), true,
                      juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(scale));
        content.paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(600, 200));
    }
}

void BM_PaintFace100(benchmark::State& state)
{
    paintFace(state, 1.0f);
}
void BM_PaintFace150(benchmark::State& state)
{
    paintFace(state, 1.5f);
}

// The live Kick scope at the 2 s span, 100 %: the display area painted after each new window, so the
// traces are rebuilt every time as they are while audio plays.
void BM_PaintScopeLive100(benchmark::State& state)
{
    PlayingEditor session(true);
    auto& content = session.editor->getContent();
    double now = juce::Time::getMillisecondCounterHiRes();
    for (int i = 0; i < 150; ++i) // fill the two seconds
    {
        session.playTick();
        content.tick(now += 1000.0 / 60.0);
    }
    juce::Image image(juce::Image::ARGB, 1120, 776, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        state.PauseTiming();
        session.playTick();
        content.tick(now += 1000.0 / 60.0);
        state.ResumeTiming();
        juce::Graphics g(image);
        g.reduceClipRegion(22, 79, 1076, 285);
        content.paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(600, 200));
    }
}

// One tick with audio playing, and the repaints it asks for painted by the window's peer.
void tickPlaying(benchmark::State& state, bool kick, int width = 0)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    PlayingEditor session(kick, width);
    auto& editor = *session.editor;
    editor.addToDesktop(0);
    editor.setVisible(true);
    auto* peer = editor.getPeer();
    auto& content = editor.getContent();
    double now = juce::Time::getMillisecondCounterHiRes();
    peer->performAnyPendingRepaintsNow();
    for (auto _ : state)
    {
        state.PauseTiming();
        session.playTick();
        now += 1000.0 / 60.0;
        // Let the window system confirm the last paint: until it has, the peer skips further repaints.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
        state.ResumeTiming();
        content.tick(now);
        content.updatePlayhead(now);
        peer->performAnyPendingRepaintsNow();
    }
    // Share of one core at 60 ticks a second: 60 x seconds per tick x 100 %.
    state.counters["load_percent_at_60Hz"] = benchmark::Counter(
        1.0 / 6000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    editor.removeFromDesktop();
}

void BM_RefreshTickSyncPlaying(benchmark::State& state)
{
    tickPlaying(state, false);
}
void BM_RefreshTickKickScopePlaying(benchmark::State& state)
{
    tickPlaying(state, true);
}
// The same at 150 %: what is repainted costs 2.25 times the pixels, and should cost no more than that.
void BM_RefreshTickSyncPlaying150(benchmark::State& state)
{
    tickPlaying(state, false, 1680);
}
void BM_RefreshTickKickScopePlaying150(benchmark::State& state)
{
    tickPlaying(state, true, 1680);
}

BENCHMARK(BM_PaintFace100)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_PaintFace150)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_PaintScopeLive100)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_RefreshTickSyncPlaying)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RefreshTickKickScopePlaying)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RefreshTickSyncPlaying150)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RefreshTickKickScopePlaying150)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    quill::ensureWindowManagerAtoms(); // a bare virtual display lacks atoms JUCE's windows use
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
