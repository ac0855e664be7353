// plinth-snapshot: paints named editor states into PNG files, in-process and without a window, so that
// the look can be reviewed (and compared between builds) on machines without a display.
//
//   plinth-snapshot [--out <folder>] [--list] [state ...]
//   plinth-snapshot --compare <folder> <folder>
//
// With no state names every state is written; files are named after the states. --compare reads the PNGs
// of the same names in two folders (two builds' pictures) and prints, for each, how many pixels differ and
// by how much at most, so that a change can show that it left the face alone.

#include "editor/AboutPanel.h"
#include "editor/Content.h"
#include "editor/PlinthEditor.h"
#include "editor/Theme.h"
#include "editor/controls/AnimatedButton.h"
#include "editor/controls/ComparisonButtons.h"
#include "editor/controls/ModeButton.h"
#include "editor/controls/NumericSlider.h"
#include "editor/controls/ScopeCaptureButton.h"
#include "editor/controls/ShapeButton.h"
#include "editor/controls/TimingLabel.h"
#include "processor/ParameterLayout.h"
#include "processor/PlinthProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <vector>

namespace
{
using quill::PlinthEditor;
using quill::PlinthProcessor;

// One picture the tool can write. The name doubles as the file name and as the key --compare
// matches on, so renaming a state separates it from older pictures.
struct State
{
    const char* name;
    const char* about;
    std::function<juce::Image(PlinthProcessor&)> render;
};

// Paints the whole editor into an image at scale 1.0, so one logical pixel is one image pixel
// whatever the display's own scaling.
juce::Image paintEditor(PlinthEditor& editor)
{
    return editor.createComponentSnapshot(editor.getLocalBounds(), true, 1.0f);
}

// Stores the width in the processor before the editor is constructed, so the editor opens at that
// size and need not be resized. A width of 0 gives the default size. The editor lives only for
// this call; the returned image does not depend on it.
juce::Image editorAtWidth(PlinthProcessor& processor, int width, bool withAbout = false)
{
    auto settings = processor.getEditorSettings();
    settings.width = width;
    processor.setEditorSettings(settings);
    PlinthEditor editor(processor);
    if (withAbout)
        editor.showBuildInformation();
    return paintEditor(editor);
}

// The editor over a sound: parameters set in their own units before the editor opens.
juce::Image editorWithSound(PlinthProcessor& processor, int width,
                            std::initializer_list<std::pair<const char*, float>> sound)
{
    // setValueNotifyingHost wants 0 to 1, so the real value is converted first; an ID the
    // processor does not know is skipped.
    for (const auto& [id, value] : sound)
        if (auto* p = processor.parameters.getParameter(id))
            p->setValueNotifyingHost(p->convertTo0to1(value));
    return editorAtWidth(processor, width);
}

// The sounds a reviewer checks the editor's modes with.
const std::initializer_list<std::pair<const char*, float>> syncCustomSound{{"customShape", 1.0f},
                                                                           {"syncNodeEnabled", 1.0f},
                                                                           {"syncInvert", 1.0f},
                                                                           {"syncHold", 12.0f},
                                                                           {"syncReturn", 64.0f}};
// This list and those beside it keep their arrays for the whole run because they are
// namespace-scope objects, so passing them by value stays valid.
const std::initializer_list<std::pair<const char*, float>> syncPatternSound{{"patternEnabled", 1.0f}};
const std::initializer_list<std::pair<const char*, float>> kickFollowSound{{"mode", 1.0f}};
const std::initializer_list<std::pair<const char*, float>> kickCurveSound{{"mode", 1.0f},
                                                                          {"kickBehavior", 1.0f}};

// A host transport at 120 BPM in 4/4 that moves on with every block.
struct SnapshotTransport : juce::AudioPlayHead
{
    // Position in quarter notes, moved on by playBlock after each block rather than by the
    // transport itself.
    double ppq = 0.0;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm(120.0);
        info.setTimeSignature(TimeSignature{4, 4});
        info.setPpqPosition(ppq);
        // The last multiple of four quarter notes: at 5.3 the bar began at 4.0.
        info.setPpqPositionOfLastBarStart(std::floor(ppq / 4.0) * 4.0);
        info.setIsPlaying(true);
        return info;
    }
};

