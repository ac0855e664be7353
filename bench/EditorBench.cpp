// What the editor costs the message thread: a full paint of the face at 100 % and 150 % into a software
// image, and one refresh tick while audio plays in Sync mode, with the repaints it causes painted through
// a real window (run under a display; xvfb-run on a headless machine).
//
// Message-thread load while audio plays = 60 x (tick with its repaints) per second.

#include "HeadlessDisplay.h"
#include "editor/Content.h"
#include "editor/PlinthEditor.h"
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

// A processor playing in Sync mode with the waveform lane on, and its editor.
struct PlayingEditor
{
    PlayingEditor()
    {
        processor.setPlayHead(&transport);
        processor.prepareToPlay(48000.0, 512);
        auto settings = processor.getEditorSettings();
        settings.waveform = 3; // "Kick + Output"
        processor.setEditorSettings(settings);
        if (auto* p = processor.parameters.getParameter("customShape"))
            p->setValueNotifyingHost(1.0f);
        editor = std::make_unique<PlinthEditor>(processor);
        buffer.setSize(processor.getTotalNumInputChannels(), 512);
    }
    // About one tick's worth of audio (16.7 ms at 48 kHz is 800 samples: two blocks).
    void playTick()
    {
        for (int b = 0; b < 2; ++b)
        {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample(c, i, 0.4f * std::sin(0.02f * (float)(i + c)));
            processor.processBlock(buffer, midi);
            transport.ppq += 512.0 * 120.0 / (60.0 * 48000.0);
        }
    }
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

// One tick with audio playing, and the repaints it asks for painted by the window's peer.
void BM_RefreshTickSyncPlaying(benchmark::State& state)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    PlayingEditor session;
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

BENCHMARK(BM_PaintFace100)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_PaintFace150)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_RefreshTickSyncPlaying)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    conformance::prepareHeadlessDisplay(); // a bare virtual display lacks atoms JUCE's windows use
    const juce::ScopedJuceInitialiser_GUI gui;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
