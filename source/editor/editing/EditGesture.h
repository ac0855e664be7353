#pragma once

#include "editor/editing/EditRecorder.h"
#include "editor/editing/HistoryParameters.h"

#include <array>
#include <initializer_list>

namespace quill
{

// The host's change gestures a drag holds open, closed in the order they were opened. The one place the
// editor opens and closes host gestures: an EditGesture holds one for its drags, and writeAsOneGesture
// wraps a single write that is a complete host gesture of its own.
class HostGestures
{
public:
    HostGestures() = default;
    HostGestures(const HostGestures&) = delete;
    HostGestures& operator=(const HostGestures&) = delete;
    // A drag whose owner goes away still closes what it opened.
    ~HostGestures() { close(); }

    // Opens the host gesture of a parameter (once; a parameter already held stays as it is).
    void open(juce::RangedAudioParameter& parameter);
    // Closes every held gesture.
    void close() noexcept;
    bool isOpen() const noexcept { return count > 0; }

    // Sets a normalised value as a complete host gesture of its own.
    static void writeAsOneGesture(juce::RangedAudioParameter& parameter, float normalised);

private:
    static constexpr int capacity = 4;
    std::array<juce::RangedAudioParameter*, capacity> held{};
    int count = 0;
};

// One undo step in the making, the one way every control turns what the user does into history: begin,
// set or write the parameters, then commit or cancel. A control keeps one for its drags and uses it for
// its one-off edits too; a gesture that finds a restored state under it asks restoredSince().
class EditGesture
{
public:
    explicit EditGesture(EditRecorder& owner) noexcept : recorder(owner) {}

    // Starts a fresh step (forgetting anything not committed) and remembers the restore generation.
    void begin();
    // Starts a fresh step as begin() does and opens the host gestures of a drag over these parameters.
    void begin(std::initializer_list<juce::RangedAudioParameter*> dragged);
    // Opens one more host gesture for the open drag (a drag that engages a parameter on the way).
    void hold(juce::RangedAudioParameter& parameter) { host.open(parameter); }
    bool holdsHostGesture() const noexcept { return host.isOpen(); }

    // Sets the parameter at a history position to a value in its own units, as part of an open host gesture
    // (the caller began it) or as a complete host gesture of its own. Returns whether the parameter moved.
    bool set(int position, float realValue, bool partOfHostGesture)
    {
        return recorder.recordEdit(step, position, realValue, partOfHostGesture);
    }

    // Writes a value clamped to the parameter's range and step, refusing non-finite values, and notes the
    // change. Without an open host gesture the write is a complete host gesture of its own. Returns whether
    // the parameter moved.
    bool write(const HistoryParameter& parameter, float realValue, bool partOfHostGesture);

    // Notes a change the caller already made (normalised values).
    void note(int position, float before, float after) noexcept
    {
        if (position >= 0 && position < numParameters)
            step.note(position, before, after);
    }

    // Closes the drag's host gestures, hands the step to the history (nothing for a step without changes)
    // and starts over.
    void commit();
    // Closes the drag's host gestures and forgets the step.
    void cancel() noexcept
    {
        host.close();
        step = {};
    }

    // Runs one action as one step: begin, the action's writes (each a host gesture of its own), then the
    // step goes to the history. A drag's host gestures held here stay open; the drag closes them.
    template <typename Action> void asOneStep(Action&& action)
    {
        begin();
        action();
        pushStep();
    }

    // A host restored a state since begin().
    bool restoredSince() const { return recorder.restoreGeneration() != generation; }
    bool isRestorePending() const { return recorder.isRestorePending(); }

private:
    void pushStep();

    EditRecorder& recorder;
    HostGestures host;
    EditStep step;
    int generation = 0;
};

} // namespace quill
