#pragma once

#include <array>

namespace quill
{

inline constexpr int numParameters = 53;
inline constexpr int numPatternPoints = 12;

// Layout order: the order in which the host lists the parameters. Factory presets store their values in
// this order too ("preset order").
inline constexpr std::array<const char*, numParameters> presetOrder {
    "mode",           "division",        "shape",           "depth",           "recovery",
    "threshold",      "customShape",     "syncHold",        "syncReturn",      "syncOffset",
    "syncNodeEnabled", "syncNodePosition", "syncNodeDepth", "syncInvert",      "kickBehavior",
    "patternEnabled", "patternCount",    "patternP1Phase",  "patternP1Cut",    "patternP1Curve",
    "patternP2Phase", "patternP2Cut",    "patternP2Curve",  "patternP3Phase",  "patternP3Cut",
    "patternP3Curve", "patternP4Phase",  "patternP4Cut",    "patternP4Curve",  "patternP5Phase",
    "patternP5Cut",   "patternP5Curve",  "patternP6Phase",  "patternP6Cut",    "patternP6Curve",
    "patternP7Phase", "patternP7Cut",    "patternP7Curve",  "patternP8Phase",  "patternP8Cut",
    "patternP8Curve", "patternP9Phase",  "patternP9Cut",    "patternP9Curve",  "patternP10Phase",
    "patternP10Cut",  "patternP10Curve", "patternP11Phase", "patternP11Cut",   "patternP11Curve",
    "patternP12Phase", "patternP12Cut",  "patternP12Curve",
};

// Snapshot order: the order of the values in the saved A/B comparison slot. Saved states depend on it,
// so it never changes; the first nine entries are the parameters of the very first release.
inline constexpr std::array<const char*, numParameters> snapshotOrder {
    "syncHold",       "syncReturn",      "shape",           "division",        "depth",
    "recovery",       "threshold",       "customShape",     "mode",            "syncOffset",
    "syncNodeEnabled", "syncNodePosition", "syncNodeDepth", "syncInvert",      "kickBehavior",
    "patternEnabled", "patternCount",    "patternP1Phase",  "patternP1Cut",    "patternP1Curve",
    "patternP2Phase", "patternP2Cut",    "patternP2Curve",  "patternP3Phase",  "patternP3Cut",
    "patternP3Curve", "patternP4Phase",  "patternP4Cut",    "patternP4Curve",  "patternP5Phase",
    "patternP5Cut",   "patternP5Curve",  "patternP6Phase",  "patternP6Cut",    "patternP6Curve",
    "patternP7Phase", "patternP7Cut",    "patternP7Curve",  "patternP8Phase",  "patternP8Cut",
    "patternP8Curve", "patternP9Phase",  "patternP9Cut",    "patternP9Curve",  "patternP10Phase",
    "patternP10Cut",  "patternP10Curve", "patternP11Phase", "patternP11Cut",   "patternP11Curve",
    "patternP12Phase", "patternP12Cut",  "patternP12Curve",
};

// History order: the positions of the parameters in one step of the editor's undo history. The first
// twelve are the controls that keep a parameter attachment of their own.
inline constexpr std::array<const char*, numParameters> historyOrder {
    "shape",          "syncHold",        "syncReturn",      "depth",           "customShape",
    "syncOffset",     "syncNodeEnabled", "syncNodePosition", "syncNodeDepth",  "threshold",
    "recovery",       "syncInvert",      "mode",            "division",        "kickBehavior",
    "patternEnabled", "patternCount",    "patternP1Phase",  "patternP1Cut",    "patternP1Curve",
    "patternP2Phase", "patternP2Cut",    "patternP2Curve",  "patternP3Phase",  "patternP3Cut",
    "patternP3Curve", "patternP4Phase",  "patternP4Cut",    "patternP4Curve",  "patternP5Phase",
    "patternP5Cut",   "patternP5Curve",  "patternP6Phase",  "patternP6Cut",    "patternP6Curve",
    "patternP7Phase", "patternP7Cut",    "patternP7Curve",  "patternP8Phase",  "patternP8Cut",
    "patternP8Curve", "patternP9Phase",  "patternP9Cut",    "patternP9Curve",  "patternP10Phase",
    "patternP10Cut",  "patternP10Curve", "patternP11Phase", "patternP11Cut",   "patternP11Curve",
    "patternP12Phase", "patternP12Cut",  "patternP12Curve",
};

} // namespace quill
