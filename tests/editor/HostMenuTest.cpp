// The right-click menu of parameter controls in a host that offers no menu of its own.
#include "editor/controls/HostMenu.h"
#include "ContentFixture.h"

namespace quill
{
namespace
{

TEST(HostMenu, FallbackLinesAreInformationOnly)
{
    const auto menu = HostMenu::fallbackMenu(false);
    juce::PopupMenu::MenuItemIterator it(menu);
    juce::StringArray lines;
    while (it.next())
    {
        EXPECT_FALSE(it.getItem().isEnabled);
        EXPECT_FALSE(it.getItem().isTicked);
        lines.add(it.getItem().text);
    }
    EXPECT_EQ(lines.joinIntoString("|"),
              "Host automation menu unavailable|FL Studio: tweak this control, then Tools > "
              "Last tweaked|Choose Create automation clip in FL Studio");
    EXPECT_EQ(HostMenu::fallbackMenu(true).getNumItems(), 2) << "no automation clip line for the point dials";
}

struct HostMenuOnControls : testsupport::ContentFixture
{
    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "no display (run under xvfb-run)";
        ContentFixture::SetUp();
        editor->addToDesktop(0);
        editor->setVisible(true);
    }
    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pump(20);
        ContentFixture::TearDown();
    }
};

TEST_F(HostMenuOnControls, ShowsTheFallbackOnlyForEnabledVisibleControls)
{
    HostMenu menu(*editor);
    auto& depth = c().getDepthKnob();
    EXPECT_EQ(menu.show(&param("depth"), depth, {10, 10}), HostMenu::Shown::fallback);
    EXPECT_EQ(menu.getLastParameter(), &param("depth"));
    juce::PopupMenu::dismissAllActiveMenus();

    depth.setEnabled(false);
    EXPECT_EQ(menu.show(&param("depth"), depth, {10, 10}), HostMenu::Shown::nothing);
    EXPECT_EQ(menu.show(&param("threshold"), c().getThresholdKnob(), {10, 10}), HostMenu::Shown::nothing)
        << "hidden in Sync mode";
}

} // namespace
} // namespace quill

namespace quill
{
namespace
{
struct HostMenuRightClicks : HostMenuOnControls
{
    void rightClick(juce::Component& target)
    {
        const auto right = juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);
        target.mouseDown(testsupport::makeMouseEvent(target, {8.0f, 8.0f}, right, juce::Time(1000)));
        juce::PopupMenu::dismissAllActiveMenus();
    }
};

TEST_F(HostMenuRightClicks, EachControlAsksForItsOwnParameter)
{
    rightClick(c().getDepthKnob());
    EXPECT_EQ(c().getHostMenu().getLastShown(), HostMenu::Shown::fallback) << "no host menu in-process";
    EXPECT_EQ(c().getHostMenu().getLastParameter(), &param("depth"));

    click(c().getSyncPanel().getShapeButton(3));
    rightClick(c().getTimingLabel(true));
    EXPECT_EQ(c().getHostMenu().getLastParameter(), &param("syncReturn"));

    // A point dial asks for the parameter of the point selected at the click.
    click(c().getMultipointButton());
    c().getPointDial(0).refresh(2);
    rightClick(c().getPointDial(0).getSlider());
    EXPECT_EQ(c().getHostMenu().getLastParameter(), &param("patternP3Phase"));
    rightClick(c().getPointDial(1).getSlider());
    EXPECT_EQ(c().getHostMenu().getLastParameter(), &param("patternP2Cut")) << "its own selection";
}

TEST_F(HostMenuRightClicks, NothingOpensWhileEditingOrDisabled)
{
    click(c().getSyncPanel().getShapeButton(3));
    auto& label = c().getTimingLabel(false);
    label.showEditor();
    rightClick(label);
    EXPECT_EQ(c().getHostMenu().getLastParameter(), nullptr) << "a label being edited keeps its text field";
    label.hideEditor(true);

    c().getDepthKnob().setEnabled(false);
    rightClick(c().getDepthKnob());
    EXPECT_EQ(c().getHostMenu().getLastParameter(), nullptr);
}

} // namespace
} // namespace quill