// The clock of a live scene: the audio's time, not the machine's, so that every run paints the same face.
constexpr double sceneStartMs = 1.0e6;
// Global because sceneClock is a plain function with nothing else to read from. liveEditor sets it
// back to sceneStartMs for each scene.
double sceneMs = sceneStartMs;
double sceneClock()
{
    return sceneMs;
}

// What a live scene varies. The table in states() fills it by position, so the order of the fields
// is part of its meaning and a new field belongs at the end. sound refers to an array that lives
// as long as the call it is written in, so a setup should be used there and not kept.
struct LiveSetup
{
    std::initializer_list<std::pair<const char*, float>> sound;
    int syncWaveform = 0;
    int kickWaveform = 0;
    bool reference = false; // slot B holds a 1/8 Tight sound shown as the reference
    bool bypassed = false;  // the host bypasses the effect
    bool keyConnected = true;
    // Kicks fall every 0.5 s, so this picks the moment after a hit: 1.02 shows the kick at 1.0
    // just after it starts.
    double seconds = 1.3;                             // how long the audio plays before the picture
    std::function<void(PlinthEditor::Content&)> then; // what the producer does before the picture
};

// Builds an event as if the real mouse were at x, y in c's own coordinates. It is handed straight
// to a component's handler, which needs no window or moving pointer.
juce::MouseEvent pointerAt(juce::Component& c, float x, float y)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, {},
                            juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &c, &c, now, {x, y}, now, 1, false);
}

// Frozen scope scenes: the newest hit inspected, or a ruler over half a second at the 1 s span.
void inspectNewestHit(PlinthEditor::Content& content)
{
    content.getScopePanel().getView().setFrozen(true);
    content.getScopePanel().getView().stepHit(false);
    content.mouseMove(pointerAt(content, 700.0f, 230.0f));
}

// A ruler laid from one hit to the next: pressed on the older hit's marker x, released on the newer's.
void measureWithRuler(PlinthEditor::Content& content)
{
    auto& view = content.getScopePanel().getView();
    // Freeze, span and step come before any hit is read, because they settle which hits are in
    // view and where.
    view.setFrozen(true);
    view.setSpan(1);
    view.stepHit(false);
    const auto& navigation = view.getNavigation();
    const auto& shot = view.getModel().freezeSnapshot();
    const auto& window = view.getModel().window();
    std::vector<float> hits;
    for (int h = 0; h < shot.retainedHitCount(); ++h)
        if (const int frame = shot.retainedHit(h); navigation.isInView(frame))
            hits.push_back(navigation.hitX(frame, window[frame].hitPosition));
    // Sorted by x, the last two are the rightmost pair. Kicks come 0.5 s apart, so a 1 s span has
    // room for two.
    std::sort(hits.begin(), hits.end());
    // With fewer than two hits in view a fixed stretch is measured instead, so the scene still has
    // a ruler to lay.
    const float from = hits.size() >= 2 ? hits[hits.size() - 2] : 300.0f;
    const float to = hits.size() >= 2 ? hits.back() : 790.0f;
    // Press, drag and release in the order a real pointer would send them; the release is at the
    // point where the drag ended.
    content.mouseDown(pointerAt(content, from, 200.0f));
    content.mouseDrag(pointerAt(content, to, 200.0f));
    content.mouseUp(pointerAt(content, to, 200.0f));
}

