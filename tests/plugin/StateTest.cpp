/*
 * Checks what a PlinthProcessor writes when a host saves it and what it accepts when a host hands
 * a state back. The usual path is to save an instance to a binary block, read that as XML, change
 * one thing, pack it again and restore it into an instance. The outcome is then read from the
 * parameters, the comparison, the editor settings and the restore count. Where an XML element
 * cannot hold the damage wanted, the block is put together byte by byte. The two checks that judge
 * raw text are also called directly.
 */
#include "processor/ParameterIds.h"
#include "processor/PlinthProcessor.h"
#include "processor/StateTextCheck.h"
#include "processor/Utf8Text.h"

#include <gtest/gtest.h>

using quill::ComparisonState;
using quill::EditorSettings;
using quill::PlinthProcessor;

namespace
{

// Goes through the framework's own packing, so a state edited as XML reaches setStateInformation
// in the same binary form as one a host kept.
juce::MemoryBlock toBinary(const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(xml, block);
    return block;
}

// The result is null when the block cannot be read back as XML, which is why some tests assert on
// it before looking inside.
std::unique_ptr<juce::XmlElement> savedXml(PlinthProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation(block);
    return juce::AudioProcessor::getXmlFromBinary(block.getData(), (int)block.getSize());
}

// The block is a local, so the pointer given to setStateInformation is good for the length of that
// call.
void restore(PlinthProcessor& p, const juce::XmlElement& xml)
{
    const auto block = toBinary(xml);
    p.setStateInformation(block.getData(), (int)block.getSize());
}

// A saved state of a fresh instance with its COMPARISON replaced by the given attributes.
std::unique_ptr<juce::XmlElement> stateWithComparison(const juce::StringPairArray& attributes)
{
    PlinthProcessor source;
    auto xml = savedXml(source);
    // The source has no comparison set and so saves none, which makes this new child the single
    // COMPARISON in the document.
    auto* comparison = xml->createNewChildElement("COMPARISON");
    for (const auto& key : attributes.getAllKeys())
        comparison->setAttribute(key, attributes[key]);
    return xml;
}

// The value is passed as text rather than as a number, so that malformed numbers can be put in the
// state exactly as spelled. The count must not exceed the length of snapshotOrder; the tests go up
// to 53.
juce::StringPairArray comparisonAttributes(const juce::String& version, int count, const juce::String& value)
{
    juce::StringPairArray a;
    a.set("version", version);
    a.set("active", "B");
    // Fills the ids from the front of snapshotOrder: a count of 9 writes entries 0 to 8 and leaves
    // out the rest, the way the older versions are imitated below.
    for (int i = 0; i < count; ++i)
        a.set(quill::snapshotOrder[(size_t)i], value);
    return a;
}

} // namespace

TEST(SessionState, FreshSaveHasParametersAndEditorButNoComparison)
{
    PlinthProcessor p;
    auto xml = savedXml(p);
    // An assertion, not an expectation, because the lines after it dereference the pointer.
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->hasTagName("PLINTH"));
    EXPECT_EQ(xml->getChildByName("COMPARISON"), nullptr);
    int params = 0;
    for (auto* child : xml->getChildWithTagNameIterator("PARAM"))
    {
        juce::ignoreUnused(child);
        ++params;
    }
    // A parameter still at its default is written too, so a fresh instance already gives the full
    // 53.
    EXPECT_EQ(params, 53);

    auto* editor = xml->getChildByName("EDITOR");
    ASSERT_NE(editor, nullptr);
    // Names and values are matched by position, so this pins the order of the attributes as well
    // as their spelling. A setting added, renamed or moved in the save has to be changed here too.
    const char* names[]{"version", "width",         "snap",     "patternSnap",
                        "scopeMs", "showReference", "waveform", "kickWaveform"};
    const char* values[]{"1", "0", "0", "0", "2000", "0", "0", "0"};
    // Stops the test here on a wrong count, so that the loop below does not index attributes that
    // are not there.
    ASSERT_EQ(editor->getNumAttributes(), 8);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(editor->getAttributeName(i), names[i]);
        EXPECT_EQ(editor->getAttributeValue(i), values[i]);
    }
    // The live tree never carries the editor records.
    EXPECT_FALSE(p.parameters.state.getChildWithName("EDITOR").isValid());
}

