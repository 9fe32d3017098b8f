/*
 * Describes the plug-in's parameters as constant data, one row each, and hands rows out by id. The
 * lookup does not search: the id is used directly as the array index, so a row's place in the
 * table and the id written in it must agree. The rows are constexpr and nothing here changes them,
 * so they are ready before any start-up code runs and can be read from several threads without a
 * lock. Every row is filled by position, so its columns must follow the member order of ParamSpec,
 * and a member added in the middle there shifts the meaning of the columns after it.
 */
#include "plugin/ParameterTable.h"

#include "core/ParamIds.h"

namespace {
// Short names for the three flag columns that stand just before the group, in the order writable,
// meta, globalMeta. W, M and G are all the same true, so the column decides which flag is set, not
// the letter: an M put in the first of the three would compile and set writable. Row 15 ends in W,
// M, _, 1 and is writable and meta in group 1; row 62 ends in _, _, G, 0 and has globalMeta alone,
// with no group. The braces before the flags hold the display texts: {} leaves four null pointers,
// and the three texts of row 14 leave the fourth null.
constexpr bool W = true, M = true, G = true, _ = false;

// Shapes above 1 spread the low end of a knob's travel (times, corners);
// below 1 they spread the top end (thresholds, clip shape). Group 48, 52, 53
// and 54 registrations are the editor's own (panel backgrounds).
constexpr ParamSpec kParamTable[kNumParams] = {
    {0, "Input Gain", ParamSpec::kDouble, 0.0, -22.0, 22.0, 0.01, "dB", 1.0, {}, W, _, _, 0},
    {1, "Output Gain", ParamSpec::kDouble, 0.0, -22.0, 22.0, 0.01, "dB", 1.0, {}, W, _, _, 0},
    {2, "Threshold-Initial", ParamSpec::kDouble, 0.0, -44.0, 0.0, 0.01, "dB", 0.5, {}, W, _, _, 0},
    {3, "Threshold-End", ParamSpec::kDouble, 0.0, -44.0, 0.0, 0.01, "dB", 0.5, {}, W, _, _, 0},
    {4, "Clip Shape", ParamSpec::kDouble, 1.0, 0.5, 1.0, 0.01, "", 0.5, {}, W, _, _, 5},
    {5, "Harmonics", ParamSpec::kDouble, 1.0, 0.0, 1.0, 0.005, "", 0.25, {}, W, _, _, 5},
    {6, "Attack Time", ParamSpec::kDouble, 100.0, 1.0, 3000.0, 1.0, "ms", 2.5, {}, W, _, _, 5},
    {7, "Release Time", ParamSpec::kDouble, 1000.0, 10.0, 5000.0, 1.0, "ms", 2.5, {}, W, _, _, 5},
    {8, "Link", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 0},
    {9, "Bypass", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 0},
    {10, "History", ParamSpec::kDouble, 10.0, 0.1, 20.0, 0.25, "sec", 1.75, {}, W, _, _, 0},
    {11, "dB Scale", ParamSpec::kDouble, -24.0, -60.0, -1.0, 1.0, "dB", 0.5, {}, _, _, _, 0},
    {12, "Oversample", ParamSpec::kInt, 0.0, 0.0, 3.0, 1.0, "", 1.0, {"OFF", "2X", "4X", "8X"}, W, _, _, 5},
    {13, "Double", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 5},
    {14, "Thresh-Calc", ParamSpec::kInt, 2.0, 0.0, 2.0, 1.0, "", 1.0, {"Max", "Avg", "Ind"}, W, _, _, 5},
    {15, "HPF", ParamSpec::kDouble, 20.0, 20.0, 1000.0, 1.0, "Hz", 2.0, {}, W, M, _, 1},
    {16, "LPF", ParamSpec::kDouble, 20000.0, 2500.0, 20000.0, 1.0, "Hz", 3.0, {}, W, M, _, 1},
    {17, "Gain Select", ParamSpec::kInt, 1.0, 0.0, 2.0, 1.0, "", 1.0, {"In Gain", "SideChain", "Out Gain"}, W, _, _, 1},
    {18, "Low Solo", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, M, _, 1},
    {19, "Mid Solo", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, M, _, 1},
    {20, "Hi Solo", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, M, _, 1},
    {21, "Low Gain", ParamSpec::kDouble, 0.0, -24.0, 24.0, 0.01, "dB", 1.0, {}, W, M, _, 1},
    {22, "Mid Gain", ParamSpec::kDouble, 0.0, -24.0, 24.0, 0.01, "dB", 1.0, {}, W, M, _, 1},
    {23, "High Gain", ParamSpec::kDouble, 0.0, -24.0, 24.0, 0.01, "dB", 1.0, {}, W, M, _, 1},
    {24, "MS Mode", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 7},
    {25, "M Gain", ParamSpec::kDouble, 0.0, -40.0, 24.0, 0.1, "dB", 1.0, {}, W, _, _, 7},
    {26, "S Gain", ParamSpec::kDouble, 0.0, -40.0, 24.0, 0.1, "dB", 1.0, {}, W, _, _, 7},
    {27, "M Process", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 7},
    {28, "S Process", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 7},
    {29, "M Solo", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 7},
    {30, "S Solo", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 7},
    {31, "Width", ParamSpec::kDouble, 100.0, 0.0, 300.0, 0.1, "", 1.0, {}, W, _, _, 7},
    {32, "In Color", ParamSpec::kInt, 80.0, 1.0, 255.0, 1.0, "", 1.0, {}, W, _, _, 2},
    {33, "Out Color", ParamSpec::kInt, 190.0, 1.0, 255.0, 1.0, "", 1.0, {}, W, _, _, 2},
    {34, "Clip Color", ParamSpec::kInt, 255.0, 1.0, 255.0, 1.0, "", 1.0, {}, W, _, _, 2},
    {35, "Thresh Color", ParamSpec::kInt, 0.0, 1.0, 255.0, 1.0, "", 1.0, {}, W, _, _, 2},
    {36, "In Smooth", ParamSpec::kDouble, 1.0, 1.0, 500.0, 1.0, "ms", 1.0, {}, W, _, _, 2},
    {37, "Out Smooth", ParamSpec::kDouble, 1.0, 1.0, 500.0, 1.0, "ms", 1.0, {}, W, _, _, 2},
    {38, "Clip Smooth", ParamSpec::kDouble, 1.0, 1.0, 750.0, 1.0, "ms", 1.0, {}, W, _, _, 2},
    {39, "In-Show", ParamSpec::kBool, 1.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 2},
    {40, "Thresh-Show", ParamSpec::kBool, 1.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 2},
    {41, "Out-Show", ParamSpec::kBool, 1.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 2},
    {42, "Clip-Show", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 2},
    {43, "Mix", ParamSpec::kDouble, 100.0, 0.0, 100.0, 1.0, "%", 1.0, {}, W, _, _, 0},
    {44, "Low Process", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, M, _, 1},
    {45, "Mid Process", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, M, _, 1},
    {46, "High Process", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, M, _, 1},
    {47, "Settings Show", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 0},
    {48, "Show", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 0},
    {49, "Pause", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 0},
    {50, "Reset", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 0},
    {51, "F Show", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 0},
    {52, "A Show", ParamSpec::kBool, 1.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 0},
    {53, "M Show", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 0},
    {54, "E Show", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 0},
    {55, "Adv", ParamSpec::kBool, 1.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, M, _, 0},
    {56, "MS", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, M, _, 0},
    {57, "EQ", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, M, _, 0},
    {58, "", ParamSpec::kNone, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, W, _, _, 0},
    {59, "Undo", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, _, M, _, 0},
    {60, "Redo", ParamSpec::kBool, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, _, M, _, 0},
    {61, "AB Copy", ParamSpec::kInt, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, _, M, _, 0},
    {62, "AB Compare", ParamSpec::kInt, 0.0, 0.0, 1.0, 1.0, "", 1.0, {}, _, _, G, 0},
};
}  // namespace

// The id must lie in 0 to kNumParams - 1: it is not checked, and one outside reads past the table.
// Asking for 16 gives the seventeenth row, LPF, running from 2500 to 20000 Hz with shape 3.0. Row
// 58 has kind kNone but still fills its place; without it Undo, id 59, would be found at 58 and
// every later row would be one off. The reference points into static storage, so a caller may keep
// it for as long as the library stays loaded.
const ParamSpec& GetParamSpec(int id) { return kParamTable[id]; }
