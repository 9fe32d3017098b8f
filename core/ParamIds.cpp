/*
 * Looks up a parameter's source name in two tables, one for the saved ids and one for the editor's
 * ids. Both are indexed by position, so a change to the order of EParams needs the same change
 * here.
 */
#include "core/ParamIds.h"

// One name too few still compiles: the names after the gap move down one id and the last saved id
// gets null.
const char* const ParamEnumNames[kNumSavedParams + 1] = {
    "kInGain",
    "kOutGain",
    "kThreshStart",
    "kThreshStop",
    "kClipShape",
    "kHarm",
    "kThreshTime",
    "kReleaseTime",
    "kLink",
    "kBypass",
    "kFadeHorzHx",
    "kMeterScale",
    "kOver",
    "kDouble",
    "kThreshLink",
    "kFilterLow",
    "kFilterHigh",
    "kGainSelect",
    "kLowSolo",
    "kMidSolo",
    "kHiSolo",
    "kLowGain",
    "kMidGain",
    "kHighGain",
    "kmsMode",
    "kMGain",
    "kSGain",
    "kMProc",
    "kSProc",
    "kMsolo",
    "kSsolo",
    "kStereoWidth",
    "kInColor",
    "kOutColor",
    "kClipColor",
    "kThreshColor",
    "kInSmooth",
    "kOutSmooth",
    "kClipSmooth",
    "kInBypass",
    "kThreshBypass",
    "kOutBypass",
    "kClipBypass",
    "kMix",
    "kLowProcess",
    "kMidProcess",
    "kHighProcess",
    nullptr,
};

namespace {
// The editor parameters 47..62; the reserved id 58 has no name.
const char* const kEditorNames[kNumParams - kNumSavedParams] = {
    "kSettingsShow",
    "kSettingsPanelShow",
    "kPause",
    "kHistoryReset",
    "kFShow",
    "kAShow",
    "kMShow",
    "kEShow",
    "kAdv",
    "kMS",
    "kEQ",
    "",
    "kUndo",
    "kRedo",
    "kABCopy",
    "kABCompare",
};
}  // namespace

const char* ParamSourceName(int id) {
  // Id 50 reads kEditorNames[3], "kHistoryReset"; an id out of range gives an empty string, not
  // null.
  if (id < 0 || id >= kNumParams) return "";
  return id < kNumSavedParams ? ParamEnumNames[id] : kEditorNames[id - kNumSavedParams];
}
