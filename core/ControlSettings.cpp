/*
 * Keeps a list of parameters with their groups and turns a panel switch into hide and show calls
 * on the editor's graphics link. Hide goes through the plug-in pointer stored by the latest
 * AddControl. PanelForHistorySlot uses none of this state.
 */
#include "core/ControlSettings.h"

#include "framework/plug/IPlugBase.h"
#include "core/ParamIds.h"

void ControlSettings::AddControl(IPlugBase* plug, int param, int group) {
  AddControl(plug, param, &group, 1);
}

void ControlSettings::AddControl(IPlugBase* plug, int param, const int* groups, int count) {
  mPlug = plug;
  ControlSettingsEntry entry;
  entry.mParam = param;
  if (groups && count > 0) entry.mGroups.assign(groups, groups + count);
  mEntries.push_back(std::move(entry));
  ++mCount;
}

void ControlSettings::Hide(int param, bool hide) {
  // Without a graphics link the request is dropped, not kept for later.
  if (!mPlug) return;
  if (IGraphicsLink* gui = mPlug->GetGraphicsLink()) gui->HideControl(param, hide);
}

void ControlSettings::ShowGroup(int group, bool hide, bool others, int except) {
  for (const ControlSettingsEntry& e : mEntries) {
    if (e.mGroups.empty()) {
      if (others) Hide(e.mParam, !hide);
      continue;
    }
    bool found = false, zero = false;
    for (int g : e.mGroups) {
      // Order in the list matters: with group 5 and except 7, {5, 7} ends unmatched but {7, 5}
      // matches.
      if (except != -1 && g == except)
        found = false;
      else if (g == group)
        found = true;
      if (g == 0) zero = true;
    }
    if (found)
      Hide(e.mParam, hide);
    else if (others)
      Hide(e.mParam, !hide);
    // Comes last so that it overrides a hide sent just above.
    if (zero) Hide(e.mParam, false);
  }
  mCurrentGroup = hide ? -1 : group;
}

int PanelForHistorySlot(int group) {
  switch (group) {
    case kGroupEQ: return kEQ;
    case kGroupSettings: return kSettingsShow;
    case kGroupAdv: return kAdv;
    case kGroupMS: return kMS;
    default: return -1;
  }
}
