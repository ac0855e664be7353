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
