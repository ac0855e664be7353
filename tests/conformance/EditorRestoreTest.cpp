// A host restores a session while the editor is open: the window follows the restored width.
#include "ConformanceSupport.h"
#include "HostedState.h"
#include "editor/face/EditorGeometry.h"

using namespace conformance;

namespace
{

juce::MemoryBlock withEditorWidth(juce::AudioPluginInstance& plugin, int width)
{
    return editedHostedState(plugin,
                             [width](juce::XmlElement& xml)
                             {
                                 if (auto* editor = xml.getChildByName("EDITOR"))
                                     editor->setAttribute("width", width);
                             });
}

} // namespace

TEST(EditorRestore, TheOpenWindowTakesTheRestoredWidth)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display (run under xvfb-run to include the editor)";
    auto plugin = loadPlugin();
    ASSERT_NE(plugin, nullptr);
    plugin->prepareToPlay(48000.0, 512);
    auto* mm = juce::MessageManager::getInstance();

    const auto saved = withEditorWidth(*plugin, 952);
    ASSERT_GT(saved.getSize(), 0u);

    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    editor->addToDesktop(0);
    editor->setVisible(true);
    editor->setSize(840, 582); // the producer chose 75 %
    mm->runDispatchLoopUntil(100);
    ASSERT_EQ(editor->getWidth(), 840);

    plugin->setStateInformation(saved.getData(), (int)saved.getSize());
    mm->runDispatchLoopUntil(200); // a few refresh ticks
    EXPECT_EQ(editor->getWidth(), 952);
    EXPECT_EQ(editor->getHeight(), 660);

    // The default width (0) comes back as 100 %, and a width past the limits is clamped.
    const auto defaultWidth = withEditorWidth(*plugin, 0);
    plugin->setStateInformation(defaultWidth.getData(), (int)defaultWidth.getSize());
    mm->runDispatchLoopUntil(200);
    EXPECT_EQ(editor->getWidth(), 1120);
    // 150 %, as large as the screen's work area lets it open (the virtual display may be small).
    const auto huge = withEditorWidth(*plugin, 99999);
    plugin->setStateInformation(huge.getData(), (int)huge.getSize());
    mm->runDispatchLoopUntil(200);
    const auto* display =
        juce::Desktop::getInstance().getDisplays().getDisplayForRect(editor->getScreenBounds());
    ASSERT_NE(display, nullptr);
    const auto fitted = quill::editorsize::widthFittingArea(
        quill::editorsize::maxWidth, display->userArea.getWidth(), display->userArea.getHeight());
    EXPECT_EQ(editor->getWidth(), fitted) << "on a work area of " << display->userArea.toString();
    EXPECT_LE(editor->getHeight() + quill::editorsize::windowFrameAllowance,
              std::max(display->userArea.getHeight(),
                       quill::editorsize::designHeight + quill::editorsize::windowFrameAllowance));

    editor->setVisible(false);
    mm->runDispatchLoopUntil(100);
    editor.reset();
    mm->runDispatchLoopUntil(10);
    plugin->releaseResources();
}
