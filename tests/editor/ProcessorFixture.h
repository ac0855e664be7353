#pragma once

#include "EditorTestSupport.h"
#include "processor/PlinthProcessor.h"

#include <gtest/gtest.h>

namespace quill::testsupport
{

// A processor driven the way a producer and a host drive it: clicks (JUCE delivers them as messages), keys
// and menu selections on the real controls, with the host's automation in between.
struct ProcessorFixture : testing::Test
{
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

    PlinthProcessor processor;
};

} // namespace quill::testsupport
