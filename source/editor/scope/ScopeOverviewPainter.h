#pragma once

#include "editor/scope/KickScopePainter.h"

#include <vector>

namespace quill::scope
{

// The overview strip under a frozen scope: a miniature of all 240 frames (gate runs, cut bars, hit ticks,
// built once per freeze), the window of the view, the selected hit and the ruler.
class ScopeOverviewPainter
{
public:
    // Forget the marks; the next paint builds them from the window.
    void invalidate() noexcept { built = false; }
    void paint(juce::Graphics& g, const ScopePaintState& s);

    struct Mark
    {
        juce::Rectangle<float> area;
        int kind = 0; // 0 gate run, 1 cut bar, 2 hit tick
    };
    void buildMarks(const ScopeWindow& window, const FreezeSnapshot& snapshot);

private:
    std::vector<Mark> marks;
    bool built = false;
    juce::Image texture;
};

// The captured inspection panel in the lower panel while the scope is frozen: the ruler's range, the
// previewed or selected hit, or a hint.
void paintCapturedInspection(juce::Graphics& g, const ScopePaintState& s);

} // namespace quill::scope
