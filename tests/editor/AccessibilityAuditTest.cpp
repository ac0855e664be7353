// Screen readers and the keyboard alone: every control a producer can reach says what it is, Tab visits
// them in their order, the custom controls speak their values, and a whole session runs without a mouse.
#include "ContentFixture.h"

#include <map>
#include <set>

namespace quill
{
namespace
{

// Opens the editor in a desktop window and checks it from two sides: what focusable controls
// report to accessibility, and what key presses do when they arrive through the window's peer.
// table() and unnumbered() hold the expectations, focusable() gathers what is showing at that
// moment, and audit() compares them for one state of the editor. The tests change mode or shape
// and then look again, so states build on one another. The session test uses no clicks: tabTo()
// moves the focus, key() and type() send the presses, and real() reads the parameters back. SetUp
// has to show the window first, because focus and the peer depend on it.
struct AccessibilityAudit : testsupport::ContentFixture
{
    void SetUp() override
    {
        // Tested before the base SetUp builds the editor. GTEST_SKIP returns from here and the
        // test body does not run, so TearDown merely resets an empty pointer.
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "accessibility and focus need a window (run under xvfb-run)";
        ContentFixture::SetUp();
        // Creates the native peer that key() sends its presses to. Without it isShowing() is false
        // for the children too, and focusable() would come back empty.
        editor->addToDesktop(0);
        editor->setVisible(true);
        pump(20);
    }

    // Every component showing that can take the keyboard, in the order of the component tree.
    std::vector<juce::Component*> focusable()
    {
        std::vector<juce::Component*> found;
        // A std::function rather than auto, because the lambda calls itself through this name.
        std::function<void(juce::Component&)> walk = [&](juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                // Skips the whole branch: nothing below a hidden component can be showing.
                if (!child->isShowing())
                    continue;
                // A slider's own value box speaks through its slider, which screen readers announce.
                const bool sliderTextBox = dynamic_cast<juce::Slider*>(&parent) != nullptr;
                if (child->getWantsKeyboardFocus() && !sliderTextBox)
                    found.push_back(child);
                // Runs for children that were not collected as well, so a plain container that
                // takes no focus still yields the controls inside it.
                walk(*child);
            }
        };
        walk(c());
        return found;
    }

    // The controls of the canvas table: title and focus order.
    std::map<juce::Component*, std::pair<juce::String, int>> table()
    {
        // An empty title means that only the order is checked, as for the copy button, whose title
        // changes once it has copied. Numbers absent here, such as 10 and 24, are not tied to a
        // control: whatever shows up outside both lists just needs an order above 0.
        return {
            {&c().getHeader().getPresetBox(), {"Factory preset", 1}},
            {&c().getHeader().getSlotButton(false), {"Compare settings A", 2}},
            {&c().getHeader().getSlotButton(true), {"Compare settings B", 3}},
            {&c().getHeader().getCopySlotButton(), {{}, 4}},
            {&c().getHeader().getZoomSelector(), {"Editor size", 5}},
            {&c().getHeader().getModeButton(false), {"Sync mode", 6}},
            {&c().getHeader().getModeButton(true), {"Kick mode", 7}},
            {&c().getSyncPanel().getAddNodeButton(), {"Add or remove a Sync recovery node", 8}},
            {&c().getSyncPanel().getTiming().getLabel(false), {"Hold ends timing", 9}},
            {&c().getSyncPanel().getInvertButton(), {"Invert Custom Sync curve", 11}},
            {&c().getHistoryPanel().getReferenceButton(), {{}, 15}},
            {&c().getScopePanel().getSpanButton(0), {"Show the last 0.5 s of Kick history.", 16}},
            {&c().getScopePanel().getSpanButton(1), {"Show the last 1 s of Kick history.", 17}},
            {&c().getScopePanel().getSpanButton(2), {"Show the last 2 s of Kick history.", 18}},
            {&c().getScopePanel().getFreezeButton(), {{}, 19}},
            {&c().getScopePanel().getNextHitButton(), {{}, 20}},
            {&c().getScopePanel().getCopyReportButton(), {"Copy frozen Kick scope report", 21}},
            {&c().getScopePanel().getPreviousHitArrow(), {"Previous Kick hit", 22}},
            {&c().getScopePanel().getNextHitArrow(), {"Next Kick hit", 23}},
            {&c().getScopePanel().getOverview(), {"Frozen scope overview", 25}},
            {&c().getSyncPanel().getWaveformBox(), {"Sync Waveform", 26}},
            {&c().getKnobRow().getDepthKnob(), {"Depth", 27}},
            {&c().getSyncPanel().getDivisionBox(), {"Sync Division", 28}},
            {&c().getSyncPanel().getSnapBox(), {"Sync Snap", 29}},
            {&c().getKnobRow().getOffsetSlider(), {"Sync Offset", 30}},
            {&c().getKnobRow().getThresholdKnob(), {"Threshold", 31}},
            {&c().getKnobRow().getReturnKnob(), {"Return", 32}},
            {&c().getSyncPanel().getShapeButton(0), {"Tight sync shape", 33}},
            {&c().getSyncPanel().getShapeButton(1), {"Smooth sync shape", 34}},
            {&c().getSyncPanel().getShapeButton(2), {"Long sync shape", 35}},
            {&c().getSyncPanel().getShapeButton(3), {"Custom sync shape", 36}},
            {&c().getHistoryPanel().getUndoButton(), {{}, 37}},
            {&c().getHistoryPanel().getRedoButton(), {{}, 38}},
        };
    }