TEST(SessionState, SaveRestoreReproducesEverything)
{
    PlinthProcessor a;
    a.parameters.getParameter("depth")->setValueNotifyingHost(0.25f);
    a.parameters.getParameter("patternP12Cut")->setValueNotifyingHost(0.5f);
    ComparisonState c;
    // Gives the slots different values inside 0..1, so two swapped slots would be noticed: slot 30
    // gets about 0.5000001 and slot 52 about 0.8666668. The tiny offset needs nearly the full
    // precision of a float, so a save that rounded its text to a few digits would fail the exact
    // comparison below.
    for (size_t i = 0; i < c.values.size(); ++i)
        c.values[i] = (float)i / 60.0f + 1.0e-7f;
    c.valid = true;
    c.activeIsB = true;
    a.setComparisonState(c);
    // Each field differs from what a fresh instance saves (0, 0, 0, 2000, 0, 0, 0), so a field
    // that is not carried over cannot pass by chance.
    a.setEditorSettings({1400, 16, 32, 500, true, 6, 3});

    juce::MemoryBlock block;
    a.getStateInformation(block);
    // A second, untouched instance, so whatever matches below must have come through the block.
    PlinthProcessor b;
    b.setStateInformation(block.getData(), (int)block.getSize());

    EXPECT_EQ(b.getComparisonState(), c);
    EXPECT_EQ(b.getEditorSettings(), (EditorSettings{1400, 16, 32, 500, true, 6, 3}));
    // Compares the two instances with each other and without tolerance: a value may be rounded
    // when it is first set, but the save and the restore must not shift it further.
    for (int i = 0; i < 53; ++i)
        EXPECT_EQ(b.getParameters()[i]->getValue(), a.getParameters()[i]->getValue()) << i;
    // The count starts at 0 and one accepted state raises it by one, however many records that
    // state held.
    EXPECT_EQ(b.getStateRestoreCount(), 1);
}

TEST(SessionState, OlderComparisonVersionsFillTheRestWithDefaults)
{
    // Pairs a version with the number of values it holds, counted from the front of snapshotOrder.
    // Version 4 has 14, so slots 0 to 13 are read and slots 14 to 52 must show their parameters'
    // defaults. New entries therefore belong at the end of the order; one put in the middle would
    // change the meaning of older states.
    const std::pair<const char*, int> versions[]{{"1", 9},  {"2", 10}, {"3", 13},
                                                 {"4", 14}, {"5", 15}, {"6", 53}};
    for (const auto& [version, count] : versions)
    {
        SCOPED_TRACE(version);
        PlinthProcessor p;
        restore(p, *stateWithComparison(comparisonAttributes(version, count, "0.125")));
        const auto c = p.getComparisonState();
        ASSERT_TRUE(c.valid);
        EXPECT_TRUE(c.activeIsB);
        for (int i = 0; i < 53; ++i)
        {
            // 0.125 is an exact binary fraction, so comparing without tolerance is sound. The
            // default is the 0..1 value, the same scale the snapshot uses.
            const float expected =
                i < count ? 0.125f
                          : p.parameters.getParameter(quill::snapshotOrder[(size_t)i])->getDefaultValue();
            EXPECT_EQ(c.values[(size_t)i], expected) << quill::snapshotOrder[(size_t)i];
        }
    }
}

