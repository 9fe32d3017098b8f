#include "framework/graphics/IControl.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/IGraphics.h"
#include "framework/plug/IPlugBase.h"
#include "framework/plug/NumberText.h"

IControl::IControl(IPlugBase* plug, IRECT rect, int paramIdx, IChannelBlend blend)
    : mPlug(plug), mRECT(rect), mTargetRECT(rect), mParamIdx(paramIdx), mBlend(blend) {}

void IControl::OnMouseDown(int, int, IMouseMod*) {}
void IControl::OnMouseUp(int, int, IMouseMod*) {}
void IControl::OnMouseDrag(int, int, int, int, IMouseMod*) {}
void IControl::OnMouseDblClick(int, int, IMouseMod*) {}
void IControl::OnMouseWheel(int, int, IMouseMod*, int) {}

void IControl::SetValueFromPlug(double value) {
  if (mValue != value) {
    mValue = value;
    SetDirty(false);
  }
}

void IControl::SetAuxParamValueFromPlug(int, double) { SetDirty(false); }

void IControl::SetDirty(bool pushParamToPlug) {
  mDirty = true;
  if (!pushParamToPlug) return;
  // std::clamp needs three arguments of one type, so the atomic is read into a plain double first.
  // The limited value is stored before it is sent, so the control and the plug-in get the same
  // number.
  const double v = mValue;
  mValue = std::clamp(v, 0.0, 1.0);
  if (mPlug && mParamIdx >= 0) mPlug->SetParameterFromGUI(mParamIdx, mValue);
}

void IControl::SetClean() {
  // The redraw flag has to be read before it is cleared, or a request made during Draw would be
  // lost.
  mDirty = mRedraw.load();
  mRedraw = false;
}

void IControl::Hide(bool hide) {
  if (mHide == hide) return;
  mHide = hide;
  SetDirty(false);  // its area is repainted without it (or with it again)
}

void IControl::GrayOut(bool gray) {
  if (mGrayed == gray) return;
  mGrayed = gray;
  SetDirty(false);
}

void IControl::PromptUserInput() { PromptUserInput(&mRECT); }

void IControl::PromptUserInput(IRECT* textRect) {
  if (mDisablePrompt) return;
  if (IGraphics* g = GetGUI()) g->PromptUserInput(this, GetParam(), textRect ? textRect : &mRECT);
}

void IControl::TextFromTextEntry(const char* text) {
  IParam* param = GetParam();
  if (!param || !text) return;
  double v = 0.0;
  // A text read only in part would set another value than the one typed
  // ("12,5" as 12, "0x10" as 16): it is read whole or not at all.
  if (!ReadTypedNumber(text, v) || !std::isfinite(v)) return;
  // On a range that lies at or below zero (a threshold, a floor) users type
  // the magnitude: "6" means -6 dB. Anywhere else a typed number keeps its
  // sign and is only limited to the range, so "30" on -22..22 gives +22.
  if (param->GetMax() <= 0.0 && v > param->GetMax()) v = -v;
  mValue = param->GetNormalized(param->Limit(v));
  SetDirty(true);
}

IParam* IControl::GetParam() const {
  if (!mPlug || mParamIdx < 0) return nullptr;
  return mPlug->GetParam(mParamIdx);
}

void IControl::AddAuxParam(int paramIdx) { mAuxParams.push_back(paramIdx); }

int IControl::AuxParamIdx(int paramIdx) const {
  auto it = std::find(mAuxParams.begin(), mAuxParams.end(), paramIdx);
  return it == mAuxParams.end() ? -1 : static_cast<int>(it - mAuxParams.begin());
}

IGraphics* IControl::GetGUI() const {
  if (mGraphics) return mGraphics;
  return mPlug ? mPlug->GetGUI() : nullptr;
}