    // Controls the canvas gives no place in the numbered order: Tab reaches them after the numbered ones.
    std::set<juce::Component*> unnumbered()
    {
        // Being listed here lifts only the demand for an order. Title, accessibility role and
        // being reached by Tab are still checked.
        return {&c().getKickCurvePanel().getFollowButton(), &c().getKickCurvePanel().getCurveButton(),
                &c().getScopePanel().getWaveformBox(),      &c().getKickCurvePanel().getDurationBox(),
                &c().getPatternPanel().getButton(),         &c().getKickCurvePanel().getTargetEditor(),
                &c().getPatternPanel().getEditor(),         &c().getHeader().getAboutBadge()};
    }

    // Looks up what is showing in the table, not the reverse, so an entry hidden in this state is
    // passed over without a failure. The state text serves only to label messages, and the checks
    // are non-fatal, so one run reports each faulty control.
    void audit(const char* state)
    {
        const auto expected = table();
        const auto free = unnumbered();
        for (auto* comp : focusable())
        {
            // typeid gives the dynamic type, which identifies a control in the message even when
            // the failure is that its title is empty.
            const auto name =
                juce::String(state) + ": " + comp->getTitle() + " (" + typeid(*comp).name() + ")";
            EXPECT_TRUE(comp->getTitle().isNotEmpty()) << name;
            if (auto it = expected.find(comp); it != expected.end())
            {
                if (it->second.first.isNotEmpty())
                {
                    EXPECT_EQ(comp->getTitle(), it->second.first) << name;
                }
                EXPECT_EQ(comp->getExplicitFocusOrder(), it->second.second) << name;
            }
            else if (free.count(comp) == 0 && !c().getPatternPanel().getEditor().isParentOf(comp) &&
                     !c().getKickCurvePanel().getTargetEditor().isParentOf(comp))
            {
                // 0 is JUCE's value for no explicit order. The children of the two editors are
                // exempt through isParentOf, since they are created inside listed components and
                // cannot be listed themselves.
                EXPECT_GT(comp->getExplicitFocusOrder(), 0) << name << " has no place in the Tab order";
            }
            auto* handler = comp->getAccessibilityHandler();
            EXPECT_TRUE(handler != nullptr && handler->getRole() != juce::AccessibilityRole::ignored)
                << name << " is invisible to screen readers";
        }

        // Tab from the first control reaches every one of them, numbered ones in ascending order.
        juce::KeyboardFocusTraverser traverser;
        std::vector<int> orders;
        std::set<juce::Component*> reached;
        // Ends when the traverser runs out or returns to a control already seen, so a circular
        // order cannot hang the test.
        for (auto* comp = traverser.getDefaultComponent(&c()); comp != nullptr && reached.count(comp) == 0;
             comp = traverser.getNextComponent(comp))
        {
            reached.insert(comp);
            // Zeros stay out because unnumbered controls come last: a sequence such as 37, 38, 0
            // would fail the sorted check although it is the intended order.
            if (comp->getExplicitFocusOrder() > 0)
                orders.push_back(comp->getExplicitFocusOrder());
        }
        EXPECT_TRUE(std::is_sorted(orders.begin(), orders.end())) << state;
        for (auto* comp : focusable())
            EXPECT_EQ(reached.count(comp), 1u) << state << ": Tab never reaches " << comp->getTitle();
    }

