#pragma once

#include "ProcessorFixture.h"
#include "editor/Content.h"

namespace quill::testsupport
{

// A processor with its editor open: the whole face.
struct ContentFixture : ProcessorFixture
{
    void SetUp() override
    {
        editor = std::make_unique<PlinthEditor>(processor);
        content = &editor->getContent();
    }
    void TearDown() override { editor.reset(); }

    PlinthEditor::Content& c() { return *content; }

    bool ctrlKey(char letter, bool shift = false)
    {
        auto mods = juce::ModifierKeys::commandModifier | (shift ? juce::ModifierKeys::shiftModifier : 0);
        return c().keyPressed(juce::KeyPress(letter, juce::ModifierKeys(mods), 0));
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

    std::unique_ptr<PlinthEditor> editor;
    PlinthEditor::Content* content = nullptr;
};

} // namespace quill::testsupport
