#include "editor/sync/CycleRuler.h"

#include <numeric>

namespace quill::sync
{

std::vector<RulerTick> cycleRulerTicks(int divisionIndex, int numerator, int denominator)
{
    std::vector<RulerTick> ticks;
    if (divisionIndex == 3)
    {
        const int num = juce::jlimit(1, 64, numerator);
        const int den = juce::jlimit(1, 64, denominator);
        const int h = (num - 1) / 24 + 1;          // long bars: fewer ticks
        const int every = ((num - 1) / 8 + h) / h; // and fewer labels
        const bool compound = den >= 8 && num >= 4 && num % 3 == 0;
        int index = 0;
        for (int l = h; l < num; l += h, ++index)
        {
            RulerTick t;
            t.phase = (double)l / num;
            t.emphasised = compound && l % 3 == 0;
            if (index % every == every - 1 || every == 1)
                t.label = "+" + juce::String(l) + "/" + juce::String(den);
            ticks.push_back(t);
        }
        return ticks;
    }

    // Quarters of the cycle, named as note values from the cycle start: 1/8 -> 32nds, 1/4 -> 16ths, 1/2 ->
    // 8ths.
    const int over = divisionIndex == 0 ? 32 : divisionIndex == 2 ? 8 : 16;
    for (int i = 1; i <= 3; ++i)
    {
        const int g = std::gcd(i, over);
        ticks.push_back({i / 4.0, false, "+" + juce::String(i / g) + "/" + juce::String(over / g)});
    }
    return ticks;
}

} // namespace quill::sync
