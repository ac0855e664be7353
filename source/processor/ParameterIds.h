#pragma once

#include "engine/ParameterDeclarations.h"

#include <array>
#include <cstddef>

namespace quill
{

// Where one parameter stands in each of the orders the plug-in keeps.
struct ParameterPlaces
{
    int presetPlace;
    // Place in the saved A/B comparison slot. Saved states depend on it, so it never changes; the first nine
    // are the parameters of the very first release.
    int snapshotPlace;
    // Position in one step of the editor's undo history. The first twelve are the controls that keep a
    // parameter attachment of their own.
    int historyPlace;
};

// The places of each parameter in the orders the plug-in keeps; every order below is generated from it, with
// the IDs of the parameters' declarations.
// clang-format off
inline constexpr ParameterPlaces parameterTable[presetPlace::firstPatternPoint]{
    // preset place                 snapshot  history
    {presetPlace::mode,             8,        12},
    {presetPlace::division,         3,        13},
    {presetPlace::shape,            2,        0},
    {presetPlace::depth,            4,        3},
    {presetPlace::recovery,         5,        10},
    {presetPlace::threshold,        6,        9},
    {presetPlace::customShape,      7,        4},
    {presetPlace::syncHold,         0,        1},
    {presetPlace::syncReturn,       1,        2},
    {presetPlace::syncOffset,       9,        5},
    {presetPlace::syncNodeEnabled,  10,       6},
    {presetPlace::syncNodePosition, 11,       7},
    {presetPlace::syncNodeDepth,    12,       8},
    {presetPlace::syncInvert,       13,       11},
    {presetPlace::kickBehavior,     14,       14},
    {presetPlace::patternEnabled,   15,       15},
    {presetPlace::patternCount,     16,       16},
};
// clang-format on

namespace parameterIds
{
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
        ids[(std::size_t)placeIn(order, row)] = parameterDeclarations[(std::size_t)row.presetPlace].id;
    for (std::size_t i = presetPlace::firstPatternPoint; i < ids.size(); ++i)
        ids[i] = parameterDeclarations[i].id;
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
    return true;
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
