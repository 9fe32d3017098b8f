#pragma once
#include <vector>

#include "core/ZeroObject.h"

class IPlugBase;

// One registration: a parameter whose bound controls are shown and hidden
// together, and the groups it belongs to (possibly none).
struct ControlSettingsEntry {
  int mParam = -1;
  std::vector<int> mGroups;
};

// The editor's control groups: which parameter-bound controls form which
// panel. Showing a group hides every other registered control (or only
// touches the group's own), so a panel switch is one call.
//
// Threads: no lock of its own. Called under the plug mutex from parameter
// change, or on the editor's thread from the presets-changed notice; it
// writes hidden flags that the editor's timer reads when it draws.
class ControlSettings : public ZeroObject {
 public:
  ControlSettings() = default;

  // Registers param in a single group.
  void AddControl(IPlugBase* plug, int param, int group);
  // Registers param in the first count groups of the array (count 0: in no
  // group, so that only "show/hide the others" reaches it).
  void AddControl(IPlugBase* plug, int param, const int* groups, int count);

  // For each registration in order: a member of group gets hide; with
  // others, every non-member gets the opposite; a member of group 0 always
  // ends visible. except (unless -1) cancels a match seen before it in an
  // entry's list, and a later match of group cancels except again.
  void ShowGroup(int group, bool hide, bool others, int except);

  // The group last shown, -1 after a hide; 0 until the first ShowGroup.
  int GetGroup() const { return mCurrentGroup; }
  int Count() const { return mCount; }
  const ControlSettingsEntry& Entry(int i) const { return mEntries[static_cast<size_t>(i)]; }

 private:
  void Hide(int param, bool hide);

  IPlugBase* mPlug = nullptr;
  int mCount = 0;
  int mCurrentGroup = 0;
  std::vector<ControlSettingsEntry> mEntries;
};

// The panel formed by a control group, named by the id of the panel's
// switch parameter (kSettingsShow, kAdv, kMS, kEQ), or -1 for a group that
// forms none
// (an undo record made while no panel group was shown).
int PanelForHistorySlot(int group);
