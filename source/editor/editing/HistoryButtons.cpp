/*
 * Derives the state of both buttons from the history queues and the present parameter values. Each
 * update looks for the newest step that still applies, enables the button by the result, and
 * changes title, tooltip and description only when the title differs.
 */
#include "editor/editing/HistoryButtons.h"

#include "editor/editing/StepLabel.h"

namespace quill
{

HistoryButtons::HistoryButtons(HistoryButton& undo, HistoryButton& redo, const EditHistory& h,
                               const HistoryParameters& p)
    : undoButton(undo), redoButton(redo), history(h), parameters(p)
{
}

void HistoryButtons::update()
{
    update(false);
    update(true);
}

void HistoryButtons::update(bool isRedo)
{
    auto& button = isRedo ? redoButton : undoButton;
    auto& cache = isRedo ? redoCache : undoCache;
    const auto& queue = isRedo ? history.redoSteps() : history.undoSteps();

    const EditStep* newest = nullptr;
    // Unlike undoOrRedo, this only skips stale steps and leaves them queued. If the newest of
    // three no longer applies, the button names the second.
    for (auto it = queue.rbegin(); it != queue.rend() && newest == nullptr; ++it)
        if (parameters.isApplicable(*it, !isRedo))
            newest = &*it;
    button.setEnabled(newest != nullptr);

    const juce::String verb = isRedo ? "Redo" : "Undo";
    juce::String title = verb;
    if (newest != nullptr)
    {
        // Compared by content, since a pointer into the queue would not survive changes to it.
        if (!cache.step || *cache.step != *newest)
        {
            cache.step = *newest;
            cache.title = verb + " " + describeEditStep(*newest, !isRedo, parameters);
        }
        title = cache.title;
    }
    // The help text follows from the title, so an equal title means it is current too; the enabled
    // state is already set above.
    if (title == button.getTitle())
        return;
    button.setTitle(title);
    const juce::String help =
        newest == nullptr ? "No edit to " + verb.toLowerCase() + " in the active A/B slot."
                          : title + (isRedo ? ". Shortcut: Ctrl+Y or Ctrl+Shift+Z." : ". Shortcut: Ctrl+Z.");
    button.setTooltip(help);
    button.setDescription(help);
    if (button.hasKeyboardFocus(false))
        if (auto* handler = button.getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
}

} // namespace quill