// The editor while real audio plays through the processor: a bass-like program and a four-on-the-floor
// kick on the key, 48 kHz, blocks of 512, the refresh tick run as the audio advances.
juce::Image liveEditor(PlinthProcessor& processor, int width, const LiveSetup& setup)
{
    for (const auto& [id, value] : setup.sound)
        if (auto* p = processor.parameters.getParameter(id))
            p->setValueNotifyingHost(p->convertTo0to1(value));
    if (setup.reference)
    {
        quill::ComparisonState comparison;
        // A second processor takes the reference sound, so the converted values can be read back
        // without touching the sound that plays. It is needed only while the values are copied.
        PlinthProcessor other;
        for (const auto& [id, value] : std::initializer_list<std::pair<const char*, float>>{
                 {"division", 0.0f}, {"shape", 0.0f}, {"depth", 18.0f}})
            if (auto* p = other.parameters.getParameter(id))
                p->setValueNotifyingHost(p->convertTo0to1(value));
        // The values are normalised and must follow snapshotOrder, since index i of values belongs
        // to the parameter at index i there.
        for (size_t i = 0; i < comparison.values.size(); ++i)
            comparison.values[i] = other.parameters.getParameter(quill::snapshotOrder[i])->getValue();
        comparison.valid = true;
        processor.setComparisonState(comparison);
    }
    auto settings = processor.getEditorSettings();
    settings.width = width;
    settings.waveform = setup.syncWaveform;
    settings.kickWaveform = setup.kickWaveform;
    settings.showReference = setup.reference;
    processor.setEditorSettings(settings);
    // Bus 1 is the key input. It is switched off before prepareToPlay, because JUCE expects the
    // layout to be fixed while a processor is prepared.
    if (!setup.keyConnected)
    {
        auto layout = processor.getBusesLayout();
        layout.inputBuses.getReference(1) = juce::AudioChannelSet::disabled();
        processor.setBusesLayout(layout);
    }

    SnapshotTransport transport;
    processor.setPlayHead(&transport);
    processor.setMillisecondClock(&sceneClock);
    sceneMs = sceneStartMs;
    processor.prepareToPlay(48000.0, 512);
    PlinthEditor editor(processor);
    auto& content = editor.getContent();

    // Sized after the bus layout is final: without a key bus it holds only the program's channels.
    juce::AudioBuffer<float> buffer(processor.getTotalNumInputChannels(), 512);
    juce::MidiBuffer midi;
    // Plays block b. The buffer is filled anew each time because processing overwrites it in
    // place.
    auto playBlock = [&](int b)
    {
        for (int i = 0; i < 512; ++i)
        {
            // Time counts from the start of the scene, not of the block, so the sine runs on
            // without a jump at block edges.
            const double t = (b * 512 + i) / 48000.0;
            const float bass = 0.45f * (float)std::sin(2.0 * juce::MathConstants<double>::pi * 55.0 * t);
            // 0.5 s is one beat at 120 BPM, the transport's tempo, so the kicks sit on its beats.
            // Each is a 50 Hz sine whose envelope starts at 0.9 and decays fast: after 0.1 s it is
            // about 0.045.
            const double sinceBeat = std::fmod(t, 0.5);
            const float kick = (float)(0.9 * std::exp(-sinceBeat * 30.0) *
                                       std::sin(2.0 * juce::MathConstants<double>::pi * 50.0 * sinceBeat));
            // Channels 0 and 1 are the program; those after them belong to the key.
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                buffer.setSample(c, i, c < 2 ? bass : kick);
        }
        // A bypassing host still calls the processor for each block, through the other entry
        // point.
        if (setup.bypassed)
            processor.processBlockBypassed(buffer, midi);
        else
            processor.processBlock(buffer, midi);
        // One block is 512 * 120 / (60 * 48000), about 0.0213 quarter notes. It is added after
        // processing, so the block saw the position of its first sample.
        transport.ppq += 512.0 * 120.0 / (60.0 * 48000.0);
    };
    // Host and editor on the audio's own clock: a block is processed when its audio starts, the editor
    // ticks 60 times a second in between, and the picture is the face at the last tick.
    const double blockMs = 512.0 * 1000.0 / 48000.0, tickMs = 1000.0 / 60.0;
    // Rounded down, so the picture is never later than asked. 1.02 s gives 61.2, so 61 ticks with
    // the last at about 1016.7 ms.
    const int ticks = (int)std::floor(setup.seconds * 1000.0 / tickMs);
    int nextBlock = 0;
    for (int k = 1; k <= ticks; ++k)
    {
        const double now = sceneStartMs + k * tickMs;
        // Catches up on the blocks that start no later than this tick. The first tick at 16.7 ms
        // plays the blocks at 0 and 10.7 ms, the second at 33.3 those at 21.3 and 32, the third at
        // 50 only the one at 42.7.
        for (; sceneStartMs + nextBlock * blockMs <= now; ++nextBlock)
        {
            sceneMs = sceneStartMs + nextBlock * blockMs;
            playBlock(nextBlock);
        }
        // Set to the tick's time again before the editor reads it, since the blocks left it
        // slightly behind.
        sceneMs = now;
        content.tick(now);
    }
    processor.setMillisecondClock(nullptr);
    if (setup.then)
        setup.then(content);
    return paintEditor(editor);
}