TEST(SessionState, DamagedComparisonIsDroppedButTheRestIsRestored)
{
    struct Case
    {
        const char* what;
        juce::String version, active, value;
        int count;
    };
    // One thing is wrong per case. "1.0" comes with the nine values of version 1, so the spelling
    // of the version is the sole ground for refusal. "+0.5", " 0.5" and "0x1p-1" all mean 0.5 to
    // C's strtod, so a reader that relied on it alone would let them through. "missing value"
    // writes 52 of the 53 that version 6 needs.
    const Case cases[]{
        {"version 7", "7", "A", "0.5", 53},
        {"version 0", "0", "A", "0.5", 53},
        {"version 1.0", "1.0", "A", "0.5", 9},
        {"active C", "6", "C", "0.5", 53},
        {"active a", "6", "a", "0.5", 53},
        {"value 1.5", "6", "A", "1.5", 53},
        {"value -0.1", "6", "A", "-0.1", 53},
        {"NaN", "6", "A", "nan", 53},
        {"inf", "6", "A", "inf", 53},
        {"trailing text", "6", "A", "0.5x", 53},
        {"leading plus", "6", "A", "+0.5", 53},
        {"leading space", "6", "A", " 0.5", 53},
        {"hexadecimal", "6", "A", "0x1p-1", 53},
        {"empty", "6", "A", "", 53},
        {"missing value", "6", "A", "0.5", 52},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PlinthProcessor p;
        ComparisonState previous;
        previous.valid = true;
        // Starts from a valid comparison, so the test can tell a dropped record from one that was
        // ignored: the damaged record must clear the old comparison, not leave it standing.
        p.setComparisonState(previous);

        auto attributes = comparisonAttributes(c.version, c.count, c.value);
        // Replaces the "B" that comparisonAttributes put there; setting an existing key does not
        // add a second one.
        attributes.set("active", c.active);
        auto xml = stateWithComparison(attributes);
        // A marker in a healthy record. If the damaged comparison made the whole state fail, snap
        // would not arrive as 8 and the restore count would stay at 0.
        xml->getChildByName("EDITOR")->setAttribute("snap", 8);
        restore(p, *xml);

        EXPECT_FALSE(p.getComparisonState().valid);
        EXPECT_EQ(p.getEditorSettings().snap, 8);
        EXPECT_EQ(p.getStateRestoreCount(), 1);
    }

    // Scientific notation is fine.
    PlinthProcessor p;
    // 2.5e-1 is exactly 0.25, so refusing long or broken exponents must not go as far as refusing
    // exponents altogether.
    restore(p, *stateWithComparison(comparisonAttributes("6", 53, "2.5e-1")));
    EXPECT_TRUE(p.getComparisonState().valid);
    EXPECT_EQ(p.getComparisonState().values[0], 0.25f);
}

