#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace quill::scope
{

// A line through points and the area between it and a baseline, in runs that end at gaps. Within one
// device pixel column only the points that show are kept: the first, the lowest and the highest (in their
// order) and the last. A 2 s view holds about four bin steps per pixel; drawn in full, each frame's stroke
// and fill cost edges that land on the same pixels.
struct TraceBuilder
{
    juce::Path& line;
    juce::Path& fill;
    float baseline;
    float columnWidth; // one device pixel, in canvas units
    bool open = false;
    float startX = 0.0f, lastX = 0.0f;

    struct Point
    {
        float x, y;
    };
    // The points of the current column after its first, which is already in the paths.
    bool pending = false;
    int column = 0;
    Point low{}, high{}, last{};

    void emit(Point p)
    {
        if (!open)
        {
            line.startNewSubPath(p.x, p.y);
            fill.startNewSubPath(p.x, baseline);
            startX = p.x;
            open = true;
        }
        else
            line.lineTo(p.x, p.y);
        fill.lineTo(p.x, p.y);
        lastX = p.x;
    }
    void flushColumn()
    {
        if (!pending)
            return;
        pending = false;
        const bool lowFirst = low.x <= high.x;
        for (const auto& p : {lowFirst ? low : high, lowFirst ? high : low})
            if (p.x != last.x || p.y != last.y)
                emit(p);
        emit(last);
    }
    void to(float x, float y)
    {
        const int c = (int)std::floor(x / columnWidth);
        if (open && c == column)
        {
            const Point p{x, y};
            if (!pending)
            {
                low = high = last = p;
                pending = true;
                return;
            }
            if (y < low.y)
                low = p;
            if (y > high.y)
                high = p;
            last = p;
            return;
        }
        flushColumn();
        column = c;
        emit({x, y});
    }
    void close()
    {
        if (!open)
            return;
        flushColumn();
        fill.lineTo(lastX, baseline);
        fill.lineTo(startX, baseline);
        fill.closeSubPath();
        open = false;
    }
};

} // namespace quill::scope