// A gallery of the controls on the editor's Theme: knob, offset slider, timing labels, buttons (plain and
// self-painted, in their on, off and disabled states), menus, with one value box in its invalid-entry state.
juce::Image controlGallery(bool invalid)
{
    // Declared first so that it is destroyed last: the board and controls below refer to it.
    PlinthEditor::Theme theme;
    juce::Component board;
    board.setLookAndFeel(&theme);
    board.setSize(760, 420);
    board.setOpaque(true);

    quill::NumericSlider depth;
    depth.setRange(0.0, 36.0, 0.1);
    depth.configureAsKnob();
    depth.getProperties().set("showValueArc", true);
    depth.setEntryFormat(1, "dB", false);
    depth.setValue(12.0);
    board.addAndMakeVisible(depth);
    depth.setBounds(20, 20, 140, 170);

    quill::NumericSlider offset;
    offset.setRange(-50.0, 50.0, 0.1);
    offset.configureAsOffset();
    offset.setEntryFormat(1, "%", true);
    offset.setValue(12.5);
    board.addAndMakeVisible(offset);
    offset.setBounds(180, 30, 330, 30);

    quill::TimingLabel hold, full;
    hold.configure(false);
    full.configure(true);
    hold.setText(quill::timingDisplayText(0.25, 0.5), juce::dontSendNotification);
    full.setText(quill::timingDisplayText(0.6, 0.5), juce::dontSendNotification);
    board.addAndMakeVisible(hold);
    board.addAndMakeVisible(full);
    hold.setBounds(180, 80, 114, 24);
    full.setBounds(300, 80, 125, 24);

    quill::AnimatedButton freeze("Freeze");
    freeze.setClickingTogglesState(true);
    freeze.setToggleState(true, juce::dontSendNotification);
    quill::AnimatedButton copy("Copy report");
    quill::SyncInvertButton invert;
    quill::HistoryButton undo(quill::HistoryButton::Kind::undo);
    undo.setButtonText("Undo");
    undo.startPulse(0.0);
    // The four have different types, so they are cast to Component pointers to share one list.
    for (auto* b : {static_cast<juce::Component*>(&freeze), static_cast<juce::Component*>(&copy),
                    static_cast<juce::Component*>(&invert), static_cast<juce::Component*>(&undo)})
        board.addAndMakeVisible(b);
    freeze.setBounds(180, 120, 96, 25);
    copy.setBounds(286, 120, 124, 25);
    invert.setBounds(420, 120, 76, 25);
    undo.setBounds(180, 160, 101, 25);

    quill::ChoiceBox division;
    division.addItemList(quill::choiceTexts(quill::presetPlace::division), 1);
    division.setSelectedId(2);
    quill::WaveformSelector waveform;
    waveform.addItemList({"Waveform off", "Wave: Program In"}, 1);
    waveform.setSelectedId(2);
    board.addAndMakeVisible(division);
    board.addAndMakeVisible(waveform);
    division.setBounds(300, 160, 102, 34);
    waveform.setBounds(410, 160, 140, 24);

    // The self-painted buttons. The mode pair sits on a plain stand-in for the raised surface Content paints.
    quill::ModeButton syncMode(quill::ModeButton::Kind::sync), kickMode(quill::ModeButton::Kind::kick);
    syncMode.setToggleState(true, juce::dontSendNotification);
    // No pointer is over the board, so the hover look is set by hand.
    kickMode.hoverAmount = 1.0f;
    quill::ComparisonButton slotA("A"), slotB("B");
    slotA.setToggleState(true, juce::dontSendNotification);
    quill::ComparisonCopyButton copySlot, copied;
    copied.setButtonText("Copied");
    quill::ReferenceButton referenceOn, referenceOff, referenceNone, referenceOffScale;
    referenceOn.setToggleState(true, juce::dontSendNotification);
    referenceOn.setValueText("-4.2 dB");
    referenceOff.setValueText("-4.2 dB");
    referenceNone.setEnabled(false);
    referenceOffScale.setEnabled(false);
    referenceOffScale.setOffScale(true);
    quill::ScopeCaptureButton nextHit, cancel;
    nextHit.setButtonText("Next hit");
    cancel.setButtonText("Cancel");
    cancel.setToggleState(true, juce::dontSendNotification);
    quill::ShapeButton tight("Tight", quill::makePresetCurve(quill::shapeTight)),
        smooth("Smooth", quill::makePresetCurve(quill::shapeSmooth)),
        longShape("Long", quill::makePresetCurve(quill::shapeLong)),
        custom("Custom", quill::makeCustomCurve(18.0f, 64.0f, true, 40.0f, 65.0f, false));
    smooth.setToggleState(true, juce::dontSendNotification);
    longShape.hoverAmount = 1.0f;

    // Leaves 4 pixels around the mode pair: the buttons span x 24 to 248 and y 214 to 252, the
    // surface 20 to 252 and 210 to 256.
    const juce::Rectangle<float> modeSurface{20.0f, 210.0f, 232.0f, 46.0f};
    const std::pair<juce::Component*, juce::Rectangle<int>> painted[] = {
        {&syncMode, {24, 214, 110, 38}},       {&kickMode, {138, 214, 110, 38}},
        {&slotA, {270, 214, 43, 39}},          {&slotB, {316, 214, 43, 39}},
        {&copySlot, {367, 214, 40, 39}},       {&copied, {415, 214, 40, 39}},
        {&referenceOn, {490, 214, 126, 18}},   {&referenceOff, {490, 236, 126, 18}},
        {&referenceNone, {624, 214, 126, 18}}, {&referenceOffScale, {624, 236, 126, 18}},
        {&nextHit, {20, 270, 164, 25}},        {&cancel, {194, 270, 164, 25}},
        {&tight, {20, 310, 168, 62}},          {&smooth, {198, 310, 168, 62}},
        {&longShape, {376, 310, 168, 62}},     {&custom, {554, 310, 88, 62}},
    };
    for (const auto& [component, bounds] : painted)
    {
        board.addAndMakeVisible(component);
        component->setBounds(bounds);
    }

    // getValueFromText is called for the invalid state it leaves on the box, so its result is
    // dropped. Both calls come after the set-up above, which gives the controls valid values.
    if (invalid)
    {
        depth.getValueFromText("abc");
        hold.showInvalid("Enter %, ms, or s");
    }

    juce::Image image(juce::Image::ARGB, board.getWidth(), board.getHeight(), true);
    {
        juce::Graphics g(image);
        g.fillAll(quill::Palette::charcoal);
        g.setColour(quill::Palette::mossGrey);
        g.fillRoundedRectangle(modeSurface, 6.0f);
        // The board has no paint code of its own, so the background and the surface drawn first
        // show between the controls.
        board.paintEntireComponent(g, true);
    }
    // A LookAndFeel must not be destroyed while a component still uses it, so the board lets go of
    // the theme here.
    board.setLookAndFeel(nullptr);
    return image;
}

