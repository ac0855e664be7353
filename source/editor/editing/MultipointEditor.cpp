#include "editor/editing/MultipointEditor.h"

namespace quill
{

MultipointEditor::MultipointEditor(PlinthProcessor& p) : processor(p)
{
    setTitle("Multi-point envelope editor");
    setWantsKeyboardFocus(true);
}

} // namespace quill
