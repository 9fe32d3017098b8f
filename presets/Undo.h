#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "framework/graphics/IUndoRecorder.h"
#include "presets/UndoRecord.h"

class IPlugBase;
class ControlSettings;

// The history of parameter changes made with the mouse in the editor.
// Records are made on mouse-up (single changes) and by the threshold lines
// (a group of records that one step undoes together); the Undo and Redo
// parameters step through them and bring back the panel each change was
// made on.
//
// Threads: Record runs on the editor's thread, the steps inside parameter
// change on whichever thread changed Undo or Redo. Every operation that
// touches the stacks or the snapshot takes the plug mutex (recursive), so a
// record and a step never interleave.
class Undo : public IUndoRecorder {
 public:
  // Single change, member of a group, member that closes a group.
  enum ERecordMode { kSingle = -1, kGroupMember = 1, kGroupClose = 0 };
  // Group ids run 1..kMaxGroupId and then start again at 1.
  static constexpr int kMaxGroupId = 98766;
  // A step trims the oldest record while its stack still holds this many.
  static constexpr std::size_t kTrimAt = 100;

  Undo();

  // Binds the plug-in and takes the first snapshot of its saved parameters.
  void Init(IPlugBase* plug);
  // The two button parameters: never recorded, grayed while empty.
  void SetButtons(int undoParam, int redoParam);
  void AttachControlSettings(ControlSettings* cs);

  // Records the parameter's current value against the snapshot. Parameters
  // that are negative, excluded or not saved are ignored.
  void Record(int param, int mode) override;
  // One step back or forth; false, with nothing changed, when the history
  // holds only its sentinel.
  bool DoUndo();
  bool DoRedo();
  // Grays each button whose history has nothing to offer. Recording and
  // stepping keep them current; the plug-in calls it once its editor is
  // built.
  void UpdateButtons();
  // The control group of the record the last step handled.
  int GetLastGroup() const { return mLastPanel; }

  // Re-reads every saved parameter into the snapshot, so that the next
  // record's old value is the value the parameter has now. Called after a
  // step, a state restore, a presets-changed notice and an A/B recall: all
  // of them change parameters without a gesture of their own.
  void RefreshSnapshot();

  const std::deque<UndoRecord>& UndoStack() const { return mUndoStack; }
  const std::deque<UndoRecord>& RedoStack() const { return mRedoStack; }
  int GroupCounter() const { return mGroupCounter; }
  void SetGroupCounter(int next) { mGroupCounter = next; }

 private:
  UndoRecord MakeSentinel() const;
  void ApplyRecord(const UndoRecord& record, bool useNew);
  bool Step(std::deque<UndoRecord>& from, std::deque<UndoRecord>& to, bool useNew);
  bool IsExcluded(int param) const;

  IPlugBase* mPlug = nullptr;
  int mUndoButton = -1, mRedoButton = -1;
  int mLastPanel = 0;
  int mGroupCounter = 1;
  std::deque<UndoRecord> mUndoStack, mRedoStack;  // newest at the front
  std::vector<int> mExcluded;
  std::vector<double> mSnapshot;
  bool mHasControlSettings = false;
  ControlSettings* mControlSettings = nullptr;
  std::int64_t mCreated = 0;
};
