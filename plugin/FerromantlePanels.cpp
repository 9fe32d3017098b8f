#include "framework/graphics/IGraphics.h"
#include "plugin/EditorOps.h"
#include "plugin/Ferromantle.h"

using namespace EditorOps;

namespace {
// The mid/side controls that only mean something in MS mode.
constexpr int kMidSideOnly[] = {kMProc, kSProc, kMGain, kSGain, kMsolo, kSsolo};

// One equaliser band's parameters, as a vanished band is reset.
struct BandParams {
  int process, gain, solo;
};
constexpr BandParams kLowBand{kLowProcess, kLowGain, kLowSolo};
constexpr BandParams kHighBand{kHighProcess, kHighGain, kHiSolo};
constexpr BandParams kMidBand{kMidProcess, kMidGain, kMidSolo};
// HPF from this corner on leaves a low band; LPF up to this one a high band.
constexpr double kLowBandFromHz = 21.0;
constexpr double kHighBandUpToHz = 19999.0;
}  // namespace

void Ferromantle::ShowPanel(int panel) {
  mCurrentPanel = (panel == kSettingsShow || panel == kMS || panel == kEQ) ? panel : kAdv;
  switch (mCurrentPanel) {
    case kSettingsShow:
      // The settings open over the advanced panel; the tabs stay as they are.
      mControlSettings.ShowGroup(kGroupAdv, false, true, -1);
      HideControls(*this, kDouble, mOversampleRequest == 0);
      mControlSettings.ShowGroup(kGroupSettings, false, false, -1);
      break;
    case kMS: {
      mMSMode = GetParam(kmsMode)->Value() != 0.0;
      MoveControls(*this, kAdv, 0.0);
      MoveControls(*this, kMS, 1.0);
      MoveControls(*this, kEQ, 0.0);
      mControlSettings.ShowGroup(kGroupMS, false, true, -1);
      const bool msMode = mMSMode;
      for (int p : kMidSideOnly) HideControls(*this, p, !msMode);
      for (int c = 0; c < 2; ++c)
        if (mChannelLabel[c]) mChannelLabel[c]->SetTextFromPlug(msMode ? (c ? "S" : "M") : (c ? "R" : "L"));
      break;
    }
    case kEQ:
      MoveControls(*this, kAdv, 0.0);
      MoveControls(*this, kMS, 0.0);
      MoveControls(*this, kEQ, 1.0);
      mControlSettings.ShowGroup(kGroupEQ, false, true, -1);
      UpdateEqBands();
      break;
    default:
      MoveControls(*this, kAdv, 1.0);
      MoveControls(*this, kMS, 0.0);
      MoveControls(*this, kEQ, 0.0);
      mControlSettings.ShowGroup(kGroupAdv, false, true, -1);
      HideControls(*this, kDouble, mOversampleRequest == 0);
      break;
  }
}

void Ferromantle::ResetPanels() {
  HideControls(*this, kMShow, true);
  HideControls(*this, kEShow, true);
  HideControls(*this, kAShow, false);
  HideControls(*this, kSettingsPanelShow, true);
  mControlSettings.ShowGroup(kGroupAdv, false, true, -1);
  mControlSettings.ShowGroup(kGroupSettings, true, false, -1);
  GetParam(kSettingsShow)->Set(0.0);
  GetParam(kMS)->Set(0.0);
  GetParam(kEQ)->Set(0.0);
  GetParam(kAdv)->Set(1.0);
  MoveControls(*this, kMS, 0.0);
  MoveControls(*this, kEQ, 0.0);
  MoveControls(*this, kAdv, 1.0);
  MoveControls(*this, kSettingsShow, 0.0);
  mCurrentPanel = kAdv;
  // The advanced group includes the Double switch, which only means
  // something while oversampling is on.
  if (mOversampleRequest == 0) HideControls(*this, kDouble, true);
}

void Ferromantle::UpdateEqBands() {
  // While a state is loaded the corners arrive one by one; deciding on the
  // bands halfway would reset the bands the state itself sets.
  if (!mIsLoading) {
    mHasLowBand = mHasHighBand = false;
    const bool onEqPanel = mCurrentPanel == kEQ;
    auto resetBand = [this](const BandParams& b, Relaxed<double>& gain, Relaxed<bool>& solo,
                            Relaxed<bool>& process) {
      MoveControls(*this, b.process, 0.0);
      GetParam(b.process)->Set(0.0);
      MoveControls(*this, b.gain, 0.0, false);
      GetParam(b.gain)->Set(0.0);
      gain = 1.0;
      MoveControls(*this, b.solo, 0.0);
      GetParam(b.solo)->Set(0.0);
      solo = false;
      process = false;
    };
    auto hideBand = [this](const BandParams& b, bool hide) {
      HideControls(*this, b.gain, hide);
      HideControls(*this, b.solo, hide);
      HideControls(*this, b.process, hide);
    };

    bool hideLow = true;
    if (GetParam(kFilterLow)->Value() >= kLowBandFromHz) {
      mHasLowBand = true;
      hideLow = !onEqPanel;
    } else {
      resetBand(kLowBand, mLowGain, mLowSolo, mLowProcess);
    }
    hideBand(kLowBand, hideLow);

    bool hideHigh = true;
    if (GetParam(kFilterHigh)->Value() <= kHighBandUpToHz) {
      mHasHighBand = true;
      hideHigh = !onEqPanel;
    } else {
      resetBand(kHighBand, mHighGain, mHighSolo, mHighProcess);
    }
    hideBand(kHighBand, hideHigh);

    bool hideMid = true;
    if (mHasLowBand || mHasHighBand)
      hideMid = !onEqPanel;
    else
      resetBand(kMidBand, mMidGain, mMidSolo, mMidProcess);
    hideBand(kMidBand, hideMid);
  }
  SetupCrossovers();
  UpdateBandGains();
}
