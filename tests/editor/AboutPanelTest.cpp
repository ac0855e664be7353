#include "editor/AboutPanel.h"
#include "EditorTestSupport.h"
#include "editor/Content.h"
#include "editor/platform/UserGuide.h"
#include "processor/BuildInfo.h"

#include <gtest/gtest.h>

namespace quill
{
namespace
{

struct AboutFixture : testing::Test
{
    PlinthProcessor processor;
    std::unique_ptr<PlinthEditor> editor = std::make_unique<PlinthEditor>(processor);
};

TEST_F(AboutFixture, OpensOverTheWholeWindowWithItsTexts)
{
    EXPECT_EQ(editor->getAboutPanel(), nullptr) << "created on first use";
    editor->getContent().getHeader().getAboutBadge().triggerClick();
    // triggerClick is asynchronous; the badge's action is what matters here.
    editor->showBuildInformation();
    auto* panel = editor->getAboutPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getParentComponent(), editor.get()) << "not scaled with the canvas";
    EXPECT_EQ(panel->getBounds(), editor->getLocalBounds());
    EXPECT_EQ(panel->getTextField().getText(), getBuildInformationText());
    EXPECT_EQ(panel->getTitle(), "PLINTH About overlay");
    EXPECT_EQ(panel->getDescription(), "Build information and support details. Escape closes.");
    EXPECT_EQ(panel->getHeading().getText(), "PLINTH About / Support");
    EXPECT_EQ(panel->getCopyButton().getButtonText(), "Copy build info");
    EXPECT_EQ(panel->getCopyButton().getTitle(), "Copy PLINTH build information");
    EXPECT_EQ(panel->getCopyButton().getTooltip(),
              "Copies version, build, channel and source identifier only.");
    EXPECT_EQ(panel->getCloseButton().getButtonText(), "Close");
    EXPECT_EQ(panel->getCloseButton().getTitle(), "Close PLINTH About");
    EXPECT_TRUE(panel->getTextField().isReadOnly());

    auto& badge = editor->getContent().getHeader().getAboutBadge();
    EXPECT_EQ(badge.getTitle(), "About PLINTH and build information");
    EXPECT_EQ(badge.getDescription(), getBuildVersionText());
    EXPECT_EQ(badge.getTooltip(), getBuildInformationText());
    EXPECT_EQ(badge.getBounds(), juce::Rectangle<int>(244, 54, 144, 13));
}

TEST_F(AboutFixture, FromASourceBuildTheUserGuideIsThatBuildsAndItsPlaceIsSaid)
{
    editor->showBuildInformation();
    auto& guide = editor->getAboutPanel()->getGuideButton();
    if (findInstalledUserGuide().existsAsFile())
        GTEST_SKIP() << "a guide is installed on this machine; it comes first";
    // The build folder's guide once the guide is built, the source tree's text before.
    const auto built = findBuildUserGuide();
    ASSERT_TRUE(built.existsAsFile());
    EXPECT_TRUE(built.getFileName() == "guide.md");
    EXPECT_TRUE(guide.isEnabled());
    EXPECT_EQ(guide.getTooltip(), "Opens the user guide of this build: " + built.getFullPathName());
    EXPECT_EQ(findUserGuide(), built);
}

TEST_F(AboutFixture, ReusedAndRefreshedAndFollowsTheWindow)
{
    editor->showBuildInformation();
    auto* first = editor->getAboutPanel();
    first->getTextField().setText("stale", juce::dontSendNotification);
    first->close();
    EXPECT_FALSE(first->isVisible());
    editor->showBuildInformation();
    EXPECT_EQ(editor->getAboutPanel(), first);
    EXPECT_EQ(first->getTextField().getText(), getBuildInformationText());

    editor->applyEditorWidth(560);
    EXPECT_EQ(first->getBounds(), juce::Rectangle<int>(0, 0, 560, 388));
    EXPECT_EQ(first->getPanel().getBounds(), juce::Rectangle<int>(100, 84, 360, 220));
    EXPECT_EQ(first->getCloseButton().getBounds(), juce::Rectangle<int>(264, 177, 80, 28));
    EXPECT_EQ(first->getTextField().getBounds(), juce::Rectangle<int>(16, 44, 328, 120));

    // Narrower than 384 pixels (outside the window limits) the panel shrinks with it.
    first->setSize(300, 200);
    EXPECT_EQ(first->getPanel().getBounds(), juce::Rectangle<int>(12, 12, 276, 176));
}

TEST_F(AboutFixture, EscapeClosesFromEveryPartAndCopyUsesTheClipboard)
{
    editor->showBuildInformation();
    auto* panel = editor->getAboutPanel();
    juce::String copied;
    panel->copyToClipboard = [&](const juce::String& s) { copied = s; };
    panel->getCopyButton().onClick();
    EXPECT_EQ(copied, getBuildInformationText());

    for (juce::Component* origin :
         {static_cast<juce::Component*>(&panel->getTextField()),
          static_cast<juce::Component*>(&panel->getCopyButton()),
          static_cast<juce::Component*>(&panel->getCloseButton()), static_cast<juce::Component*>(panel)})
    {
        panel->setVisible(true);
        EXPECT_TRUE(panel->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey), origin));
        EXPECT_FALSE(panel->isVisible());
    }
    panel->setVisible(true);
    EXPECT_TRUE(panel->keyPressed(juce::KeyPress(juce::KeyPress::tabKey), panel));
    EXPECT_FALSE(panel->keyPressed(juce::KeyPress('c'), panel));
}

TEST(AboutPanel, FocusCycle)
{
    using O = PlinthEditor::BuildInfoOverlay;
    // 0 text, 1 Copy, 2 User guide, 3 Close, -1 none.
    const std::tuple<int, bool, int> cases[] = {
        {0, false, 1}, {1, false, 2}, {2, false, 3}, {3, false, 0},  {0, true, 3},
        {1, true, 0},  {2, true, 1},  {3, true, 2},  {-1, false, 0}, {-1, true, 2},
    };
    for (const auto& [from, backwards, to] : cases)
        EXPECT_EQ(O::nextFocusIndex(from, backwards), to) << from << (backwards ? " shift-tab" : " tab");
}

} // namespace
} // namespace quill
