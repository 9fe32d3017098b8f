#pragma once

// The plug-in's parameters. Ids 0..46 are the effect's own and are saved;
// 47..62 drive the editor only.
enum EParams {
  kInGain = 0,
  kOutGain,
  kThreshStart,
  kThreshStop,
  kClipShape,
  kHarm,
  kThreshTime,
  kReleaseTime,
  kLink,
  kBypass,
  kFadeHorzHx,  // 10
  kMeterScale,
  kOver,
  kDouble,
  kThreshLink,
  kFilterLow,
  kFilterHigh,
  kGainSelect,
  kLowSolo,
  kMidSolo,
  kHiSolo,  // 20
  kLowGain,
  kMidGain,
  kHighGain,
  kmsMode,
  kMGain,
  kSGain,
  kMProc,
  kSProc,
  kMsolo,
  kSsolo,  // 30
  kStereoWidth,
  kInColor,
  kOutColor,
  kClipColor,
  kThreshColor,
  kInSmooth,
  kOutSmooth,
  kClipSmooth,
  kInBypass,
  kThreshBypass,  // 40
  kOutBypass,
  kClipBypass,
  kMix,
  kLowProcess,
  kMidProcess,
  kHighProcess,
  kNumSavedParams,  // 47

  kSettingsShow = kNumSavedParams,
  kSettingsPanelShow,
  kPause,
  kHistoryReset,  // 50
  kFShow,
  kAShow,
  kMShow,
  kEShow,
  kAdv,
  kMS,
  kEQ,
  kReserved58,
  kUndo,
  kRedo,  // 60
  kABCopy,
  kABCompare,
  kNumParams  // 63
};

// Control groups: the editor panels' sets of controls.
enum EControlGroup {
  kGroupNone = 0,
  kGroupEQ = 1,
  kGroupSettings = 2,
  kGroupAdv = 5,
  kGroupMS = 7,
};

// "kInGain" .. "kHighProcess" in id order, then a null entry.
extern const char* const ParamEnumNames[kNumSavedParams + 1];
// The source names of every id 0..62 ("" for the reserved id 58).
const char* ParamSourceName(int id);
