// One edit per kind of control, each watched from the host's side: which parameters got a change gesture,
// whether every change the editor made arrived inside its parameter's open gesture, whether the edit left
// an undo step, and whether undo and redo take it back and forth.
#include "ContentFixture.h"
#include "editor/platform/WheelNotches.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace quill
{
namespace
{
// The host's view: gestures opened and closed per parameter, and changes made outside an open gesture.
struct HostWatch : juce::AudioProcessorListener
{
    // Listens for exactly as long as it lives, so a scope around an edit limits what is recorded.
    // The processor has to outlive it.
    explicit HostWatch(juce::AudioProcessor& p) : processor(p) { processor.addListener(this); }
    ~HostWatch() override { processor.removeListener(this); }

    // A parameter without an ID of its own is listed by its index, so it still shows up in a
    // failed comparison.
    juce::String idOf(int index) const
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*>(processor.getParameters()[index]);
        return p != nullptr ? p->getParameterID() : juce::String(index);
    }
    // A begin for a parameter that is already open is noted as nested. The open set holds an ID
    // once, so the second end would then count as unmatched.
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        const auto id = idOf(index);
        if (open.count(id) != 0)
            nested.insert(id);
        open.insert(id);
        gestured.insert(id);
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        const auto id = idOf(index);
        if (open.erase(id) == 0)
            unmatchedEnds.insert(id);
    }
    // Catches writes the host would receive with no gesture around them; the value itself is not
    // looked at.
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override
    {
        const auto id = idOf(index);
        if (open.count(id) == 0)
            outsideGesture.insert(id);
    }
    // Pure virtual in the listener, so it needs a body; these notifications play no part in the
    // test.
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    // open empties again as gestures end, while the other sets only grow during the watch's life.
    std::set<juce::String> open, gestured, nested, unmatchedEnds, outsideGesture;
};

using testsupport::ContentFixture;
using testsupport::makeMouseEvent;
using M = juce::ModifierKeys;

// One kind of control: how to set the scene, the single edit to make, and what the host and the
// undo history should see of it.
struct Row
{
    const char* kind;
    // May be empty, for edits that work from the editor's initial state; the test checks before
    // calling it.
    std::function<void(ContentFixture&)> prepare;
    std::function<void(ContentFixture&)> edit;
    std::set<juce::String> gestures; // the parameters the edit changes, each inside a host gesture
    bool makesStep;
};

// GoogleTest finds this by the argument's namespace and prints the kind in failures instead of the
// raw bytes of the struct.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.kind;
}

// Moves in three equal parts, so -30 goes through -10 and -20; negative is up. The release is at
// the last position and adds no movement.
void dragSlider(NumericSlider& s, float dy)
{
    const auto centre = s.getActiveArea().getCentre().toFloat();
    auto t = juce::Time::getCurrentTime();
    s.mouseDown(makeMouseEvent(s, centre, M::leftButtonModifier, t));
    for (int i = 1; i <= 3; ++i)
        s.mouseDrag(makeMouseEvent(s, {centre.x, centre.y + dy * (float)i / 3.0f}, M::leftButtonModifier,
                                   t + juce::RelativeTime::milliseconds(20 * i)));
    s.mouseUp(makeMouseEvent(s, {centre.x, centre.y + dy}, {}, t + juce::RelativeTime::milliseconds(100)));
}

// The same idea for other components, in four parts and in both directions, from a point given in
// the component's own coordinates.
void dragComponent(juce::Component& c, juce::Point<float> from, juce::Point<float> by)
{
    auto t = juce::Time::getCurrentTime();
    c.mouseDown(makeMouseEvent(c, from, M::leftButtonModifier, t));
    for (int i = 1; i <= 4; ++i)
        c.mouseDrag(makeMouseEvent(c, from + by * ((float)i / 4.0f), M::leftButtonModifier,
                                   t + juce::RelativeTime::milliseconds(20 * i)));
    c.mouseUp(makeMouseEvent(c, from + by, {}, t + juce::RelativeTime::milliseconds(100)));
}

