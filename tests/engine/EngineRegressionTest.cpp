// Regression against the engine as it was recorded: for every scenario, the event stream (hits, gate
// openings and closings, Curve starts, cycle wraps) must fall on the same samples, and the applied gain must
// stay within 1e-5 relative (about 0.0001 dB) of the recording, sample by sample. The gain is kept as
// statistics of each run of 64 samples (smallest, largest, sum and first moment), which a gain moved by a
// single sample anywhere on a slope or an edge changes by far more than the tolerance; the results every
// block publishes are kept too (flags and hit counts exactly, gains and peaks within the tolerance).
//
// To record the fixtures again, run with PLINTH_RECORD_ENGINE_FIXTURES=1: the tests then write
// tests/engine/fixtures/<scenario>.bin instead of comparing, and say so.

#include "EngineScenarios.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace quill::test
{
namespace
{

constexpr double relativeTolerance = 1e-5;
constexpr int statsLength = 64;

struct GainStats
{
    float min = 0.0f;
    float max = 0.0f;
    float sum = 0.0f;
    float moment = 0.0f; // sum of (index in the run + 1) x gain
    bool operator==(const GainStats& o) const noexcept
    {
        return min == o.min && max == o.max && sum == o.sum && moment == o.moment;
    }
};

struct BlockRecord
{
    std::uint8_t flags = 0;
    std::uint32_t hits = 0;
    float minGain = 1.0f;
    float lastGain = 1.0f;
    float outputPeak = 0.0f;
    float keyEnvelopeMax = 0.0f;
};

struct Fixture
{
    std::uint32_t samples = 0;
    std::vector<GainStats> stats;
    std::vector<Event> events;
    std::vector<BlockRecord> blocks;
};

Fixture summarise(const Trace& trace)
{
    Fixture f;
    f.samples = static_cast<std::uint32_t>(trace.gain.size());
    for (size_t start = 0; start < trace.gain.size(); start += statsLength)
    {
        const size_t end = std::min(trace.gain.size(), start + statsLength);
        GainStats s{trace.gain[start], trace.gain[start], 0.0f, 0.0f};
        double sum = 0.0;
        double moment = 0.0;
        for (size_t i = start; i < end; ++i)
        {
            s.min = std::min(s.min, trace.gain[i]);
            s.max = std::max(s.max, trace.gain[i]);
            sum += trace.gain[i];
            moment += static_cast<double>(i - start + 1) * trace.gain[i];
        }
        s.sum = static_cast<float>(sum);
        s.moment = static_cast<float>(moment);
        f.stats.push_back(s);
    }
    f.events = trace.events;
    for (const BlockResults& r : trace.blocks)
    {
        BlockRecord b;
        b.flags = static_cast<std::uint8_t>((r.kickMode ? 1 : 0) | (r.keyBusActive ? 2 : 0) |
                                            (r.followGateOpen ? 4 : 0) | (r.curvePlaying ? 8 : 0) |
                                            (r.duckingNow ? 16 : 0) | (r.hostBypassed ? 32 : 0));
        b.hits = static_cast<std::uint32_t>(r.hits);
        b.minGain = r.minGain;
        b.lastGain = r.lastGain;
        b.outputPeak = r.outputPeak;
        b.keyEnvelopeMax = r.keyEnvelopeMax;
        f.blocks.push_back(b);
    }
    return f;
}

// A little-endian byte stream; runs of equal gain statistics (unity, a held full cut) are stored once.
class Writer
{
public:
    void u32(std::uint32_t v)
    {
        for (int s = 0; s < 32; s += 8)
            bytes.push_back(static_cast<char>((v >> s) & 0xffu));
    }
    void u8(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    void f32(float v)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }
    std::string bytes;
};

class Reader
{
public:
    explicit Reader(const std::string& data) : bytes(data) {}
    std::uint32_t u32()
    {
        std::uint32_t v = 0;
        for (int s = 0; s < 32; s += 8)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(take())) << s;
        return v;
    }
    std::uint8_t u8() { return static_cast<std::uint8_t>(take()); }
    float f32()
    {
        const std::uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    bool failed = false;

private:
    char take()
    {
        if (position >= bytes.size())
        {
            failed = true;
            return 0;
        }
        return bytes[position++];
    }
    const std::string& bytes;
    size_t position = 0;
};

constexpr std::uint32_t magic = 0x58464c50; // "PLFX"

std::string encode(const Fixture& f)
{
    Writer w;
    w.u32(magic);
    w.u32(f.samples);
    std::vector<std::pair<std::uint32_t, GainStats>> runs;
    for (const GainStats& s : f.stats)
    {
        if (!runs.empty() && runs.back().second == s)
            ++runs.back().first;
        else
            runs.push_back({1, s});
    }
    w.u32(static_cast<std::uint32_t>(runs.size()));
    for (const auto& [count, s] : runs)
    {
        w.u32(count);
        w.f32(s.min);
        w.f32(s.max);
        w.f32(s.sum);
        w.f32(s.moment);
    }
    w.u32(static_cast<std::uint32_t>(f.events.size()));
    for (const Event& e : f.events)
    {
        w.u32(static_cast<std::uint32_t>(e.sample));
        w.u8(static_cast<std::uint8_t>(e.kind));
    }
    w.u32(static_cast<std::uint32_t>(f.blocks.size()));
    for (const BlockRecord& b : f.blocks)
    {
        w.u8(b.flags);
        w.u32(b.hits);
        w.f32(b.minGain);
        w.f32(b.lastGain);
        w.f32(b.outputPeak);
        w.f32(b.keyEnvelopeMax);
    }
    return w.bytes;
}

bool decode(const std::string& bytes, Fixture& f)
{
    Reader r(bytes);
    if (r.u32() != magic)
        return false;
    f.samples = r.u32();
    const std::uint32_t runCount = r.u32();
    for (std::uint32_t k = 0; k < runCount && !r.failed; ++k)
    {
        const std::uint32_t count = r.u32();
        GainStats s;
        s.min = r.f32();
        s.max = r.f32();
        s.sum = r.f32();
        s.moment = r.f32();
        f.stats.insert(f.stats.end(), count, s);
    }
    const std::uint32_t eventCount = r.u32();
    for (std::uint32_t k = 0; k < eventCount && !r.failed; ++k)
    {
        Event e;
        e.sample = static_cast<long>(r.u32());
        e.kind = static_cast<EventKind>(r.u8());
        f.events.push_back(e);
    }
    const std::uint32_t blockCount = r.u32();
    for (std::uint32_t k = 0; k < blockCount && !r.failed; ++k)
    {
        BlockRecord b;
        b.flags = r.u8();
        b.hits = r.u32();
        b.minGain = r.f32();
        b.lastGain = r.f32();
        b.outputPeak = r.f32();
        b.keyEnvelopeMax = r.f32();
        f.blocks.push_back(b);
    }
    return !r.failed;
}

std::string fixturePath(const std::string& name)
{
    return std::string(PLINTH_ENGINE_FIXTURES) + "/" + name + ".bin";
}

bool recording()
{
    const char* flag = std::getenv("PLINTH_RECORD_ENGINE_FIXTURES");
    return flag != nullptr && std::string(flag) == "1";
}

// Within the relative tolerance of the recorded value (values this small are gains near silence or sums
// of them; the absolute floor only keeps exact zeros comparable).
bool close(double actual, double recorded, double scale = 1.0)
{
    return std::abs(actual - recorded) <= relativeTolerance * scale * std::abs(recorded) + 1e-30;
}

std::string eventText(const Event& e)
{
    return std::string(1, static_cast<char>(e.kind)) + "@" + std::to_string(e.sample);
}

class EngineRegression : public ::testing::TestWithParam<int>
{
};

TEST_P(EngineRegression, MatchesTheRecording)
{
    const Script script = allScenarios()[static_cast<size_t>(GetParam())].make();
    int outputMismatches = 0;
    const Trace trace = runEngine(script, &outputMismatches);
    EXPECT_EQ(outputMismatches, 0) << "outputs that are not the input times the applied gain";
    const Fixture actual = summarise(trace);

    if (recording())
    {
        std::ofstream out(fixturePath(script.name), std::ios::binary);
        const std::string bytes = encode(actual);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << fixturePath(script.name);
        GTEST_SKIP() << "recorded " << fixturePath(script.name) << " (" << bytes.size() << " bytes)";
    }

    std::ifstream in(fixturePath(script.name), std::ios::binary);
    ASSERT_TRUE(in.good()) << "missing fixture " << fixturePath(script.name);
    Fixture recorded;
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    ASSERT_TRUE(decode(bytes, recorded)) << "corrupt fixture";

    ASSERT_EQ(actual.samples, recorded.samples);
    ASSERT_EQ(actual.stats.size(), recorded.stats.size());

    // Events: the same kinds on the same samples.
    size_t firstDifference = 0;
    while (firstDifference < std::min(actual.events.size(), recorded.events.size()) &&
           actual.events[firstDifference] == recorded.events[firstDifference])
        ++firstDifference;
    EXPECT_EQ(actual.events.size(), recorded.events.size());
    if (firstDifference < std::min(actual.events.size(), recorded.events.size()))
        ADD_FAILURE() << "event " << firstDifference << " is " << eventText(actual.events[firstDifference])
                      << ", recorded " << eventText(recorded.events[firstDifference]);

    // Gains: if every sample is within the tolerance, so is every statistic of its run.
    double worst = 0.0;
    int failures = 0;
    for (size_t k = 0; k < actual.stats.size(); ++k)
    {
        const GainStats& a = actual.stats[k];
        const GainStats& r = recorded.stats[k];
        const double statRounding = 1e-6; // the sums are stored in single precision
        const bool ok = close(a.min, r.min) && close(a.max, r.max) &&
                        close(a.sum, r.sum, 1.0 + statRounding / relativeTolerance) &&
                        close(a.moment, r.moment, 1.0 + statRounding / relativeTolerance);
        worst = std::max({worst, std::abs(a.min / r.min - 1.0), std::abs(a.max / r.max - 1.0)});
        if (!ok && failures++ < 5)
            ADD_FAILURE() << "gain of samples " << k * statsLength << ".." << (k + 1) * statsLength - 1
                          << ": min " << a.min << " max " << a.max << " sum " << a.sum << " moment "
                          << a.moment << ", recorded " << r.min << " " << r.max << " " << r.sum << " "
                          << r.moment;
    }

    ASSERT_EQ(actual.blocks.size(), recorded.blocks.size());
    for (size_t k = 0; k < actual.blocks.size(); ++k)
    {
        const BlockRecord& a = actual.blocks[k];
        const BlockRecord& r = recorded.blocks[k];
        const bool ok = a.flags == r.flags && a.hits == r.hits && close(a.minGain, r.minGain) &&
                        close(a.lastGain, r.lastGain) && close(a.outputPeak, r.outputPeak) &&
                        close(a.keyEnvelopeMax, r.keyEnvelopeMax);
        if (!ok && failures++ < 10)
            ADD_FAILURE() << "block " << k << ": flags " << int(a.flags) << " hits " << a.hits << " min gain "
                          << a.minGain << " last gain " << a.lastGain << " output peak " << a.outputPeak
                          << " key envelope " << a.keyEnvelopeMax << "; recorded " << int(r.flags) << " "
                          << r.hits << " " << r.minGain << " " << r.lastGain << " " << r.outputPeak << " "
                          << r.keyEnvelopeMax;
    }
    std::cout << "[ " << script.name << " ] " << recorded.events.size() << " events, worst gain deviation "
              << worst << " relative (" << 20.0 * std::log10(1.0 + worst) << " dB)\n";
    RecordProperty("worstRelativeGainDeviation", std::to_string(worst));
}

bool sameBits(const BlockResults& a, const BlockResults& b)
{
    const auto bits = [](float x)
    {
        std::uint32_t v;
        std::memcpy(&v, &x, sizeof v);
        return v;
    };
    return bits(a.keyEnvelopeMax) == bits(b.keyEnvelopeMax) && bits(a.inputPeak) == bits(b.inputPeak) &&
           bits(a.outputPeak) == bits(b.outputPeak) && bits(a.lastGain) == bits(b.lastGain) &&
           bits(a.minGain) == bits(b.minGain) && bits(a.bypassMix) == bits(b.bypassMix) && a.hits == b.hits &&
           a.kickMode == b.kickMode && a.keyBusActive == b.keyBusActive &&
           a.followGateOpen == b.followGateOpen && a.curvePlaying == b.curvePlaying &&
           a.duckingNow == b.duckingNow && a.hostBypassed == b.hostBypassed;
}

// The same input twice gives the same bits: gains, events and block results.
TEST_P(EngineRegression, IsDeterministic)
{
    const Script script = allScenarios()[static_cast<size_t>(GetParam())].make();
    const Trace first = runEngine(script);
    const Trace second = runEngine(script);
    ASSERT_EQ(first.gain.size(), second.gain.size());
    EXPECT_EQ(0, std::memcmp(first.gain.data(), second.gain.data(), first.gain.size() * sizeof(float)));
    EXPECT_TRUE(first.events == second.events);
    ASSERT_EQ(first.blocks.size(), second.blocks.size());
    for (size_t k = 0; k < first.blocks.size(); ++k)
        EXPECT_TRUE(sameBits(first.blocks[k], second.blocks[k])) << "block " << k;
}

std::string scenarioName(const ::testing::TestParamInfo<int>& info)
{
    return allScenarios()[static_cast<size_t>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(, EngineRegression, ::testing::Range(0, static_cast<int>(allScenarios().size())),
                         scenarioName);

} // namespace
} // namespace quill::test
