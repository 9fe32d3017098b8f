/*
 * Builds the plug-in's parameters from the specification table and seeds the members that
 * processing and display code read, so both sides start from the same defaults. InitParameters
 * fixes the order, InitParameter turns one table row into a framework parameter, and
 * SetCopyFromDefault converts its default into the member's unit. Later changes of the engine's
 * parameters go through OnEngineParamChange instead, so the unit conversions there and here have
 * to agree.
 */
#include "plugin/Ferromantle.h"
#include "plugin/ParameterTable.h"

void Ferromantle::InitParameter(int id) {
  const ParamSpec& s = GetParamSpec(id);
  IParam* p = GetParam(id);
  switch (s.kind) {
    case ParamSpec::kBool:
      p->InitBool(s.name, s.defaultValue != 0.0, s.unit, "");
      break;
    case ParamSpec::kInt:
      p->InitInt(s.name, static_cast<int>(s.defaultValue), static_cast<int>(s.minValue),
                 static_cast<int>(s.maxValue), s.unit, "");
      break;
    case ParamSpec::kDouble:
      p->InitDouble(s.name, s.defaultValue, s.minValue, s.maxValue, s.step, s.unit, "", s.shape);
      break;
    // Returning here also skips the flags, the member copy and the panel group below.
    case ParamSpec::kNone:
      return;  // the reserved id stays a newly constructed parameter
  }
  // Texts label the values from 0 upwards and end at the first null or after four: three texts
  // label 0, 1 and 2.
  if (s.kind == ParamSpec::kInt)
    for (int v = 0; v < 4 && s.displayTexts[v]; ++v) p->SetDisplayText(v, s.displayTexts[v]);
  p->mHostWritable = s.writable;
  p->mIsMeta = s.meta;
  p->mIsGlobalMeta = s.globalMeta;
  // Has to follow the Init call, which gives the parameter the default that is copied here.
  SetCopyFromDefault(id);
  if (s.group != kGroupNone) mControlSettings.AddControl(this, id, s.group);
}

void Ferromantle::InitParameters() {
  for (int id = 0; id <= kEQ; ++id) InitParameter(id);
  InitParameter(kABCompare);
  InitParameter(kABCopy);
  // The history's first snapshot needs every saved parameter initialised;
  // the two buttons it leaves out follow it.
  mUndo.Init(this);
  mUndo.SetButtons(kUndo, kRedo);
  mUndo.AttachControlSettings(&mControlSettings);
  mAB.SetTrackPanel(true);
  InitParameter(kUndo);
  InitParameter(kRedo);
}

// Each copy takes its parameter's default in the unit its readers want.
void Ferromantle::SetCopyFromDefault(int id) {
  const IParam* p = GetParam(id);
  const double v = p->GetDefault();
  const bool on = v >= 0.5;
  switch (id) {
    // The decibel cases convert through the parameter itself and not through v, so they count on
    // it still standing at its default.
    case kInGain: mInGain = p->DBToAmp(); break;
    case kOutGain: mOutGain = p->DBToAmp(); break;
    case kThreshStart: mThreshStart = p->DBToAmp(); break;
    case kThreshStop: mThreshStop = p->DBToAmp(); break;
    case kClipShape: mClipShape = v; break;
    case kHarm: mHarmonics = v; break;
    case kThreshTime: mAttackMs = v; break;
    case kReleaseTime: mReleaseMs = v; break;
    case kLink: mLink = on; break;
    case kBypass: mBypass = on; break;
    case kFadeHorzHx: mHistorySeconds = v; break;
    case kMeterScale: mMeterFloorDb = v; break;
    // The member holds a factor, not the parameter's index, and 0 means off. OnEngineParamChange
    // compares against it, so the first non-zero factor counts as a change and sets up the
    // oversampling.
    case kOver: mOversampleRequest = 0; break;
    case kDouble: mDouble = on; break;
    case kThreshLink: mThreshCalc = static_cast<int>(v); break;
    case kFilterLow: mHpfHz = v; break;
    case kFilterHigh: mLpfHz = v; break;
    case kGainSelect: mGainSelect = static_cast<int>(v); break;
    case kLowSolo: mLowSolo = on; break;
    case kMidSolo: mMidSolo = on; break;
    case kHiSolo: mHighSolo = on; break;
    case kLowGain: mLowGain = p->DBToAmp(); break;
    case kMidGain: mMidGain = p->DBToAmp(); break;
    case kHighGain: mHighGain = p->DBToAmp(); break;
    case kmsMode: mMSMode = on; break;
    case kMGain: mMGain = p->DBToAmp(); break;
    case kSGain: mSGain = p->DBToAmp(); break;
    case kMProc: mMProcess = on; break;
    case kSProc: mSProcess = on; break;
    case kMsolo: mMSolo = on; break;
    case kSsolo: mSSolo = on; break;
    // Percent to fraction: 100 gives 1.0, which ProcessBlock halves to 0.5, the side weight that
    // restores left and right unchanged.
    case kStereoWidth: mWidth = v / 100.0; break;
    case kInColor: mInColor = v; break;
    case kOutColor: mOutColor = v; break;
    case kClipColor: mClipColor = v; break;
    case kThreshColor: mThreshColor = v; break;
    case kInBypass: mShowIn = on; break;
    case kThreshBypass: mShowThresh = on; break;
    case kOutBypass: mShowOut = on; break;
    case kClipBypass: mShowClip = on; break;
    case kMix: mMix = v / 100.0; break;
    case kLowProcess: mLowProcess = on; break;
    case kMidProcess: mMidProcess = on; break;
    case kHighProcess: mHighProcess = on; break;
    case kPause: mPause = on; break;
    // Tabs, the settings switch, A/B and undo buttons have no member to seed.
    default: break;
  }
}
