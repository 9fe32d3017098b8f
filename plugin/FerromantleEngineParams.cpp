#include <algorithm>
#include <initializer_list>

#include "plugin/Ferromantle.h"

namespace {
// "Oversample" index to factor request: OFF, 2X, 4X, 8X.
int OversampleRequestOfIndex(int index) {
  switch (index) {
    case 3: return 8;
    case 2: return 4;
    case 1: return 2;
    default: return 0;
  }
}
}  // namespace

// The engine's side of a parameter change: the members block processing
// reads and the set-ups a change needs. The display and panel concerns run
// after this for the same id (FerromantleDispatch.cpp).
void Ferromantle::OnEngineParamChange(int id) {
  if (id < 0 || id > kHighProcess) return;
  const IParam* p = GetParam(id);
  const double v = p->Value();
  const bool on = v != 0.0;
  // The host is not told, as with a band that vanishes. A whole-state pass
  // applies the ids one by one and some are still to come: it leaves the
  // parameters alone and settles them once at its end.
  auto ClearSoloParams = [this](std::initializer_list<int> others) {
    if (mApplyingState) return;
    for (int other : others) GetParam(other)->Set(0.0);
  };
  switch (id) {
    case kInGain: mInGain = p->DBToAmp(); break;
    case kOutGain: mOutGain = p->DBToAmp(); break;
    case kThreshStart: mThreshStart = p->DBToAmp(); break;
    case kThreshStop:
      // While linked the end keeps the value it had when Link went on.
      if (!mLink) mThreshStop = p->DBToAmp();
      break;
    case kClipShape: mClipShape = v; break;
    case kHarm: mHarmonics = v; break;
    case kThreshTime: mAttackMs = v; break;
    case kReleaseTime: mReleaseMs = v; break;
    case kLink:
      mLink = on;
      if (on) {
        const double start = mThreshStart;
        // The envelopes belong to the audio thread; it starts them from here
        // at its next block.
        mLinkEnvelopeStart = std::clamp(start, 0.0, 1.0);
        mThreshL = mThreshR = start;
      }
      // The editor greys out the end, attack and release and hides the
      // end line (panel concern).
      break;
    // Every whole-state pass (initialisation, restore, preset choice, A/B
    // recall) applies "Bypass" and "Oversample" again. The oversampling
    // set-up is a function of the two alone, so a value that stays leaves
    // it as it is: the set-up would wait for the running block and keep the
    // next one silent while it reshapes the storage.
    case kBypass:
      // Every control redraws (panel concern).
      if (on != mBypass) {
        mBypass = on;
        SetupOversampling();
      }
      break;
    case kOver: {
      // The advanced panel comes up (panel concern). Only a new factor
      // switches filters and delay lines and needs the output faded in over
      // the switch.
      const int request = OversampleRequestOfIndex(p->Int());
      if (request != mOversampleRequest) {
        mOversampleRequest = request;
        mFadeIn = true;
        SetupOversampling();
      }
      // The equaliser bands and band gains follow (panel concern).
      break;
    }
    case kDouble: mDouble = on; break;
    case kThreshLink: mThreshCalc = static_cast<int>(v); break;
    // The equaliser rows (15..23, 44..46) also bring up the equaliser panel,
    // which re-derives the bands, redesigns the crossovers and restages the
    // band gains (panel concern, after this).
    case kFilterLow: mHpfHz = v; break;
    case kFilterHigh: mLpfHz = v; break;
    case kGainSelect: mGainSelect = static_cast<int>(v); break;
    // Solos exclude each other. The solo switched on takes the others off in
    // the engine and in their parameters too (their controls are moved by the
    // panel concern): the saved state holds parameters only, so a project
    // reload must find there the one solo that is in force, not every solo
    // that was ever switched on. Switching a solo off leaves the others
    // alone; a repeated "off" from automation must not silence another band.
    case kLowSolo:
      mLowSolo = on;
      if (on) {
        mMidSolo = mHighSolo = false;
        ClearSoloParams({kMidSolo, kHiSolo});
      }
      break;
    case kMidSolo:
      mMidSolo = on;
      if (on) {
        mLowSolo = mHighSolo = false;
        ClearSoloParams({kLowSolo, kHiSolo});
      }
      break;
    case kHiSolo:
      mHighSolo = on;
      if (on) {
        mLowSolo = mMidSolo = false;
        ClearSoloParams({kLowSolo, kMidSolo});
      }
      break;
    case kLowGain: mLowGain = p->DBToAmp(); break;
    case kMidGain: mMidGain = p->DBToAmp(); break;
    case kHighGain: mHighGain = p->DBToAmp(); break;
    case kmsMode: mMSMode = on; break;  // the mid/side panel comes up (panel concern)
    case kMGain: mMGain = p->DBToAmp(); break;
    case kSGain: mSGain = p->DBToAmp(); break;
    case kMProc: mMProcess = on; break;
    case kSProc: mSProcess = on; break;
    case kMsolo:  // as the band solos; the S Solo control is moved by the panel concern
      mMSolo = on;
      if (on) {
        mSSolo = false;
        ClearSoloParams({kSsolo});
      }
      break;
    case kSsolo:
      mSSolo = on;
      if (on) {
        mMSolo = false;
        ClearSoloParams({kMsolo});
      }
      break;
    case kStereoWidth: mWidth = v * 0.01; break;
    case kMix: mMix = v * 0.01; break;
    case kLowProcess: mLowProcess = on; break;
    case kMidProcess: mMidProcess = on; break;
    case kHighProcess: mHighProcess = on; break;
    default: break;  // 10, 11 and 32..42 belong to the display concern
  }
}
