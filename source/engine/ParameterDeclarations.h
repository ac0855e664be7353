#pragma once

#include <array>
#include <cstddef>

namespace quill
{

inline constexpr int numParameters = 53;
inline constexpr int numPatternPoints = 12;

// The sound parameters that are not points of the multi-point pattern, named by their place in the order the
// host lists them. Factory presets store their values in this order too ("preset order").
namespace presetPlace
{
enum : int
{
    mode,
    division,
    shape,
    depth,
    recovery,
    threshold,
    customShape,
    syncHold,
    syncReturn,
    syncOffset,
    syncNodeEnabled,
    syncNodePosition,
    syncNodeDepth,
    syncInvert,
    kickBehavior,
    patternEnabled,
    patternCount,
    // Phase, Cut and Curve of points 1 to 12 close every order, in that order.
    firstPatternPoint
};
} // namespace presetPlace

enum class ParameterKind
{
    decimal, // a number in a range, on a step
    choice,  // one of its choices, read as the index
    toggle,  // off or on, read as 0 or 1
    count    // a whole number in a range
};

inline constexpr int maxChoices = 4;

// Everything the host is told about one parameter. Values are in real units: a choice's default is its
// index, a switch's 0 or 1. Choices and switches run from 0 to their last step in steps of 1.
struct ParameterDeclaration
{
    const char* id;
    const char* name;
    ParameterKind kind;
    float minimum;
    float maximum;
    float step;
    float skew; // the range's skew factor: below 1 gives more of the travel to the low end
    float defaultValue;
    const char* unit;
    int versionHint;
    std::array<const char*, maxChoices> choices; // the choices' texts; the unused ones null