// Sync mode with a custom curve, hold at 20 and return at 60, which leaves a handle or the node
// room to move either way.
void customSync(ContentFixture& f)
{
    f.automate("mode", 0.0f);
    f.automate("customShape", 1.0f);
    f.automate("syncHold", 20.0f);
    f.automate("syncReturn", 60.0f);
}

// Picks the second item, or the third when the second is already chosen.
void chooseAnother(juce::ComboBox& box)
{
    // Choosing the current item again would change nothing, and the test demands a change.
    ContentFixture::select(box, box.getSelectedId() == 2 ? 3 : 2);
}

// Whatever prepare automates happens before the host watch starts, so it does not count among the
// row's gestures. Rows with false are edits that reach the host but leave the undo history alone.
std::vector<Row> rows()
{
    return {
        {"knob",
         {},
         [](ContentFixture& f) { dragSlider(f.c().getKnobRow().getDepthKnob(), -30.0f); },
         {"depth"},
         true},
        {"menu",
         [](ContentFixture& f) { f.automate("patternEnabled", 1.0f); },
         [](ContentFixture& f) { chooseAnother(f.c().getPatternPanel().getEditor().getSegmentBox()); },
         {"patternP2Curve"},
         true},
        {"Division menu",
         [](ContentFixture& f) { f.automate("mode", 0.0f); },
         [](ContentFixture& f) { chooseAnother(f.c().getSyncPanel().getDivisionBox()); },
         {"division"},
         false},
        {"mode button",
         {},
         [](ContentFixture& f) { f.click(f.c().getHeader().getModeButton(true)); },
         {"mode"},
         false},
        {"Offset",
         [](ContentFixture& f) { f.automate("mode", 0.0f); },
         [](ContentFixture& f) { f.press(f.c().getKnobRow().getOffsetSlider(), juce::KeyPress::upKey); },
         {"syncOffset"},
         false},
        {"handle",
         customSync,
         [](ContentFixture& f)
         {
             // False picks the hold handle. The drag is purely horizontal because only syncHold
             // may get a gesture.
             auto& handle = f.c().getSyncPanel().getCurveEditing().getHandle(false);
             dragComponent(handle, handle.getLocalBounds().toFloat().getCentre(), {40.0f, 0.0f});
         },
         {"syncHold"},
         true},
        {"node",
         [](ContentFixture& f)
         {
             customSync(f);
             f.automate("syncNodeEnabled", 1.0f);
         },
         [](ContentFixture& f)
         {
             // Dragged along both axes, since the horizontal part changes the position and the
             // vertical part the depth.
             auto& node = f.c().getSyncPanel().getCurveEditing().getNode();
             dragComponent(node, node.getLocalBounds().toFloat().getCentre(), {30.0f, 20.0f});
         },
         {"syncNodePosition", "syncNodeDepth"},
         true},
        {"dial",
         [](ContentFixture& f) { f.automate("patternEnabled", 1.0f); },
         [](ContentFixture& f) { dragSlider(f.c().getPatternPanel().getPointDial(1).getSlider(), 15.0f); },
         {"patternP2Cut"},
         true},
        {"pattern point",
         [](ContentFixture& f) { f.automate("patternEnabled", 1.0f); },
         [](ContentFixture& f)
         {
             // The third point of the default pattern: 23 % of the cycle at full cut.
             auto& ed = f.c().getPatternPanel().getEditor();
             // The press has to hit the point, so its place is worked out from the graph area: 23
             // % of the width across, and the cut as a share of the height down, 50 being halfway.
             // The drag is vertical, yet both parameters are expected to get a gesture.
             const auto g = ed.getGraphArea();
             const float x = g.getX() + 0.23f * g.getWidth();
             const float y = g.getY() + f.real("patternP3Cut") / 100.0f * g.getHeight();
             dragComponent(ed, {x, y}, {0.0f, 0.3f * g.getHeight()});
         },
         {"patternP3Phase", "patternP3Cut"},
         true},
        {"typed entry",
         customSync,
         [](ContentFixture& f)
         {
             // Types as a user would: open the field, replace the text, then close it. The false
             // passed to hideEditor means the text is kept, not discarded, and this is what
             // commits the 30.
             auto& label = f.c().getSyncPanel().getTiming().getLabel(false);
             label.showEditor();
             if (auto* field = label.getCurrentTextEditor())
                 field->setText("30%", false);
             label.hideEditor(false);
         },
         {"syncHold"},
         true},
        {"wheel",
         {},
         [](ContentFixture& f)
         {
             // A wheel click has no press or release to frame it, so the control must open and
             // close the gesture by itself.
             auto& knob = f.c().getKnobRow().getDepthKnob();
             knob.mouseWheelMove(makeMouseEvent(knob, knob.getActiveArea().getCentre().toFloat(), {},
                                                juce::Time::getCurrentTime()),
                                 testsupport::wheel((float)platformWheelClick));
         },
         {"depth"},
         true},
    };
}

