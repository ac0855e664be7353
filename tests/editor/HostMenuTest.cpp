// The right-click menu of parameter controls in a host that offers no menu of its own.
#include "editor/controls/HostMenu.h"
#include "ContentFixture.h"

namespace quill
{
namespace
{

TEST(HostMenu, FallbackLinesAreInformationOnlyAndFitTheHostInUse)
{
    using display::RoutingHost;
    using Format = juce::AudioProcessor::WrapperType;
    const auto linesOf = [](const juce::PopupMenu& menu)
    {
        juce::PopupMenu::MenuItemIterator it(menu);
        juce::StringArray lines;
        while (it.next())
        {
            EXPECT_FALSE(it.getItem().isEnabled);
            EXPECT_FALSE(it.getItem().isTicked);
            lines.add(it.getItem().text);
        }
        return lines;
    };
    const struct
    {
        const char* what;
        RoutingHost host;
        Format format;
        const char* lines;
    } cases[] = {
        {"FL Studio", RoutingHost::flStudio, Format::wrapperType_VST3,
         "Host automation menu unavailable|FL Studio: tweak this control, then Tools > Last tweaked|Choose "
         "Create "
         "automation clip in FL Studio"},
        {"Ardour, VST3", RoutingHost::ardour, Format::wrapperType_VST3,
         "Host automation menu unavailable|Ardour: track's A button > PLINTH > this control's lane|Set the "
         "lane to "
         "Write or Touch, then move this control"},
        {"Ardour, LV2", RoutingHost::ardour, Format::wrapperType_LV2,
         "Host automation menu unavailable|Ardour: track's A button > PLINTH > this control's lane|Draw it "
         "there: "
         "Ardour does not record this window's moves for the LV2"},
        {"Standalone", RoutingHost::other, Format::wrapperType_Standalone,
         "Host automation menu unavailable|Standalone: no host, so no automation here|Load PLINTH in a host "
         "(VST3 "
         "or LV2) to automate this control"},
        {"another host", RoutingHost::bitwig, Format::wrapperType_VST3,
         "Host automation menu unavailable|In the host's automation lanes: this control's parameter by its "
         "name|Let the host record automation, then move this control"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(linesOf(HostMenu::fallbackMenu(false, c.host, c.format)).joinIntoString("|"), c.lines)
            << c.what;
        const auto point = linesOf(HostMenu::fallbackMenu(true, c.host, c.format));
        EXPECT_EQ(point.size(), 2) << c.what << ": the point dials leave out how to keep the moves";
        EXPECT_FALSE(point.joinIntoString("|").contains("FL Studio") && c.host != RoutingHost::flStudio)
            << c.what;
    }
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
    auto& depth = c().getKnobRow().getDepthKnob();
    EXPECT_EQ(menu.show(&param("depth"), depth, {10, 10}), HostMenu::Shown::fallback);
    EXPECT_EQ(menu.getLastParameter(), &param("depth"));
    juce::PopupMenu::dismissAllActiveMenus();

    depth.setEnabled(false);
    EXPECT_EQ(menu.show(&param("depth"), depth, {10, 10}), HostMenu::Shown::nothing);
    EXPECT_EQ(menu.show(&param("threshold"), c().getKnobRow().getThresholdKnob(), {10, 10}),
              HostMenu::Shown::nothing)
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
    rightClick(c().getKnobRow().getDepthKnob());
    EXPECT_EQ(editor->getHostMenu().getLastShown(), HostMenu::Shown::fallback) << "no host menu in-process";
    EXPECT_EQ(editor->getHostMenu().getLastParameter(), &param("depth"));

    click(c().getSyncPanel().getShapeButton(3));
    rightClick(c().getSyncPanel().getTiming().getLabel(true));
    EXPECT_EQ(editor->getHostMenu().getLastParameter(), &param("syncReturn"));

    // A point dial asks for the parameter of the point selected at the click.
    click(c().getPatternPanel().getButton());
    c().getPatternPanel().getPointDial(0).refresh(2);
    rightClick(c().getPatternPanel().getPointDial(0).getSlider());
    EXPECT_EQ(editor->getHostMenu().getLastParameter(), &param("patternP3Phase"));
    rightClick(c().getPatternPanel().getPointDial(1).getSlider());
    EXPECT_EQ(editor->getHostMenu().getLastParameter(), &param("patternP2Cut")) << "its own selection";
}

TEST_F(HostMenuRightClicks, NothingOpensWhileEditingOrDisabled)
{
    click(c().getSyncPanel().getShapeButton(3));
    auto& label = c().getSyncPanel().getTiming().getLabel(false);
    label.showEditor();
    rightClick(label);
    EXPECT_EQ(editor->getHostMenu().getLastParameter(), nullptr)
        << "a label being edited keeps its text field";
    label.hideEditor(true);

    c().getKnobRow().getDepthKnob().setEnabled(false);
    rightClick(c().getKnobRow().getDepthKnob());
    EXPECT_EQ(editor->getHostMenu().getLastParameter(), nullptr);
}

} // namespace
} // namespace quill