// The table is built anew on each call and keeps the order in which --list prints and run writes.
// Each entry's function does its work only when run calls it, so listing costs no painting.
std::vector<State> states()
{
    return {
        {"default-100", "editor at the default 1120 x 776",
         [](PlinthProcessor& p) { return editorAtWidth(p, 0); }},
        {"zoom-50", "editor at 50 % (560 x 388)", [](PlinthProcessor& p) { return editorAtWidth(p, 560); }},
        {"zoom-75", "editor at 75 % (840 wide)", [](PlinthProcessor& p) { return editorAtWidth(p, 840); }},
        {"zoom-85", "editor at 85 % (952 wide)", [](PlinthProcessor& p) { return editorAtWidth(p, 952); }},
        {"zoom-125", "editor at 125 % (1400 wide)",
         [](PlinthProcessor& p) { return editorAtWidth(p, 1400); }},
        {"zoom-150", "editor at 150 % (1680 x 1164)",
         [](PlinthProcessor& p) { return editorAtWidth(p, 1680); }},
        {"custom-89",
         "editor at a custom 1000 x 693 (\xe2\x89\x88"
         "89%)",
         [](PlinthProcessor& p) { return editorAtWidth(p, 1000); }},
        {"about-100", "About panel open at 100 %",
         [](PlinthProcessor& p) { return editorAtWidth(p, 0, true); }},
        {"about-50", "About panel open at 50 %",
         [](PlinthProcessor& p) { return editorAtWidth(p, 560, true); }},
        {"sync-default-100", "Sync mode, the default sound, 100 %",
         [](PlinthProcessor& p) { return editorWithSound(p, 0, {}); }},
        {"sync-default-50", "Sync mode, the default sound, 50 %",
         [](PlinthProcessor& p) { return editorWithSound(p, 560, {}); }},
        {"sync-custom-100", "Sync Custom curve with a node, inverted, 100 %",
         [](PlinthProcessor& p) { return editorWithSound(p, 0, syncCustomSound); }},
        {"sync-custom-50", "Sync Custom curve with a node, inverted, 50 %",
         [](PlinthProcessor& p) { return editorWithSound(p, 560, syncCustomSound); }},
        {"sync-pattern-100", "Sync with the multi-point pattern on, 100 %",
         [](PlinthProcessor& p) { return editorWithSound(p, 0, syncPatternSound); }},
        {"sync-pattern-50", "Sync with the multi-point pattern on, 50 %",
         [](PlinthProcessor& p) { return editorWithSound(p, 560, syncPatternSound); }},
        {"kick-follow-100", "Kick mode, Follow, 100 %",
         [](PlinthProcessor& p) { return editorWithSound(p, 0, kickFollowSound); }},
        {"kick-follow-50", "Kick mode, Follow, 50 %",
         [](PlinthProcessor& p) { return editorWithSound(p, 560, kickFollowSound); }},
        {"kick-curve-100", "Kick mode, Curve, 100 %",
         [](PlinthProcessor& p) { return editorWithSound(p, 0, kickCurveSound); }},
        {"kick-curve-50", "Kick mode, Curve, 50 %",
         [](PlinthProcessor& p) { return editorWithSound(p, 560, kickCurveSound); }},
        {"live-sync-100", "Sync playing with the waveform lane and the B reference, 100 %",
         [](PlinthProcessor& p) {
             return liveEditor(p, 0, {{{"customShape", 1.0f}, {"syncNodeEnabled", 1.0f}}, 3, 0, true});
         }},
        {"live-kick-follow-100", "Kick Follow holding the duck on a playing kick, 100 %",
         [](PlinthProcessor& p) {
             // By position: waveform choice 0 for both modes, no reference, not bypassed, key
             // connected, 1.02 s. That is shortly after the kick at 1.0 s, while the gain is held
             // down.
             return liveEditor(p, 0, {{{"mode", 1.0f}}, 0, 0, false, false, true, 1.02});
         }},
        {"live-kick-curve-100", "Kick Curve playing, 100 %",
         [](PlinthProcessor& p) {
             return liveEditor(p, 0,
                               {{{"mode", 1.0f}, {"kickBehavior", 1.0f}}, 0, 0, false, false, true, 1.05});
         }},
        {"scope-live-100", "Kick Follow scope live with the In+Out waveform lane, 100 %",
         [](PlinthProcessor& p) {
             // Kicks start at 0, 0.5, 1.0, 1.5 and 2.0 s, so 2.3 s of audio gives the scope five
             // kicks to show.
             return liveEditor(p, 0, {{{"mode", 1.0f}}, 0, 5, false, false, true, 2.3});
         }},
        {"scope-live-150", "the live scope scene at 150 %",
         [](PlinthProcessor& p) {
             return liveEditor(p, 1680, {{{"mode", 1.0f}}, 0, 5, false, false, true, 2.3});
         }},
        {"scope-live-50", "the live scope scene at 50 %",
         [](PlinthProcessor& p) {
             return liveEditor(p, 560, {{{"mode", 1.0f}}, 0, 5, false, false, true, 2.3});
         }},
        {"scope-frozen-100", "Kick Follow scope frozen, the newest hit inspected and hovered, 100 %",
         [](PlinthProcessor& p) {
             return liveEditor(p, 0, {{{"mode", 1.0f}}, 0, 0, false, false, true, 2.3, inspectNewestHit});
         }},
        {"scope-ruler-100", "Kick Curve scope frozen at 1 s with a ruler over two hits, 100 %",
         [](PlinthProcessor& p)
         {
             return liveEditor(
                 p, 0,
                 {{{"mode", 1.0f}, {"kickBehavior", 1.0f}}, 0, 5, false, false, true, 2.3, measureWithRuler});
         }},
        {"scope-ruler-150", "the ruler scene at 150 %",
         [](PlinthProcessor& p)
         {
             return liveEditor(
                 p, 1680,
                 {{{"mode", 1.0f}, {"kickBehavior", 1.0f}}, 0, 5, false, false, true, 2.3, measureWithRuler});
         }},
        {"scope-ruler-50", "the ruler scene at 50 %",
         [](PlinthProcessor& p)
         {
             return liveEditor(
                 p, 560,
                 {{{"mode", 1.0f}, {"kickBehavior", 1.0f}}, 0, 5, false, false, true, 2.3, measureWithRuler});
         }},
        {"live-bypassed-100", "Sync with the host bypassing the effect, 100 %",
         [](PlinthProcessor& p) {
             return liveEditor(p, 0, {{}, 0, 0, false, true});
         }},
        {"live-no-key-100", "Kick mode with no key connected, 100 %",
         [](PlinthProcessor& p) {
             return liveEditor(p, 0, {{{"mode", 1.0f}}, 0, 0, false, false, false});
         }},
        {"live-no-key-ardour-100", "Kick mode with no key connected, the routing steps for Ardour, 100 %",
         [](PlinthProcessor& p)
         {
             return liveEditor(
                 p, 0, {{{"mode", 1.0f}}, 0, 0, false, false, false, 1.3, [](PlinthEditor::Content& c) {
                            // Sets the host by hand after the audio has run, since this tool does
                            // not run inside that host.
                            c.getMeterView().setRoutingHost(quill::display::RoutingHost::ardour);
                        }});
         }},
        {"controls", "control gallery on the editor Theme",
         [](PlinthProcessor&) { return controlGallery(false); }},
        {"controls-invalid", "control gallery with an invalid Depth entry and timing entry",
         [](PlinthProcessor&) { return controlGallery(true); }},
    };
}