    // A key as the window receives it: the focused control first, then its parents, then Tab traversal.
    bool key(int code, juce::ModifierKeys mods = {}, juce::juce_wchar text = 0)
    {
        // Sent to the peer and not to a component's keyPressed, so the focus decides who receives
        // it. That is how digits land in a value box that an earlier Return opened.
        const bool used = editor->getPeer()->handleKeyPress(juce::KeyPress(code, mods, text));
        pump(20); // long enough for what JUCE settles asynchronously (a closing value box hands focus back)
        return used;
    }
    void type(const juce::String& text)
    {
        // The character goes in twice, as key code and as text: '1' is sent as code 49 with the
        // text '1'. A text field inserts the text part.
        for (auto ch : text)
            key((int)ch, {}, ch);
    }
    // Presses Tab until target has the keyboard focus.
    void tabTo(juce::Component& target)
    {
        // Sends nothing if the target already has the focus; focus in one of its children does not
        // count. Tab only moves forward, so a target earlier in the order is reached by wrapping
        // round. The limit of 80 turns a broken chain into a failure instead of an endless loop.
        for (int i = 0; i < 80 && !target.hasKeyboardFocus(false); ++i)
            key(juce::KeyPress::tabKey);
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        // A fatal assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(target.hasKeyboardFocus(false))
            << "Tab never reached " << target.getTitle() << "; the focus is on "
            << (focused != nullptr ? focused->getTitle() + " (" + typeid(*focused).name() + ")"
                                   : juce::String("nothing"));
    }
};

TEST_F(AccessibilityAudit, EveryReachableControlSaysWhatItIsInEveryMode)
{
    audit("Sync ready");
    click(c().getSyncPanel().getShapeButton(3));
    click(c().getSyncPanel().getAddNodeButton());
    audit("Sync Custom with node");
    click(c().getPatternPanel().getButton());
    audit("Sync pattern");
    click(c().getPatternPanel().getButton());
    click(c().getHeader().getModeButton(true));
    audit("Kick Follow");
    click(c().getKickCurvePanel().getCurveButton());
    audit("Kick Curve");
    click(c().getScopePanel().getFreezeButton());
    audit("Kick Curve frozen");
}

// Focus is always visible: each control looks different while it holds the keyboard.
TEST_F(AccessibilityAudit, KeyboardFocusIsVisibleOnEveryControl)
{
    auto check = [&](const char* state)
    {
        // The list is gathered once, before the focus starts to move, so the loop does not depend
        // on what focusing changes.
        for (auto* comp : focusable())
        {
            // Moves the focus off the control first. Otherwise the first picture could already
            // show it focused and the two would match.
            c().grabKeyboardFocus();
            pump(5);
            // Taken in the parent's coordinates with 3 px to spare, and painted by the parent, so
            // a focus ring drawn just outside the control counts too.
            const auto area = comp->getBoundsInParent().expanded(3);
            auto* parent = comp->getParentComponent();
            const auto before = parent->createComponentSnapshot(area, true, 1.0f);
            comp->grabKeyboardFocus();
            pump(5);
            // Returns from the lambda only, so the later states are still checked. Without this
            // test, a control that refused the focus would be reported as having no visible focus.
            ASSERT_TRUE(comp->hasKeyboardFocus(false)) << state << ": " << comp->getTitle();
            const auto after = parent->createComponentSnapshot(area, true, 1.0f);
            bool changed = false;
            // Both pictures cover the same area at the same scale, so they compare pixel by pixel.
            // One differing pixel is enough and ends the search.
            for (int y = 0; y < before.getHeight() && !changed; ++y)
                for (int x = 0; x < before.getWidth() && !changed; ++x)
                    changed = before.getPixelAt(x, y) != after.getPixelAt(x, y);
            EXPECT_TRUE(changed) << state << ": no visible focus on " << comp->getTitle();
        }
    };
    check("Sync ready");
    click(c().getSyncPanel().getShapeButton(3));
    click(c().getSyncPanel().getAddNodeButton());
    check("Sync Custom with node");
    click(c().getHeader().getModeButton(true));
    click(c().getKickCurvePanel().getCurveButton());
    check("Kick Curve");
    click(c().getScopePanel().getFreezeButton());
    check("Kick Curve frozen");
}

TEST_F(AccessibilityAudit, TheCustomControlsSpeakTheirValuesAndTakeThem)
{
    // Custom shape and a node come first, because the Hold handle and the recovery node are
    // examined below.
    click(c().getSyncPanel().getShapeButton(3));
    click(c().getSyncPanel().getAddNodeButton());

    // The Hold handle: a slider in percent of the cycle that takes a value.
    auto& hold = c().getSyncPanel().getCurveEditing().getHandle(false);
    auto* handle = hold.getAccessibilityHandler();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->getRole(), juce::AccessibilityRole::slider);
    auto* holdValue = handle->getValueInterface();
    ASSERT_NE(holdValue, nullptr);
    EXPECT_TRUE(holdValue->getCurrentValueAsString().endsWith("%"));
    holdValue->setValue(20.0);
    EXPECT_NEAR(real("syncHold"), 20.0f, 0.06f);
    // EXPECT_NEAR also fails if NaN itself had been stored, since comparisons with NaN are false.
    holdValue->setValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_NEAR(real("syncHold"), 20.0f, 0.06f) << "a non-finite value is ignored";

