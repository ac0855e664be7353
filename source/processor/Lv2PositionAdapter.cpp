#include "processor/Lv2PositionAdapter.h"

#include <cmath>

namespace quill
{
namespace
{

double quarterNotesPerBar(const HostPosition& p) noexcept
{
    if (p.hasTimeSignature && p.numerator > 0 && p.denominator > 0)
        return p.numerator * 4.0 / p.denominator;
    return 4.0;
}

bool usableRate(double sampleRate) noexcept
{
    return std::isfinite(sampleRate) && sampleRate > 0.0;
}

} // namespace

HostPosition Lv2PositionAdapter::adapt(const Lv2PositionReport& report, int numSamples, double sampleRate) noexcept
{
    HostPosition result;

    if (report.position.present)
    {
        result = report.position;
        if (!result.hasPpq && report.hasFrame && result.hasBpm && std::isfinite(result.bpm) && result.bpm > 0.0
            && usableRate(sampleRate))
        {
            // The host's timeline from frame 0 at the tempo it reports. Exact for a constant tempo map,
            // which is the only case a plug-in can reconstruct without time:beat.
            result.hasPpq = true;
            result.ppq = (double) report.frame * result.bpm / (60.0 * sampleRate);
        }
        if (result.hasPpq && !result.hasLastBarStart)
        {
            const double barLength = quarterNotesPerBar(result);
            result.hasLastBarStart = true;
            // The small bias keeps a position that lands on a bar line a hair early (rounding of the
            // frame-to-beat conversion) in the new bar.
            result.lastBarStart = std::floor(result.ppq / barLength + 1.0e-9) * barLength;
        }
        last = result;
        haveLast = true;
    }
    else if (haveLast)
    {
        // No event in this block: the transport kept doing what the host last said.
        result = last;
        if (result.playing)
        {
            if (result.hasPpq && result.hasBpm && usableRate(sampleRate))
            {
                result.ppq += lastBlockLength * result.bpm / (60.0 * sampleRate);
                const double barLength = quarterNotesPerBar(result);
                result.lastBarStart = std::floor(result.ppq / barLength + 1.0e-9) * barLength;
            }
        }
        result.offline = report.position.offline;
        last = result;
    }
    else
    {
        result = report.position; // nothing known yet
    }

    lastBlockLength = numSamples > 0 ? numSamples : 0;
    return result;
}

} // namespace quill