// A file that cannot be opened gives an invalid image, not an error; compareFolders tests for
// that.
juce::Image readPicture(const juce::File& file)
{
    juce::FileInputStream in(file);
    return in.openedOk() ? juce::PNGImageFormat().decodeImage(in) : juce::Image();
}

// Pixels that differ between two folders' pictures of the same name, and the largest channel difference.
int compareFolders(const juce::File& before, const juce::File& after)
{
    int differing = 0;
    // The first folder decides what is compared: a picture found only in the second is not listed,
    // and subfolders are not searched.
    for (const auto& file : before.findChildFiles(juce::File::findFiles, false, "*.png"))
    {
        const auto a = readPicture(file), b = readPicture(after.getChildFile(file.getFileName()));
        std::cout << file.getFileNameWithoutExtension() << "\t";
        if (!a.isValid() || !b.isValid() || a.getBounds() != b.getBounds())
        {
            std::cout << (b.isValid() ? "sizes differ" : "missing") << "\n";
            ++differing;
            // Pixels can be compared one by one only when both pictures have the same size, so
            // this one counts as different and is left.
            continue;
        }
        int pixels = 0, largest = 0;
        juce::Rectangle<int> where;
        const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly),
            db(b, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto ca = da.getPixelColour(x, y).getARGB(), cb = db.getPixelColour(x, y).getARGB();
                if (ca == cb)
                    continue;
                int d = 0;
                // Takes the four 8-bit channels in turn and keeps the largest gap. For ff102030
                // and ff102433 the gaps are 3, 4, 0 and 0, so d is 4. The casts to int keep a
                // negative difference from wrapping round.
                for (int shift = 0; shift < 32; shift += 8)
                    d = std::max(d, std::abs((int)((ca >> shift) & 0xff) - (int)((cb >> shift) & 0xff)));
                ++pixels;
                largest = std::max(largest, d);
                where = where.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1)
                                        : where.getUnion(juce::Rectangle<int>(x, y, 1, 1));
            }
        if (pixels == 0)
            std::cout << "identical\n";
        else
        {
            std::cout << pixels << " pixels differ, by up to " << largest << ", within " << where.toString()
                      << "\n";
            ++differing;
        }
    }
    // 2 means that the pictures differ, apart from the 1 that run returns when something fails.
    return differing == 0 ? 0 : 2;
}

