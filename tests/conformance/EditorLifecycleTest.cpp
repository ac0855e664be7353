// The editor opened and closed while audio runs, with the host resizing it, as hosts do.
#include "ConformanceSupport.h"

#include <atomic>
#include <thread>

using namespace conformance;

TEST(EditorLifecycle, OpenCloseTwentyTimesWhileAudioRunsWithHostResizes)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display (run under xvfb-run to include the editor)";

    auto plugin = loadPlugin();
    ASSERT_NE(plugin, nullptr);
    MovingTransport transport;
    plugin->setPlayHead(&transport);
    plugin->prepareToPlay(48000.0, 256);

    std::atomic<bool> stop{false};
    std::thread audio(
        [&] { audioLoop(*plugin, transport, stop, 256, nullptr, nullptr, std::chrono::microseconds(500)); });

    const int widths[]{560, 1680, 840, 1120, 1400, 700};
    for (int round = 0; round < 20; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        editor->addToDesktop(0);
        editor->setVisible(true);
        for (int k = 0; k < 3; ++k)
        {
            const int w = widths[(round + k) % 6];
            editor->setSize(w, w * 776 / 1120);
            juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        }
        EXPECT_GT(editor->getWidth(), 0);
        // JUCE's X11 embedding (the host side here) answers a resize with an asynchronous callback that
        // holds a raw pointer to the embedding: let those run out before the window goes, as a DAW's
        // event loop would. Deleting the host's window detaches the plug-in's view first.
        editor->setVisible(false);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    }
    stop = true;
    audio.join();
    plugin->releaseResources();
}
