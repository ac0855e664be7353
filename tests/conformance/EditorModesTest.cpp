// The editor opened and closed in every mode of the built VST3, with audio running and the mode's
// controls being built, shown and torn down as the host sees them.
#include "ConformanceSupport.h"
#include "processor/PlinthProcessor.h"

#include <atomic>
#include <thread>

using namespace conformance;

TEST(EditorModes, OpensAndClosesInEveryMode)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display (run under xvfb-run to include the editor)";

    for (const auto& mode : allModes())
    {
        SCOPED_TRACE(mode.name);
        auto plugin = loadPlugin();
        ASSERT_NE(plugin, nullptr);
        MovingTransport transport;
        plugin->setPlayHead(&transport);
        for (const auto& [id, value] : mode.parameters)
            setParameter(*plugin, id, value);
        plugin->prepareToPlay(48000.0, 256);

        std::atomic<bool> stop{false};
        std::thread audio(
            [&]
            { audioLoop(*plugin, transport, stop, 256, nullptr, nullptr, std::chrono::microseconds(500)); });

        for (int round = 0; round < 2; ++round)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
            ASSERT_NE(editor, nullptr);
            editor->addToDesktop(0);
            editor->setVisible(true);
            juce::MessageManager::getInstance()->runDispatchLoopUntil(80); // a few refresh ticks
            EXPECT_EQ(editor->getWidth(), 1120);
            EXPECT_EQ(editor->getHeight(), 776);
            // The mode survives the editor: opening it changes no parameter.
            for (const auto& [id, value] : mode.parameters)
            {
                const auto index = parameterIndex(id);
                static quill::PlinthProcessor reference;
                EXPECT_NEAR(plugin->getParameters()[index]->getValue(),
                            reference.parameters.getParameter(id)->convertTo0to1(value), 1e-6f)
                    << id;
            }
            editor->setVisible(false);
            juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
            editor.reset();
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        }
        stop = true;
        audio.join();
        plugin->releaseResources();
    }
}