int run(const juce::StringArray& args)
{
    // Counts as a comparison only with exactly two folders; otherwise the words fall through to
    // the loop below and are taken as state names.
    if (args.size() == 3 && args[0] == "--compare")
        return compareFolders(juce::File::getCurrentWorkingDirectory().getChildFile(args[1]),
                              juce::File::getCurrentWorkingDirectory().getChildFile(args[2]));
    juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile("snapshots");
    juce::StringArray wanted;
    for (int i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--out" && i + 1 < args.size())
            out = juce::File::getCurrentWorkingDirectory().getChildFile(args[++i]);
        else if (args[i] == "--list")
        {
            // Answers at once, before a folder is created or a later argument is read.
            for (const auto& s : states())
                std::cout << s.name << "\t" << s.about << "\n";
            return 0;
        }
        else
            wanted.add(args[i]);
    }
    if (!out.createDirectory())
    {
        std::cerr << "cannot create " << out.getFullPathName() << "\n";
        return 1;
    }

    int written = 0;
    for (const auto& s : states())
    {
        // No names means all states. A name that matches nothing is passed over while others are
        // written.
        if (!wanted.isEmpty() && !wanted.contains(s.name))
            continue;
        // A new processor for each state keeps the sound and settings of one picture out of the
        // next.
        PlinthProcessor processor;
        const auto image = s.render(processor);
        const auto file = out.getChildFile(juce::String(s.name) + ".png");
        // FileOutputStream writes at the end of an existing file, so the old picture has to go
        // first.
        file.deleteFile();
        juce::FileOutputStream stream(file);
        juce::PNGImageFormat png;
        if (!stream.openedOk() || !png.writeImageToStream(image, stream))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        std::cout << file.getFullPathName() << "  " << image.getWidth() << " x " << image.getHeight() << "  "
                  << s.about << "\n";
        ++written;
    }
    if (written == 0)
    {
        std::cerr << "no such state; --list shows them\n";
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(argv[i]);
    return run(args);
}