    // The recovery node speaks its timing and cut in its title.
    auto* node = c().getSyncPanel().getCurveEditing().getNode().getAccessibilityHandler();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getRole(), juce::AccessibilityRole::slider);
    EXPECT_TRUE(node->getTitle().startsWith("Timing ")) << node->getTitle();
    EXPECT_TRUE(node->getTitle().contains(" through recovery. Target cut ")) << node->getTitle();

    // The live readout: static text carrying the figures.
    auto* readout = c().getMeterView().getReadout().getAccessibilityHandler();
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(readout->getRole(), juce::AccessibilityRole::staticText);
    EXPECT_EQ(readout->getTitle(), "Live reduction 0.0 dB.");
    // Reductions are passed in as positive dB and spoken as negative with one decimal: 9.54
    // becomes -9.5.
    EXPECT_EQ(LiveReductionReadout::describe(6.0f, true, 9.54f),
              "Live reduction -6.0 dB. Held peak -9.5 dB.");
    // 0.04 rounds to 0.0 and is spoken without a minus sign. A peak that is no longer held is
    // announced without its figure.
    EXPECT_EQ(LiveReductionReadout::describe(0.04f, false, 3.0f), "Live reduction 0.0 dB. Peak releasing.");
    // A peak of 0.01 dB gets no sentence at all.
    EXPECT_EQ(LiveReductionReadout::describe(2.0f, false, 0.01f), "Live reduction -2.0 dB.");

    // The multi-point editor describes its selected point.
    click(c().getPatternPanel().getButton());
    tick();
    EXPECT_TRUE(c().getPatternPanel().getEditor().getDescription().startsWith("Point "))
        << c().getPatternPanel().getEditor().getDescription();
}

TEST_F(AccessibilityAudit, AWholeSessionFromTheKeyboardAlone)
{
    c().grabKeyboardFocus();

    // Choose Kick.
    tabTo(c().getHeader().getModeButton(true));
    key(juce::KeyPress::returnKey);
    EXPECT_EQ(real("mode"), 1.0f);

    // Set Depth by typing.
    tabTo(c().getKnobRow().getDepthKnob());
    // The first Return opens the knob's value box, the digits go to that box, and the second
    // Return commits them.
    key(juce::KeyPress::returnKey);
    type("12");
    key(juce::KeyPress::returnKey);
    EXPECT_FLOAT_EQ(real("depth"), 12.0f);

    // Back to Sync, pick Custom, move Hold one step to the right.
    tabTo(c().getHeader().getModeButton(false));
    key(juce::KeyPress::returnKey);
    EXPECT_EQ(real("mode"), 0.0f);
    tabTo(c().getSyncPanel().getShapeButton(3));
    key(juce::KeyPress::returnKey);
    EXPECT_EQ(real("customShape"), 1.0f);
    auto& hold = c().getSyncPanel().getCurveEditing().getHandle(false);
    tabTo(hold);
    // Read just before the move, so the undo below can be compared with the exact starting value.
    // The size of the step is left open.
    const float before = real("syncHold");
    key(juce::KeyPress::rightKey);
    EXPECT_GT(real("syncHold"), before);

    // Undo the Hold move from wherever the focus is.
    key('z', juce::ModifierKeys::commandModifier, 'z');
    EXPECT_FLOAT_EQ(real("syncHold"), before);

    // Switch to slot B.
    tabTo(c().getHeader().getSlotButton(true));
    key(juce::KeyPress::returnKey);
    EXPECT_TRUE(c().getHeader().getSlotButton(true).getToggleState());
}

} // namespace
} // namespace quill
