#pragma once
#include <vector>

class IPlugBase;

// Two complete settings of the saved parameters, A and B, to switch between
// and copy onto each other; with panel tracking each slot also remembers the
// editor panel shown when it was stored.
//
// Threads: used inside parameter change, reset and the presets-changed
// notice, all of which hold the plug mutex; no lock of its own.
class ABCompare {
 public:
  ABCompare() = default;

  // Binds the plug-in and sizes both slots (zero-filled).
  void Init(IPlugBase* plug);
  void SetTrackPanel(bool on) { mTrackPanel = on; }

  // slot -1 is the current slot; 0 is A and every other value B.
  void Store(int slot, int panel);
  // Sets every saved parameter to the slot's value (clamped), moves its
  // controls to the stored value and runs parameter change for it. The host
  // is not told; knobs that move report their values when they next draw.
  void Recall(int slot);
  // direction < 1 copies A onto B, anything else B onto A.
  void Copy(int direction);
  // The panel stored with the current slot, -1 for none.
  int GetPanel() const { return mCurrentSlot != 0 ? mPanelB : mPanelA; }

  const std::vector<double>& Slot(int slot) const { return slot == 0 ? mSlotA : mSlotB; }

  int mCurrentSlot = 0;

 private:
  std::vector<double>& SlotFor(int slot) { return ResolveSlot(slot) == 0 ? mSlotA : mSlotB; }
  int ResolveSlot(int slot) const { return slot == -1 ? mCurrentSlot : slot; }
  int SavedCount() const;

  std::vector<double> mSlotA, mSlotB;
  IPlugBase* mPlug = nullptr;
  bool mTrackPanel = false;
  int mPanelA = -1, mPanelB = -1;
};
