#pragma once

#include "editor/controls/AnimatedButton.h"

namespace quill
{

// "Sync" / "Kick". Content paints the raised surface behind the pair; the button paints its own face over
// it: a hover/press wash, the mode's icon, its name and, when chosen, a check mark.
class ModeButton : public AnimatedButton
{
public:
    enum class Kind
    {
        sync,
        kick
    };

    explicit ModeButton(Kind k);

    Kind getKind() const noexcept { return kind; }

protected:
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    Kind kind;
};

} // namespace quill
