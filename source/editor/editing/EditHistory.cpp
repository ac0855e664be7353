#include "editor/editing/EditHistory.h"

namespace quill
{

bool EditHistory::push(EditStep step)
{
    step.dropUnchangedEntries();
    if (!step.hasChanges())
        return false;
    while (activeUndo.size() >= maxUndoSteps)
        activeUndo.pop_front();
    activeUndo.push_back(step);
    activeRedo.clear();
    return true;
}

void EditHistory::exchangeSlots() noexcept
{
    std::swap(activeUndo, inactiveUndo);
    std::swap(activeRedo, inactiveRedo);
}

void EditHistory::clearInactive() noexcept
{
    inactiveUndo.clear();
    inactiveRedo.clear();
}

void EditHistory::clearAll() noexcept
{
    activeUndo.clear();
    activeRedo.clear();
    clearInactive();
}

} // namespace quill