TEST(SessionState, EditorAttributesFallBackOneByOne)
{
    struct Case
    {
        const char* attribute;
        const char* text;
        EditorSettings expected;
    };
    // Builds the expected settings from the defaults with one field changed, so the comparison
    // also shows that the other fields were left alone. An empty pair of braces in the table means
    // plain defaults.
    auto with = [](auto change)
    {
        EditorSettings s;
        change(s);
        return s;
    };
    // A text that is not an allowed value gives the field's default, not the nearest allowed one:
    // scopeMs 750 gives 2000 although 500 is allowed. An oversized kickWaveform is treated
    // differently, since 9 becomes 6, while waveform 7 goes back to 0. The width 99999999999 does
    // not fit a 32-bit int, and "14 00" must not be read as 14.
    const Case cases[]{
        {"snap", "12", {}},
        {"snap", "16", with([](auto& s) { s.snap = 16; })},
        {"scopeMs", "750", {}},
        {"scopeMs", "500", with([](auto& s) { s.scopeMs = 500; })},
        {"patternSnap", "24", {}},
        {"patternSnap", "8", with([](auto& s) { s.patternSnap = 8; })},
        {"kickWaveform", "9", with([](auto& s) { s.kickWaveform = 6; })},
        {"kickWaveform", "-2", {}},
        {"width", "-5", {}},
        {"width", "1400", with([](auto& s) { s.width = 1400; })},
        {"width", "99999999999", {}},
        {"width", "+1400", {}},
        {"width", "14 00", {}},
        {"width", "", {}},
        {"showReference", "2", {}},
        {"showReference", "1", with([](auto& s) { s.showReference = true; })},
        {"waveform", "7", {}},
        {"waveform", "0", {}},
        {"waveform", "3", with([](auto& s) { s.waveform = 3; })},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.attribute) + "=" + c.text);
        PlinthProcessor source;
        auto xml = savedXml(source);
        // Overwrites one attribute in an otherwise good record, whose version stays at 1, so the
        // outcome depends on that attribute alone.
        xml->getChildByName("EDITOR")->setAttribute(c.attribute, c.text);
        PlinthProcessor p;
        restore(p, *xml);
        EXPECT_EQ(p.getEditorSettings(), c.expected);
    }

    // A wrong version resets every field.
    PlinthProcessor source;
    source.setEditorSettings({900, 4, 8, 500, true, 2, 2});
    auto xml = savedXml(source);
    xml->getChildByName("EDITOR")->setAttribute("version", "2");
    PlinthProcessor p;
    // Source and target both hold unusual settings: neither the 900 from the state nor the 700
    // already in the instance may remain after the restore.
    p.setEditorSettings({700, 4, 8, 500, true, 2, 2});
    restore(p, *xml);
    EXPECT_EQ(p.getEditorSettings(), EditorSettings{});
}

// Children are removed from the last index down, because a removal moves those behind it. EDITOR
// has no id, so its empty string does not match and it stays.
TEST(SessionState, MissingParametersGoToTheirDefaults)
{
    PlinthProcessor source;
    auto xml = savedXml(source);
    // Drop every pattern parameter, as a state from before the pattern existed would.
    for (int i = xml->getNumChildElements(); --i >= 0;)
        if (xml->getChildElement(i)->getStringAttribute("id").startsWith("pattern"))
            xml->removeChildElement(xml->getChildElement(i), true);

    PlinthProcessor p;
    // Moves the parameters first, so that a restore which merely applied the records it found
    // would leave 0.8 in those the state does not mention.
    for (auto* param : p.getParameters())
        param->setValueNotifyingHost(0.8f);
    restore(p, *xml);
    for (auto* param : p.getParameters())
    {
        // The list holds a base type without an ID; the cast serves the failure message.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(param);
        EXPECT_EQ(param->getValue(), param->getDefaultValue()) << ranged->getParameterID();
    }
}

TEST(SessionState, NonFiniteParameterValuesAreNotTaken)
{
    // Not numbers, infinite, and exponents too long for the framework's number reader (it adds their
    // digits up in an int, which overflows): each leaves the parameter at its default.
    for (const char* text :
         {"nan", "-inf", "0e300000000000000000000", "5e-99999999999", "1E+0000012345678901"})
    {
        SCOPED_TRACE(text);
        PlinthProcessor source;
        auto xml = savedXml(source);
        for (auto* child : xml->getChildWithTagNameIterator("PARAM"))
            if (child->getStringAttribute("id") == "depth")
                child->setAttribute("value", text);
        PlinthProcessor p;
        restore(p, *xml);
        const float depth = p.parameters.getRawParameterValue("depth")->load();
        EXPECT_TRUE(std::isfinite(depth));
        // The raw value is in the parameter's own unit, where the default is 24. Mathematically
        // "0e300000000000000000000" is simply 0, yet 24 is expected: the length of the exponent
        // decides, not the number it would give.
        EXPECT_EQ(depth, 24.0f);
    }
}