    constexpr int numChoices() const
    {
        int n = 0;
        while (n < maxChoices && choices[(std::size_t)n] != nullptr)
            ++n;
        return n;
    }
};

namespace declaration
{
constexpr ParameterDeclaration decimal(const char* id, const char* name, float minimum, float maximum,
                                       float step, float skew, float defaultValue, const char* unit,
                                       int versionHint)
{
    return {id,          name, ParameterKind::decimal, minimum, maximum, step, skew, defaultValue, unit,
            versionHint, {}};
}

constexpr ParameterDeclaration choice(const char* id, const char* name,
                                      std::array<const char*, maxChoices> choices, int defaultIndex,
                                      int versionHint)
{
    ParameterDeclaration row{id,     name, ParameterKind::choice, 0.0f, 0.0f,
                             1.0f,   1.0f, (float)defaultIndex,   "",   versionHint,
                             choices};
    row.maximum = (float)(row.numChoices() - 1);
    return row;
}

constexpr ParameterDeclaration toggle(const char* id, const char* name, int versionHint)
{
    return {id, name, ParameterKind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, "", versionHint, {}};
}

constexpr ParameterDeclaration count(const char* id, const char* name, int minimum, int maximum,
                                     int defaultCount, int versionHint)
{
    return {id,
            name,
            ParameterKind::count,
            (float)minimum,
            (float)maximum,
            1.0f,
            1.0f,
            (float)defaultCount,
            "",
            versionHint,
            {}};
}

// clang-format off
// The sound parameters before the pattern points, in preset order.
inline constexpr ParameterDeclaration soundParameters[presetPlace::firstPatternPoint]{
    choice("mode", "Trigger", {"Sync", "Kick"}, 0, 1),
    choice("division", "Division", {"1/8", "1/4", "1/2", "1 Bar"}, 1, 1),
    choice("shape", "Shape", {"Tight", "Smooth", "Long"}, 1, 1),
    decimal("depth", "Depth", 0.0f, 36.0f, 0.1f, 1.0f, 24.0f, "dB", 1),
    // Skew 0.5 gives more of the control's travel to short recoveries: half way is 140 ms, not 260 ms.
    decimal("recovery", "Recovery", 20.0f, 500.0f, 1.0f, 0.5f, 100.0f, "ms", 1),
    decimal("threshold", "Threshold", -60.0f, -6.0f, 0.1f, 1.0f, -30.0f, "dBFS", 1),
    toggle("customShape", "Custom Shape", 2),
    decimal("syncHold", "Sync Hold", 0.2f, 98.5f, 0.1f, 1.0f, 7.0f, "%", 2),
    decimal("syncReturn", "Sync Return", 1.2f, 99.5f, 0.1f, 1.0f, 72.0f, "%", 2),
    decimal("syncOffset", "Sync Offset", -50.0f, 50.0f, 0.1f, 1.0f, 0.0f, "%", 3),
    toggle("syncNodeEnabled", "Sync Recovery Node", 4),
    decimal("syncNodePosition", "Sync Node Position", 5.0f, 95.0f, 0.1f, 1.0f, 50.0f, "%", 4),
    decimal("syncNodeDepth", "Sync Node Depth", 0.0f, 100.0f, 0.1f, 1.0f, 50.0f, "%", 4),
    toggle("syncInvert", "Sync Invert", 5),
    choice("kickBehavior", "Kick Behavior", {"Follow", "Curve"}, 0, 6),
    toggle("patternEnabled", "Multi-point Enabled", 7),
    count("patternCount", "Multi-point Count", 2, 12, 10, 7),
};

// The three parameters of every pattern point, in the order they follow each other. "N" in the ID and the
// name stands for the point's number, 1 to 12, without leading zeros; the default comes from the table below.
inline constexpr ParameterDeclaration pointParameters[3]{
    decimal("patternPNPhase", "Point N Time", 0.0f, 100.0f, 0.01f, 1.0f, 0.0f, "%", 7),
    decimal("patternPNCut", "Point N Cut", 0.0f, 100.0f, 0.1f, 1.0f, 0.0f, "%", 7),
    choice("patternPNCurve", "Point N Segment", {"Step", "Linear", "Smooth"}, 0, 7),
};

// Phase, Cut and Segment (0 Step, 1 Linear, 2 Smooth) of each point: four equal dips per cycle with the
// default count of ten; points 11 and 12 wait at the end.
inline constexpr float pointDefaults[numPatternPoints][3]{
    {0.0f, 0.0f, 0.0f},    {2.0f, 100.0f, 2.0f},   {23.0f, 0.0f, 0.0f},  {27.0f, 100.0f, 2.0f},
    {48.0f, 0.0f, 0.0f},   {52.0f, 100.0f, 2.0f},  {73.0f, 0.0f, 0.0f},  {77.0f, 100.0f, 2.0f},
    {98.0f, 0.0f, 1.0f},   {100.0f, 0.0f, 1.0f},   {100.0f, 0.0f, 1.0f}, {100.0f, 0.0f, 1.0f},
};
// clang-format on

// A text of a point parameter with the point's number in place of "N".
struct PointText
{
    char text[24]{};
};

constexpr PointText withNumber(const char* pattern, int number)
{
    PointText out{};
    int n = 0;
    for (const char* c = pattern; *c != '\0'; ++c)
    {
        if (*c != 'N')
        {
            out.text[n++] = *c;
            continue;
        }
        if (number >= 10)
            out.text[n++] = (char)('0' + number / 10);
        out.text[n++] = (char)('0' + number % 10);
    }
    return out;
}

inline constexpr int numPointParameters = 3 * numPatternPoints;

template <bool ids> constexpr std::array<PointText, numPointParameters> makePointTexts()
{
    std::array<PointText, numPointParameters> texts{};
    for (int i = 0; i < numPointParameters; ++i)
    {
        const auto& row = pointParameters[i % 3];
        texts[(std::size_t)i] = withNumber(ids ? row.id : row.name, i / 3 + 1);
    }
    return texts;
}

inline constexpr auto pointIds = makePointTexts<true>();
inline constexpr auto pointNames = makePointTexts<false>();

constexpr std::array<ParameterDeclaration, numParameters> makeAll()
{
    std::array<ParameterDeclaration, numParameters> rows{};
    for (int i = 0; i < presetPlace::firstPatternPoint; ++i)
        rows[(std::size_t)i] = soundParameters[i];
    for (int i = 0; i < numPointParameters; ++i)
    {
        auto row = pointParameters[i % 3];
        row.id = pointIds[(std::size_t)i].text;
        row.name = pointNames[(std::size_t)i].text;
        row.defaultValue = pointDefaults[i / 3][i % 3];
        rows[(std::size_t)(presetPlace::firstPatternPoint + i)] = row;
    }
    return rows;
}
} // namespace declaration

// The 53 parameters in preset order (the order the host lists them), each declared once: the processor
// builds its parameters from these rows and the engine's fallbacks are their defaults.
inline constexpr std::array<ParameterDeclaration, numParameters> parameterDeclarations =
    declaration::makeAll();

static_assert(presetPlace::firstPatternPoint + declaration::numPointParameters == numParameters,
              "every parameter is declared");

// The declaration of the parameter at a place of the preset order.
constexpr const ParameterDeclaration& declarationAt(int place)
{
    return parameterDeclarations[(std::size_t)place];
}

// The default of the parameter at a place of the preset order, in real units.
constexpr float parameterDefault(int place)
{
    return declarationAt(place).defaultValue;
}

// The pattern points' defaults in preset order: P1Phase, P1Cut, P1Curve, P2Phase, ... P12Curve.
constexpr std::array<float, declaration::numPointParameters> defaultPointValues()
{
    std::array<float, declaration::numPointParameters> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = parameterDefault(presetPlace::firstPatternPoint + (int)i);
    return values;
}

} // namespace quill
