#include "EditorTestSupport.h"
#include "editor/Content.h"
#include "editor/face/EditorGeometry.h"

#include <gtest/gtest.h>

namespace quill
{
namespace
{
using testsupport::StateChangeCounter;

struct EditorFixture : testing::Test
{
    std::unique_ptr<PlinthEditor> open(int storedWidth)
    {
        store(storedWidth);
        return std::make_unique<PlinthEditor>(processor);
    }
    void store(int storedWidth)
    {
        auto settings = processor.getEditorSettings();
        settings.width = storedWidth;
        processor.setEditorSettings(settings);
    }
    PlinthProcessor processor;
};

TEST(EditorGeometry, PresetSizesAndScales)
{
    const std::tuple<int, int, int, float> presets[] = {
        {50, 560, 388, 0.5f},   {75, 840, 582, 0.75f},   {85, 952, 660, 0.85f},
        {100, 1120, 776, 1.0f}, {125, 1400, 970, 1.25f}, {150, 1680, 1164, 1.5f},
    };
    for (size_t i = 0; i < 6; ++i)
    {
        const auto [percent, w, h, scale] = presets[i];
        EXPECT_EQ(editorsize::presetPercents[i], percent);
        EXPECT_EQ(editorsize::presetWidth(percent), w);
        EXPECT_EQ(editorsize::heightForWidth(w), h);
        EXPECT_NEAR(editorsize::presetScale(i), scale, 1e-6f);
        EXPECT_TRUE(editorsize::isExactPreset(w, h));
        EXPECT_EQ(editorsize::zoomText(w, h), juce::String(percent) + "%");
    }
    EXPECT_EQ(editorsize::zoomText(1000, 693), juce::String::fromUTF8("\xe2\x89\x88") + "89%");
    // A preset percentage at a size that is not the preset's own is still "custom".
    EXPECT_FALSE(editorsize::isExactPreset(1120, 780));
}

TEST_F(EditorFixture, OpensAtTheStoredWidthWithinLimits)
{
    const std::tuple<int, int, int> cases[] = {
        {0, 1120, 776},  {-7, 1120, 776},   {2000, 1680, 1164},
        {300, 560, 388}, {1000, 1000, 693}, {1400, 1400, 970},
    };
    for (const auto& [stored, w, h] : cases)
    {
        store(stored);
        StateChangeCounter stores(processor);
        auto editor = std::make_unique<PlinthEditor>(processor);
        EXPECT_EQ(editor->getWidth(), w) << stored;
        EXPECT_EQ(editor->getHeight(), h) << stored;
        EXPECT_EQ(stores.count, 0) << "opening must not store a width";
        EXPECT_EQ(editor->getContent().getBounds(), juce::Rectangle<int>(0, 0, 1120, 776));
        EXPECT_EQ(editor->getTitle(), "RIZURozori PLINTH");
    }
}

TEST_F(EditorFixture, ContentIsScaledAndCentred)
{
    auto editor = open(0);
    editor->setSize(1000, 800); // not the aspect ratio: a host can do that
    const auto scale = 1000.0f / 1120.0f;
    const auto area =
        editor->getLocalArea(&editor->getContent(), juce::Rectangle<int>(0, 0, 1120, 776).toFloat());
    EXPECT_NEAR(area.getX(), 0.0f, 0.01f);
    EXPECT_NEAR(area.getWidth(), 1000.0f, 0.01f);
    EXPECT_NEAR(area.getY(), (800.0f - scale * 776.0f) * 0.5f, 0.01f);
}

TEST_F(EditorFixture, ZoomTextAndTooltipFollowTheWindow)
{
    auto editor = open(0);
    auto& zoom = editor->getContent().getHeader().getZoomSelector();
    EXPECT_EQ(zoom.getText(), "100%");
    EXPECT_EQ(zoom.getSelectedId(), 100);
    EXPECT_TRUE(zoom.getTooltip().startsWith("Zoom preset  1120 x 776\nUse arrow keys"));

    editor->setSize(1000, 693);
    EXPECT_EQ(zoom.getText(), juce::String::fromUTF8("\xe2\x89\x88") + "89%");
    EXPECT_EQ(zoom.getSelectedId(), 0);
    EXPECT_TRUE(zoom.getTooltip().startsWith("Custom size  1000 x 693\n"));
    EXPECT_EQ(zoom.currentWidth, 1000);
    EXPECT_EQ(zoom.currentHeight, 693);
}

TEST_F(EditorFixture, ZoomKeys)
{
    using K = juce::KeyPress;
    const juce::ModifierKeys none;
    struct Case
    {
        int startWidth;
        int startHeight;
        int key;
        juce::ModifierKeys mods;
        int expectedWidth;
    };
    const Case cases[] = {
        {1120, 776, K::leftKey, none, 952}, // 100 % -> 85 %
        {1120, 776, K::upKey, none, 952},
        {1120, 776, K::rightKey, none, 1400}, // 100 % -> 125 %
        {1120, 776, K::downKey, none, 1400},
        {1000, 693, K::leftKey, none, 952},    // custom 89 % -> 85 %
        {1000, 693, K::rightKey, none, 1120},  // custom 89 % -> 100 %
        {560, 388, K::leftKey, none, 560},     // 50 %: nothing smaller
        {1680, 1164, K::rightKey, none, 1680}, // 150 %: nothing larger
        {1500, 1039, K::leftKey, none, 1400},  // between 125 % and 150 %
        {1500, 1039, K::rightKey, none, 1680},
        // With a modifier the key is not a zoom step; at a custom size JUCE's own handling finds no
        // selected item to move from, so the window keeps its size.
        {1000, 693, K::leftKey, juce::ModifierKeys::shiftModifier, 1000},
        {1000, 693, K::rightKey, juce::ModifierKeys::ctrlModifier, 1000},
        {1000, 693, K::upKey, juce::ModifierKeys::altModifier, 1000},
    };
    for (const auto& c : cases)
    {
        auto editor = open(0);
        editor->setSize(c.startWidth, c.startHeight);
        auto& zoom = editor->getContent().getHeader().getZoomSelector();
        SCOPED_TRACE(juce::String(c.startWidth) + " key " + juce::String(c.key) + " mods " +
                     juce::String(c.mods.getRawFlags()));
        const bool consumed = zoom.keyPressed(K(c.key, c.mods, 0));
        if (!c.mods.isAnyModifierKeyDown())
        {
            EXPECT_TRUE(consumed);
        }
        EXPECT_EQ(editor->getWidth(), c.expectedWidth);
        EXPECT_EQ(editor->getHeight(), editorsize::heightForWidth(c.expectedWidth)) << "aspect kept";
    }
}

TEST_F(EditorFixture, ZoomWheelSteps)
{
    struct Case
    {
        int startWidth;
        int steps;
        int expectedWidth;
    };
    const Case cases[] = {
        {1120, -1, 952}, {1120, -2, 840}, {1120, -9, 560}, {1120, 1, 1400}, {1120, 2, 1680},  {1120, 9, 1680},
        {560, -1, 560},  {1680, 1, 1680}, {1000, -1, 952}, {1000, 1, 1120}, {1500, -1, 1400}, {1500, 1, 1680},
    };
    for (const auto& c : cases)
    {
        auto editor = open(0);
        editor->setSize(c.startWidth, editorsize::heightForWidth(c.startWidth));
        editor->getContent().getHeader().getZoomSelector().stepSelection(c.steps);
        EXPECT_EQ(editor->getWidth(), c.expectedWidth) << c.startWidth << " steps " << c.steps;
    }
}

TEST_F(EditorFixture, WidthPersistence)
{
    auto editor = open(0);
    auto& zoom = editor->getContent().getHeader().getZoomSelector();
    StateChangeCounter stores(processor);

    // A chosen preset stores its width, and the design width as 0.
    zoom.setSelectedId(125, juce::sendNotificationSync);
    EXPECT_EQ(editor->getWidth(), 1400);
    EXPECT_EQ(processor.getEditorSettings().width, 1400);
    zoom.setSelectedId(100, juce::sendNotificationSync);
    EXPECT_EQ(processor.getEditorSettings().width, 0);

    // Re-applying a stored width never stores.
    const auto before = stores.count;
    editor->applyEditorWidth(840);
    EXPECT_EQ(stores.count, before);
    EXPECT_EQ(processor.getEditorSettings().width, 0);

    // Host resizes that bypass the constrainer are noticed in resized.
    editor->setSize(1000, 693);
    EXPECT_EQ(processor.getEditorSettings().width, 1000);
    editor->setSize(1120, 776);
    EXPECT_EQ(processor.getEditorSettings().width, 0);

    // And those that go through it.
    editor->getResizeLimits().setBoundsForComponent(editor.get(), {0, 0, 1400, 970}, false, false, true,
                                                    true);
    EXPECT_EQ(processor.getEditorSettings().width, 1400);
}

TEST_F(EditorFixture, CornerDragStoresOnceAtTheEnd)
{
    auto editor = open(0);
    StateChangeCounter stores(processor);
    auto& limits = editor->getResizeLimits();

    limits.resizeStart();
    for (int w : {1130, 1200, 1300, 1250})
        limits.setBoundsForComponent(editor.get(), {0, 0, w, editorsize::heightForWidth(w)}, false, false,
                                     true, true);
    EXPECT_EQ(stores.count, 0);
    EXPECT_EQ(processor.getEditorSettings().width, 0);
    limits.resizeEnd();
    EXPECT_EQ(stores.count, 1);
    EXPECT_EQ(processor.getEditorSettings().width, editor->getWidth());
    EXPECT_EQ(editor->getWidth(), 1250);

    // Dragging back to exactly the design size stores 0.
    limits.resizeStart();
    limits.setBoundsForComponent(editor.get(), {0, 0, 1120, 776}, false, false, true, true);
    limits.resizeEnd();
    EXPECT_EQ(processor.getEditorSettings().width, 0);
}

// A virtual display reports no refresh rate, and the framework then runs a window's frame timer at 100 Hz:
// the editor draws at most 60 frames a second, so its window must not wake more often than that.
TEST_F(EditorFixture, TheWindowWakesForAtMostSixtyFramesASecond)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";
    auto editor = open(0);
    editor->addToDesktop(0);
    editor->setVisible(true);
    int frames = 0;
    juce::VBlankAttachment counter(editor.get(), [&frames] { ++frames; });
    auto* mm = juce::MessageManager::getInstance();
    mm->runDispatchLoopUntil(200);
    frames = 0;
    const double start = juce::Time::getMillisecondCounterHiRes();
    mm->runDispatchLoopUntil(1000);
    const double seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
#if JUCE_WINDOWS
    // Windows frames come from the display's vertical blank, which some displays never send (Wine's, remote
    // and virtual sessions): then there is nothing to count, and the next test shows the face still paints.
    if (frames == 0)
        GTEST_SKIP() << "this display sends no vertical blank";
#endif
    EXPECT_GT(frames, 0);
    EXPECT_LE((double)frames / seconds, 64.0); // a 60 Hz timer ticks every 16 ms
}

// The framework's Windows window holds every repaint until the display's next vertical blank; where none
// comes, the editor's own clock hands the window its repaints. Anything in the window that asks to be
// repainted is then painted, frame after frame, on every platform.
TEST_F(EditorFixture, TheWindowKeepsPaintingWhenNoVerticalBlankComes)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";
    struct AsksForFrames : juce::Component, juce::Timer
    {
        int paints = 0;
        void paint(juce::Graphics& g) override
        {
            ++paints;
            g.fillAll(juce::Colours::black.withAlpha(0.01f));
        }
        void timerCallback() override { repaint(); }
    } child;
    auto editor = open(0);
    editor->addAndMakeVisible(child);
    child.setBounds(0, 0, 8, 8);
    editor->addToDesktop(0);
    editor->setVisible(true);
    child.startTimerHz(30);
    auto* mm = juce::MessageManager::getInstance();
    mm->runDispatchLoopUntil(300);
    child.paints = 0;
    mm->runDispatchLoopUntil(1000);
    child.stopTimer();
    EXPECT_GE(child.paints, 10) << "the window stopped painting";
}