TEST(SessionState, ForeignOrUnreadableDataChangesNothing)
{
    PlinthProcessor p;
    // Depth and width are moved away from their fresh values, so a refused state that still reset
    // something would show.
    p.parameters.getParameter("depth")->setValueNotifyingHost(0.1f);
    p.setEditorSettings({800, 4, 0, 2000, false, 0, 0});

    const char garbage[] = "definitely not a state";
    // Covers a block that is not in the binary form, no block at all, and then a well-packed one
    // whose root tag is foreign although it contains a PARAM for depth.
    p.setStateInformation(garbage, sizeof(garbage));
    p.setStateInformation(nullptr, 0);
    juce::XmlElement foreign("SOMETHING_ELSE");
    foreign.createNewChildElement("PARAM")->setAttribute("id", "depth");
    restore(p, foreign);

    // A refused state must not count as a restore.
    EXPECT_EQ(p.getStateRestoreCount(), 0);
    EXPECT_FLOAT_EQ(p.parameters.getParameter("depth")->getValue(), 0.1f);
    EXPECT_EQ(p.getEditorSettings().width, 800);
}

TEST(SessionState, MalformedXmlCannotPoisonTheNextSave)
{
    // A damaged attribute (an empty name after "depth=,") and an unknown element must not survive into the
    // document the next save writes: the framework's writer cannot print a nameless attribute.
    const juce::String text =
        "<PLINTH><PARAM id=\"depth\" value=\"12.0\" =\"x\"/><UNKNOWN a=\"1\"/><COMPARISON version=\"1\" "
        "active=\"B\" depth=,0.5\" mode=\"0\"/><EDITOR version=\"1\" width=\"1400\"/></PLINTH>";
    // Builds by hand what toBinary would make: a leading number, the text's length in bytes, the
    // text and a closing zero that the length leaves out. The text is not well-formed, so there is
    // no XmlElement to pack.
    juce::MemoryOutputStream block;
    block.writeInt(0x21324356);
    block.writeInt((int)text.getNumBytesAsUTF8());
    block.write(text.toRawUTF8(), text.getNumBytesAsUTF8());
    block.writeByte(0);

    PlinthProcessor p;
    p.setStateInformation(block.getData(), (int)block.getDataSize());

    // What matters is the next save, so the test passes whether the damaged text was refused or
    // read in part.
    auto xml = savedXml(p);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getChildByName("UNKNOWN"), nullptr);
    int params = 0;
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_TRUE(child->hasTagName("PARAM") || child->hasTagName("EDITOR")) << child->getTagName();
        params += child->hasTagName("PARAM") ? 1 : 0;
        for (int a = 0; a < child->getNumAttributes(); ++a)
            EXPECT_TRUE(juce::XmlElement::isValidXmlName(child->getAttributeName(a)));
    }
    // The damaged text named a single parameter, but the save must still list the full set.
    EXPECT_EQ(params, 53);
}

TEST(SessionState, BrokenUtf8IsIgnoredLikeOtherDamage)
{
    // A lead byte without its continuation bytes, as a damaged file may end: the framework's XML reader
    // would run past the end of the text.
    std::string text = "<PLINTH><PARAM id=\"depth\" value=\"3.0\"/></PLINTH>";
    // Position 20 lies between the "d" and the "e" of "depth". The byte e2 announces a sequence of
    // three bytes, but one continuation byte follows and then a plain "e".
    text.insert(20, "\xe2\x82");
    juce::MemoryOutputStream block;
    block.writeInt(0x21324356);
    block.writeInt((int)text.size());
    // Written from a std::string by byte count, so the broken sequence reaches the block
    // unchanged.
    block.write(text.data(), text.size());
    block.writeByte(0);

    PlinthProcessor p;
    p.setStateInformation(block.getData(), (int)block.getDataSize());
    EXPECT_EQ(p.getStateRestoreCount(), 0);
    // Still the default 24, not the 3.0 in the text, so the state was refused as a whole.
    EXPECT_EQ(p.parameters.getRawParameterValue("depth")->load(), 24.0f);
}

