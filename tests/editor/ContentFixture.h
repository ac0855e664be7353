#pragma once

#include "EditorTestSupport.h"
#include "editor/Content.h"
#include "processor/PlinthProcessor.h"

#include <gtest/gtest.h>

namespace quill::testsupport
{

// A processor with its editor open, driven the way a producer drives it: clicks (JUCE delivers them as
// messages), keys and menu selections on the real controls, with the host's automation in between.
struct ContentFixture : testing::Test
{
    void SetUp() override
    {
        editor = std::make_unique<PlinthEditor>(processor);
        content = &editor->getContent();
    }
    void TearDown() override { editor.reset(); }

    PlinthEditor::Content& c() { return *content; }

    static void pump(int ms = 5) { juce::MessageManager::getInstance()->runDispatchLoopUntil(ms); }

    static void click(juce::Button& b)
    {
        b.triggerClick();
        pump();
    }

    static void select(juce::ComboBox& box, int id) { box.setSelectedId(id, juce::sendNotificationSync); }

    static bool press(juce::Component& target, int keyCode, juce::ModifierKeys mods = {},
                      juce::juce_wchar text = 0)
    {
        return target.keyPressed(juce::KeyPress(keyCode, mods, text));
    }

    bool ctrlKey(char letter, bool shift = false)
    {
        auto mods = juce::ModifierKeys::commandModifier | (shift ? juce::ModifierKeys::shiftModifier : 0);
        return c().keyPressed(juce::KeyPress(letter, juce::ModifierKeys(mods), 0));
    }

    juce::RangedAudioParameter& param(const char* id) { return *processor.parameters.getParameter(id); }
    float real(const char* id) { return param(id).convertFrom0to1(param(id).getValue()); }
    // Host automation: a complete gesture from outside the editor.
    void automate(const char* id, float realValue)
    {
        auto& p = param(id);
        p.beginChangeGesture();
        p.setValueNotifyingHost(p.convertTo0to1(realValue));
        p.endChangeGesture();
    }
    void tick() { c().tick(juce::Time::getMillisecondCounterHiRes()); }
    // The host restores the state of a fresh instance whose editor settings were changed (the editor
    // handles it at its next tick).
    void restoreFreshStateWith(const std::function<void(EditorSettings&)>& change)
    {
        juce::MemoryBlock saved;
        {
            PlinthProcessor other;
            auto s = other.getEditorSettings();
            change(s);
            other.setEditorSettings(s);
            other.getStateInformation(saved);
        }
        processor.setStateInformation(saved.getData(), (int)saved.getSize());
    }

    PlinthProcessor processor;
    std::unique_ptr<PlinthEditor> editor;
    PlinthEditor::Content* content = nullptr;
};

} // namespace quill::testsupport