struct EditGestureTable : ContentFixture, testing::WithParamInterface<Row>
{
    // Normalised values by ID. An unknown ID is reported as a failure and left out of the map,
    // instead of ending in a null access.
    std::map<juce::String, float> values(const std::set<juce::String>& ids)
    {
        std::map<juce::String, float> result;
        for (const auto& id : ids)
            if (auto* p = processor.parameters.getParameter(id))
                result[id] = p->getValue();
            else
                ADD_FAILURE() << "no parameter " << id;
        return result;
    }
};

// Runs in three stages: prepare and take the baseline, make the edit under a watch, then undo and
// redo under a second one.
TEST_P(EditGestureTable, OpensTheHostGestureAndMakesItsStepOrNone)
{
    const auto& row = GetParam();
    editor->setVisible(true);
    if (row.prepare)
        row.prepare(*this);
    // Lets the prepared changes settle first, so they end up in the baseline and not in the edit.
    pump();
    auto& history = c().getSession().getHistory();
    const auto stepsBefore = history.undoSteps().size();
    const auto before = values(row.gestures);

    {
        HostWatch host{processor};
        row.edit(*this);
        // Pumped while the watch still listens, so gestures that close from a message or timer are
        // recorded too.
        pump();
        EXPECT_EQ(host.gestured, row.gestures) << "the parameters that got a host gesture";
        EXPECT_TRUE(host.open.empty()) << "every gesture is closed after the edit";
        EXPECT_TRUE(host.nested.empty());
        EXPECT_TRUE(host.unmatchedEnds.empty());
        EXPECT_TRUE(host.outsideGesture.empty()) << "changes arrive inside their gesture";
    }
    const auto after = values(row.gestures);
    // Compares the whole maps, so one changed parameter is enough.
    EXPECT_NE(before, after) << "the edit changed something";
    EXPECT_EQ(history.undoSteps().size(), stepsBefore + (row.makesStep ? 1u : 0u));

    if (row.makesStep)
    {
        // A new watch starts with empty sets, so nothing recorded during the edit can mix with
        // undo and redo.
        HostWatch host{processor};
        EXPECT_TRUE(c().getSession().undo());
        pump();
        EXPECT_EQ(values(row.gestures), before);
        EXPECT_TRUE(c().getSession().redo());
        pump();
        EXPECT_EQ(values(row.gestures), after);
        EXPECT_TRUE(host.open.empty());
        EXPECT_TRUE(host.outsideGesture.empty()) << "undo and redo write inside host gestures";
    }
    else
    {
        // The result is not checked; what matters is that the values of this row stay as the edit
        // left them.
        c().getSession().undo();
        pump();
        EXPECT_EQ(values(row.gestures), after) << "undo leaves an edit without a step alone";
    }
}

// Test names may not contain spaces, so "Division menu" becomes "Divisionmenu". The kinds must
// stay distinct once their spaces are gone, because GoogleTest rejects duplicate names.
std::string kindName(const testing::TestParamInfo<Row>& row)
{
    std::string name;
    for (const char* c = row.param.kind; *c != 0; ++c)
        if (*c != ' ')
            name += *c;
    return name;
}

// Makes one test per row, with a name ending in its kind, such as /knob, so a single control can
// be run by filter.
INSTANTIATE_TEST_SUITE_P(ControlKinds, EditGestureTable, testing::ValuesIn(rows()), kindName);

} // namespace
} // namespace quill