TEST(SessionState, TextOutsideWhatWeWriteIsTurnedAway)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool readable;
    };
    // The check is deliberately narrower than XML: comments, CDATA and text content are legal
    // there but refused here. It judges form and not meaning, which is why a typographic minus
    // before a digit passes: it is valid UTF-8, and whether it makes a number is for the later
    // reading to decide.
    const Case cases[]{
        {"our own shape",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PLINTH><PARAM id=\"depth\" value=\"3.0\"/>"
         "<EDITOR version=\"1\" width='0'/></PLINTH>",
         true},
        {"nested with spaces", "<PLINTH >\n  <A b=\"&amp;&#34;\" />\n</PLINTH >", true},
        {"found by the fuzzer: loops the framework's reader",
         "<OTHE><PARAM id=#dep1<?xml version=\"th\" "
         "vT@E1.0\"NS?>t\n",
         false},
        {"unclosed", "<PLINTH><PARAM id=\"x\"/>", false},
        {"mismatched close", "<PLINTH></PLINTHX>", false},
        {"text content", "<PLINTH>hello</PLINTH>", false},
        {"comment", "<PLINTH><!-- x --></PLINTH>", false},
        {"CDATA", "<PLINTH><![CDATA[x]]></PLINTH>", false},
        {"unquoted attribute", "<PLINTH a=1/>", false},
        {"attribute without space", "<PLINTH a=\"1\"b=\"2\"/>", false},
        {"two roots", "<A/><B/>", false},
        {"truncated UTF-8", std::string("<PLINTH a=\"") + "\xe2\x82" + "\"/>", false},
        {"overlong NUL in three bytes", std::string("<PLINTH a=\"") + "\xe0\x80\x80" + "\"/>", false},
        {"a surrogate", std::string("<PLINTH a=\"") + "\xed\xa0\x80" + "\"/>", false},
        {"a typographic minus", std::string("<PLINTH a=\"") + "\xe2\x88\x92" + "3\"/>", true},
        {"too deep", std::string(40, '<') + "A", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quill::isReadableStateText(c.text.data(), c.text.size()), c.readable) << c.what;

    // Forty nested elements, correctly closed, so the depth is the one thing that can cause the
    // refusal.
    std::string deep;
    for (int i = 0; i < 40; ++i)
        deep += "<A>";
    for (int i = 0; i < 40; ++i)
        deep += "</A>";
    EXPECT_FALSE(quill::isReadableStateText(deep.data(), deep.size()));
}

// What comes from outside becomes a juce::String only when the framework's string code can hold it.
TEST(TextFromOutside, OnlyWellFormedUtf8IsTaken)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool taken;
    };
    // The limits are tried from both sides: f4 8f bf bf is U+10FFFF and passes, f4 90 80 80 is
    // U+110000 and does not. The text with a NUL is built with its length, since a plain literal
    // would end at the NUL. The last case is split into two literals because "a" is a hexadecimal
    // digit and would otherwise become part of the escape before it.
    const Case cases[]{
        {"empty", "", true},
        {"ASCII", "depth=12", true},
        {"two, three and four bytes", "\xc3\xa9 \xe2\x88\x92 \xf0\x9f\x8e\xb5", true},
        {"the last code point", "\xf4\x8f\xbf\xbf", true},
        {"a NUL", std::string("a\0b", 3), false},
        {"a lone continuation byte", "\x80", false},
        {"a broken lead byte", "\xf9", false},
        {"overlong NUL in two bytes", "\xc0\x80", false},
        {"overlong NUL in three bytes", "\xe0\x80\x80", false},
        {"overlong in four bytes", "\xf0\x80\x80\xaf", false},
        {"a surrogate", "\xed\xa0\x80", false},
        {"above U+10FFFF", "\xf4\x90\x80\x80", false},
        {"a sequence cut short at the end", "ab\xe2\x88", false},
        {"a sequence cut short by ASCII",
         "\xe2\x88"
         "a",
         false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quill::isWellFormedUtf8(c.bytes.data(), c.bytes.size()), c.taken) << c.what;
}