TEST_F(EditorFixture, ASizeTooLargeForTheScreenOpensAtTheLargestThatFitsAndTheMenuSaysSo)
{
    // A 1920 x 1080 screen with a 30-pixel panel: its work area is 1920 x 1050.
    const juce::Rectangle<int> workArea{0, 30, 1920, 1050};
    const int fitted = editorsize::widthFittingArea(1680, 1920, 1050);
    EXPECT_LT(editorsize::heightForWidth(fitted) + editorsize::windowFrameAllowance, 1051);
    EXPECT_GT(fitted, 1400);

    auto editor = open(1680); // stored at 150 %
    EXPECT_EQ(editor->getWidth(), 1680) << "on no screen yet: as stored";
    editor->setScreenWorkArea(workArea);
    EXPECT_EQ(editor->getWidth(), fitted);
    EXPECT_EQ(editor->getHeight(), editorsize::heightForWidth(fitted));
    EXPECT_EQ(processor.getEditorSettings().width, 1680) << "the stored size stays what was chosen";

    auto& zoom = editor->getContent().getHeader().getZoomSelector();
    const auto itemText = [&](int id)
    {
        for (int i = 0; i < zoom.getNumItems(); ++i)
            if (zoom.getItemId(i) == id)
                return zoom.getItemText(i);
        return juce::String();
    };
    EXPECT_EQ(itemText(150), "150%  (opens at " +
                                 editorsize::zoomText(fitted, editorsize::heightForWidth(fitted)) +
                                 ": screen too small)");
    EXPECT_EQ(itemText(125), "125%") << "every size stays in the menu; those that fit read as before";
    EXPECT_EQ(itemText(100), "100%");

    // Chosen from the menu: 125 % fits, 150 % is clamped again and stored as chosen.
    editor->applyZoomPreset(125);
    EXPECT_EQ(editor->getWidth(), 1400);
    editor->applyZoomPreset(150);
    EXPECT_EQ(editor->getWidth(), fitted);
    EXPECT_EQ(processor.getEditorSettings().width, 1680);

    // On a screen that takes it, 150 % opens whole; 100 % and below are never touched.
    editor->setScreenWorkArea(juce::Rectangle<int>{0, 0, 2560, 1400});
    EXPECT_EQ(editor->getWidth(), 1680);
    editor->setScreenWorkArea(juce::Rectangle<int>{0, 0, 800, 600});
    editor->applyZoomPreset(100);
    EXPECT_EQ(editor->getWidth(), 1120);
}

TEST_F(EditorFixture, ConstrainerKeepsLimitsAndAspect)
{
    auto editor = open(0);
    auto& limits = editor->getResizeLimits();
    limits.setBoundsForComponent(editor.get(), {0, 0, 3000, 2000}, false, false, true, true);
    EXPECT_EQ(editor->getWidth(), 1680);
    EXPECT_EQ(editor->getHeight(), 1164);
    limits.setBoundsForComponent(editor.get(), {0, 0, 100, 100}, false, false, true, true);
    EXPECT_EQ(editor->getWidth(), 560);
    EXPECT_EQ(editor->getHeight(), 388);
}

} // namespace
} // namespace quill
