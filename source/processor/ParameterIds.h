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

// Where one parameter stands in each of the orders the plug-in keeps.
struct ParameterPlaces
{
    int presetPlace;
    const char* id;
    // Place in the saved A/B comparison slot. Saved states depend on it, so it never changes; the first nine
    // are the parameters of the very first release.
    int snapshotPlace;
    // Position in one step of the editor's undo history. The first twelve are the controls that keep a
    // parameter attachment of their own.
    int historyPlace;
};

// The one table of the parameters' identity: every order below is generated from it.
// clang-format off
inline constexpr ParameterPlaces parameterTable[presetPlace::firstPatternPoint]{
    // preset place                  ID                  snapshot  history
    {presetPlace::mode,              "mode",             8,        12},
    {presetPlace::division,          "division",         3,        13},
    {presetPlace::shape,             "shape",            2,        0},
    {presetPlace::depth,             "depth",            4,        3},
    {presetPlace::recovery,          "recovery",         5,        10},
    {presetPlace::threshold,         "threshold",        6,        9},
    {presetPlace::customShape,       "customShape",      7,        4},
    {presetPlace::syncHold,          "syncHold",         0,        1},
    {presetPlace::syncReturn,        "syncReturn",       1,        2},
    {presetPlace::syncOffset,        "syncOffset",       9,        5},
    {presetPlace::syncNodeEnabled,   "syncNodeEnabled",  10,       6},
    {presetPlace::syncNodePosition,  "syncNodePosition", 11,       7},
    {presetPlace::syncNodeDepth,     "syncNodeDepth",    12,       8},
    {presetPlace::syncInvert,        "syncInvert",       13,       11},
    {presetPlace::kickBehavior,      "kickBehavior",     14,       14},
    {presetPlace::patternEnabled,    "patternEnabled",   15,       15},
    {presetPlace::patternCount,      "patternCount",     16,       16},
};
// clang-format on

namespace parameterIds
{
// "patternP" + N + "Phase", "Cut" or "Curve", N from 1 to 12 without leading zeros.
struct PointId
{
    char text[18]{};
};

constexpr PointId makePointId(int number, const char* suffix)
{
    PointId id{};
    int n = 0;
    for (const char* c = "patternP"; *c != '\0'; ++c)
        id.text[n++] = *c;
    if (number >= 10)
        id.text[n++] = (char)('0' + number / 10);
    id.text[n++] = (char)('0' + number % 10);
    for (const char* c = suffix; *c != '\0'; ++c)
        id.text[n++] = *c;
    return id;
}

inline constexpr std::array<PointId, 3 * numPatternPoints> pointIds = []
{
    const char* const suffixes[]{"Phase", "Cut", "Curve"};
    std::array<PointId, 3 * numPatternPoints> ids{};
    for (int i = 0; i < 3 * numPatternPoints; ++i)
        ids[(std::size_t)i] = makePointId(i / 3 + 1, suffixes[i % 3]);
    return ids;
}();

enum class Order
{
    preset,
    snapshot,
    history
};

constexpr int placeIn(Order order, const ParameterPlaces& row)
{
    return order == Order::preset     ? row.presetPlace
           : order == Order::snapshot ? row.snapshotPlace
                                      : row.historyPlace;
}

constexpr std::array<const char*, numParameters> makeOrder(Order order)
{
    std::array<const char*, numParameters> ids{};
    for (const auto& row : parameterTable)
        ids[(std::size_t)placeIn(order, row)] = row.id;
    for (std::size_t i = 0; i < pointIds.size(); ++i)
        ids[presetPlace::firstPatternPoint + i] = pointIds[i].text;
    return ids;
}

// Every place of every order is taken exactly once, and the table lists the rows in preset order.
constexpr bool isWellFormed()
{
    for (int i = 0; i < presetPlace::firstPatternPoint; ++i)
        if (parameterTable[i].presetPlace != i)
            return false;
    for (auto order : {Order::preset, Order::snapshot, Order::history})
    {
        bool taken[presetPlace::firstPatternPoint]{};
        for (const auto& row : parameterTable)
        {
            const int place = placeIn(order, row);
            if (place < 0 || place >= presetPlace::firstPatternPoint || taken[place])
                return false;
            taken[place] = true;
        }
    }
    return presetPlace::firstPatternPoint + 3 * numPatternPoints == numParameters;
}
static_assert(isWellFormed(), "every parameter has one place in each order");
} // namespace parameterIds

// Layout order: the order in which the host lists the parameters and factory presets store their values.
inline constexpr auto presetOrder = parameterIds::makeOrder(parameterIds::Order::preset);
// Snapshot order: the order of the values in the saved A/B comparison slot.
inline constexpr auto snapshotOrder = parameterIds::makeOrder(parameterIds::Order::snapshot);
// History order: the positions of the parameters in one step of the editor's undo history.
inline constexpr auto historyOrder = parameterIds::makeOrder(parameterIds::Order::history);

// The position in an undo step of the parameter at a place of the preset order.
constexpr int historyPlaceOf(int place)
{
    return place < presetPlace::firstPatternPoint ? parameterTable[place].historyPlace : place;
}

} // namespace quill