// A host writes a switch, a choice and the count between two of their steps: the sound takes the nearest
// step, the state keeps the step (what older versions read) and the host's value beside it, and a restore
// gives the host back exactly what it wrote, even when the instance holds the same step by then.
TEST(SessionState, SwitchesAndChoicesGiveBackTheHostsValueBetweenSteps)
{
    const std::pair<const char*, float> written[]{
        {"mode", 0.372045f}, {"syncInvert", 0.61f}, {"patternCount", 0.437f}, {"patternP3Curve", 0.9f}};
    PlinthProcessor source;
    for (const auto& [id, value] : written)
        source.parameters.getParameter(id)->setValueNotifyingHost(value);
    // The sound gets the step: 0.372045 lies nearer to 0 and 0.61 nearer to 1. For the three-way
    // curve, 0.9 times 2 is 1.8, which rounds to 2.
    EXPECT_EQ(source.parameters.getRawParameterValue("mode")->load(), 0.0f);
    EXPECT_EQ(source.parameters.getRawParameterValue("syncInvert")->load(), 1.0f);
    EXPECT_EQ(source.parameters.getRawParameterValue("patternCount")->load(), 6.0f);
    EXPECT_EQ(source.parameters.getRawParameterValue("patternP3Curve")->load(), 2.0f);
    auto xml = savedXml(source);
    for (auto* child : xml->getChildWithTagNameIterator("PARAM"))
        if (child->getStringAttribute("id") == "mode")
        {
            EXPECT_EQ(child->getDoubleAttribute("value"), 0.0);
            EXPECT_FLOAT_EQ((float)child->getDoubleAttribute("hostValue"), 0.372045f);
        }

    PlinthProcessor p;
    // The switch, for example, goes to 1.0 here, the same step as 0.61. A restore that compared
    // steps alone would see no change and leave 1.0 in place.
    for (const auto& [id, value] : written) // the same steps, other values between them
        p.parameters.getParameter(id)->setValueNotifyingHost(value < 0.5f ? value * 0.5f : 1.0f);
    // Halving 0.437 gives 0.2185, too far away to share its step, so the count gets its own value.
    // On a range of 2 to 12, 0.41 is 6.1 and rounds to 6 just as 0.437 does.
    p.parameters.getParameter("patternCount")->setValueNotifyingHost(0.41f);
    restore(p, *xml);
    for (const auto& [id, value] : written)
        EXPECT_EQ(p.parameters.getParameter(id)->getValue(), value) << id;
}

// The host's value is taken only where it agrees with the stored step; anything else gives the step.
TEST(SessionState, AHostValueThatDisagreesWithItsStepIsNotTaken)
{
    // "0.9" is a proper number in range, but it rounds to step 1 while the stored step is 0. The
    // others are out of range, not finite, too long in the exponent or no number.
    for (const char* text : {"0.9", "-0.1", "1.5", "nan", "inf", "1E+0000012345678901", "x"})
    {
        SCOPED_TRACE(text);
        PlinthProcessor source;
        auto xml = savedXml(source);
        for (auto* child : xml->getChildWithTagNameIterator("PARAM"))
            if (child->getStringAttribute("id") == "mode") // stored as Sync: 0..0.5 only
                child->setAttribute("hostValue", text);
        PlinthProcessor p;
        // 0.3 belongs to the stored step as well, so the final 0 shows that the step itself was
        // set, not that the old host value happened to stay.
        p.parameters.getParameter("mode")->setValueNotifyingHost(0.3f);
        restore(p, *xml);
        EXPECT_EQ(p.parameters.getParameter("mode")->getValue(), 0.0f);
    }
}
