#include "presets/ABCompare.h"

#include <algorithm>

#include "framework/graphics/IGraphics.h"
#include "framework/plug/IPlugBase.h"

void ABCompare::Init(IPlugBase* plug) {
  mPlug = plug;
  const size_t n = static_cast<size_t>(std::max(plug->NParams(), plug->SavedParamCount()));
  mSlotA.assign(n, 0.0);
  mSlotB.assign(n, 0.0);
}

int ABCompare::SavedCount() const {
  if (!mPlug) return 0;
  return std::min(mPlug->SavedParamCount(), static_cast<int>(mSlotA.size()));
}

void ABCompare::Store(int slot, int panel) {
  const bool isA = ResolveSlot(slot) == 0;
  if (mTrackPanel) (isA ? mPanelA : mPanelB) = panel;
  std::vector<double>& values = isA ? mSlotA : mSlotB;
  for (int i = 0; i < SavedCount(); ++i) values[static_cast<size_t>(i)] = mPlug->GetParam(i)->Value();
}

void ABCompare::Recall(int slot) {
  const std::vector<double>& values = SlotFor(slot);
  for (int i = 0; i < SavedCount(); ++i) {
    IParam* param = mPlug->GetParam(i);
    param->Set(values[static_cast<size_t>(i)]);
    // The controls get the value as limited to the range in force now: a
    // value above a narrower range's top would otherwise normalise as its
    // negative where the range starts below zero, and the knob, pushing
    // what it shows, would flip the parameter's sign.
    if (IGraphics* gui = mPlug->GetGUI()) gui->SetParameterFromPlug(i, param->Value(), false);
    mPlug->OnParamChange(i);
  }
}

void ABCompare::Copy(int direction) {
  if (direction < 1) {
    mSlotB = mSlotA;
    if (mTrackPanel) mPanelB = mPanelA;
  } else {
    mSlotA = mSlotB;
    if (mTrackPanel) mPanelA = mPanelB;
  }
}
