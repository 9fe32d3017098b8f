#include <algorithm>

#include "controls/HLineControl.h"
#include "plugin/EditorOps.h"
#include "plugin/Ferromantle.h"

using namespace EditorOps;

namespace {
// Controls greyed while Link holds the end threshold at the start's.
constexpr int kLinkedControls[] = {kThreshStop, kReleaseTime, kThreshTime};

// The panel each tab shows, its control group and its background.
struct TabPanel {
  int tab, group, background;
};
constexpr TabPanel kTabs[] = {{kAdv, kGroupAdv, kAShow}, {kMS, kGroupMS, kMShow}, {kEQ, kGroupEQ, kEShow}};

// The panel a parameter's change belongs to, or 0 for one that sets none.
int DirtyPanelOf(int id, bool on) {
  switch (id) {
    case kClipShape: case kHarm: case kThreshTime: case kReleaseTime: case kOver: case kDouble:
      return kAdv;
    case kmsMode: case kMGain: case kSGain: case kMProc: case kSProc: case kStereoWidth:
      return kMS;
    case kMsolo: case kSsolo:
      return on ? kMS : 0;
    case kAdv: case kMS: case kEQ:
      return on ? id : 0;
    case kSettingsShow:
      return kSettingsShow;
    default:
      break;
  }
  if ((id >= kFilterLow && id <= kHighGain) || (id >= kLowProcess && id <= kHighProcess)) return kEQ;
  if (id >= kInColor && id <= kClipBypass) return kSettingsShow;
  return 0;
}
}  // namespace

// The editor's side of a parameter change: panels, tabs, exclusive solos,
// undo and redo, the A/B store and the Link state of the threshold
// controls. Runs after the engine's and the displays' rows for the same id.
void Ferromantle::OnPanelParamChange(int id) {
  const double v = GetParam(id)->Value();
  const bool on = v != 0.0;
  if (const int dirty = DirtyPanelOf(id, on)) mDirtyPanel = dirty;

  switch (id) {
    case kLink:
      for (int p : kLinkedControls) GrayOutControls(*this, p, on);
      if (mThreshLines)
        for (int i = 0; i < mThreshLines->NLines(); ++i)
          if (mThreshLines->LineParam(i) == kThreshStop) {
            mThreshLines->SetLineHidden(i, on);
            mThreshLines->SetLineLocked(i, on);
          }
      break;
    case kBypass:
      SetAllControlsDirty(*this);
      break;
    case kOver:
      ShowPanel(kAdv);
      UpdateEqBands();
      break;
    case kLowSolo:
    case kMidSolo:
    case kHiSolo:
      // Exclusive on the members and the controls; the other solos'
      // parameters keep their values.
      if (on)
        for (int other : {kLowSolo, kMidSolo, kHiSolo})
          if (other != id) MoveControls(*this, other, 0.0);
      ShowPanel(kEQ);
      break;
    case kFilterLow: case kFilterHigh: case kGainSelect:
    case kLowGain: case kMidGain: case kHighGain:
    case kLowProcess: case kMidProcess: case kHighProcess:
      ShowPanel(kEQ);
      break;
    case kmsMode:
      ShowPanel(kMS);
      break;
    case kMsolo:
      if (on) MoveControls(*this, kSsolo, 0.0);
      break;
    case kSsolo:
      if (on) MoveControls(*this, kMsolo, 0.0);
      break;
    case kSettingsShow:
      mControlSettings.ShowGroup(kGroupSettings, !on, false, -1);
      break;
    case kAdv: case kMS: case kEQ:
      OnTabChange(id, on);
      break;
    case kUndo:
    case kRedo:
      // A step with nothing to offer leaves the panel shown as it is.
      if (id == kUndo ? mUndo.DoUndo() : mUndo.DoRedo())
        ShowPanel(PanelForHistorySlot(mUndo.GetLastGroup()));
      break;
    case kABCopy: {
      const int s = GetParam(kABCompare)->Int();
      mAB.Store(s, mDirtyPanel);
      mAB.Copy(s);
      GetParam(kABCopy)->Set(s);
      MoveControls(*this, kABCopy, s, false);
      break;
    }
    case kABCompare:
      OnABSwitch(v);
      break;
    default:
      break;
  }
}

void Ferromantle::OnTabChange(int tab, bool on) {
  if (on) {
    const TabPanel* shown = std::find_if(std::begin(kTabs), std::end(kTabs),
                                         [tab](const TabPanel& t) { return t.tab == tab; });
    mCurrentPanel = mDirtyPanel = tab;
    mControlSettings.ShowGroup(shown->group, false, true, -1);
    for (const TabPanel& t : kTabs) {
      const double x = t.tab == tab ? 1.0 : 0.0;
      MoveControls(*this, t.tab, x);
      GetParam(t.tab)->Set(x);
    }
    for (const TabPanel& t : kTabs)
      if (t.tab != tab) HideControls(*this, t.background, true);
    HideControls(*this, shown->background, false);
    if (tab == kAdv) {
      if (mOversampleRequest == 0) HideControls(*this, kDouble, true);
    } else if (tab == kMS) {
      const bool msMode = mMSMode;
      for (int p : {kMProc, kSProc, kMGain, kSGain, kMsolo, kSsolo}) HideControls(*this, p, !msMode);
    }
  }
  // A click on the tab already shown switches its value off; the panel and
  // its tab control stay on.
  MoveControls(*this, mCurrentPanel, 1.0);
  if (tab == kEQ) UpdateEqBands();
  SetAllControlsDirty(*this);
}

void Ferromantle::OnABSwitch(double v) {
  const int n = static_cast<int>(v);
  const int slot = std::clamp(n, 0, 1);
  if (static_cast<double>(mAB.mCurrentSlot) == v) {
    mAB.mCurrentSlot = slot;
    return;
  }
  int panel = mDirtyPanel;
  for (int tab : {kAdv, kEQ, kMS, kSettingsShow})
    if (GetParam(tab)->Value() != 0.0) {
      panel = mDirtyPanel = tab;
      break;
    }
  mAB.Store(n == 0 ? 1 : 0, panel);
  GetParam(kABCopy)->Set(n);
  MoveControls(*this, kABCopy, n, false);
  mAB.Recall(n);
  // The recall runs in id order, so the end threshold (3) was applied before
  // Link (8) and may still hold the linked value: apply it once more.
  OnParamChange(kThreshStop);
  // The recall changed parameters without a gesture: the next undo record
  // must take its old value from the recalled setting.
  mUndo.RefreshSnapshot();
  // The current slot is still the one being left, so this shows the panel
  // stored with it a moment ago.
  ShowPanel(mAB.GetPanel());
  mAB.mCurrentSlot = slot;
}
