#include "presets/Undo.h"

#include <algorithm>

#include "framework/graphics/IGraphics.h"
#include "framework/platform/IPlatform.h"
#include "framework/plug/IPlugBase.h"
#include "core/ControlSettings.h"

Undo::Undo() : mCreated(DefaultPlatform().WallClockSeconds()) {
  mUndoStack.push_back(MakeSentinel());
  mRedoStack.push_back(MakeSentinel());
}

UndoRecord Undo::MakeSentinel() const {
  UndoRecord r;
  r.mParam = -1;
  r.mGroup = -1;
  r.mPanel = 0;
  r.mTime = mCreated;
  return r;
}

void Undo::Init(IPlugBase* plug) {
  mPlug = plug;
  mSnapshot.assign(static_cast<size_t>(plug->SavedParamCount()) + 1, 0.0);
  RefreshSnapshot();
}

void Undo::SetButtons(int undoParam, int redoParam) {
  mUndoButton = undoParam;
  mRedoButton = redoParam;
  mExcluded.push_back(undoParam);
  mExcluded.push_back(redoParam);
}

void Undo::AttachControlSettings(ControlSettings* cs) {
  mControlSettings = cs;
  mHasControlSettings = cs != nullptr;
}

bool Undo::IsExcluded(int param) const {
  return std::find(mExcluded.begin(), mExcluded.end(), param) != mExcluded.end();
}

void Undo::RefreshSnapshot() {
  if (!mPlug) return;
  WDL_MutexLock lock(mPlug->GetMutexPtr());
  const int n = std::min(mPlug->SavedParamCount(), static_cast<int>(mSnapshot.size()));
  for (int i = 0; i < n; ++i) mSnapshot[static_cast<size_t>(i)] = mPlug->GetParam(i)->Value();
}

void Undo::Record(int param, int mode) {
  if (!mPlug) return;
  // The editor's thread records while the host's thread may be stepping.
  WDL_MutexLock lock(mPlug->GetMutexPtr());
  if (param < 0 || IsExcluded(param) || param >= mPlug->SavedParamCount()) return;
  if (param >= static_cast<int>(mSnapshot.size())) return;

  const IParam* p = mPlug->GetParam(param);
  UndoRecord r;
  r.mParam = param;
  r.mTime = DefaultPlatform().WallClockSeconds();
  r.mNewValue = p->Value();
  r.mOldValue = mSnapshot[static_cast<size_t>(param)];
  r.mType = static_cast<std::uint32_t>(p->Type());
  r.mPanel = mHasControlSettings ? mControlSettings->GetGroup() : -1;
  if (mode == kSingle) {
    r.mGroup = -1;
  } else {
    r.mGroup = mGroupCounter;
    if (mode == kGroupClose) {
      if (mGroupCounter >= kMaxGroupId) mGroupCounter = 0;
      ++mGroupCounter;
    }
  }
  mUndoStack.push_front(r);
  // Members of a group all take their old values from the snapshot taken
  // before the group began; only the closing record moves it on.
  if (mode != kGroupMember) RefreshSnapshot();
  UpdateButtons();
}

void Undo::ApplyRecord(const UndoRecord& record, bool useNew) {
  if (record.IsSentinel()) return;
  const IParam* param = mPlug->GetParam(record.mParam);
  // A record made before a narrower range set was chosen may lie above the
  // range's top; normalised as it is, it would count as its negative where
  // the range starts below zero. Limited first, it lands on the top.
  const double recorded = useNew ? record.mNewValue : record.mOldValue;
  const double v = param->Limit(recorded);
  if (IGraphics* gui = mPlug->GetGUI()) gui->SetParameterFromPlug(record.mParam, v, false);
  mPlug->SetParameterFromGUI(record.mParam, param->GetNormalized(v));
  if (mHasControlSettings) mControlSettings->ShowGroup(record.mPanel, false, true, -1);
}

bool Undo::Step(std::deque<UndoRecord>& from, std::deque<UndoRecord>& to, bool useNew) {
  if (!mPlug) return false;
  WDL_MutexLock lock(mPlug->GetMutexPtr());
  // Nothing to step over: copying the sentinel across would offer a step
  // on the other side that applies nothing either.
  if (from.front().IsSentinel()) {
    UpdateButtons();
    return false;
  }
  for (;;) {
    const UndoRecord front = from.front();
    to.push_front(front);
    mLastPanel = front.mPanel;
    ApplyRecord(front, useNew);
    bool removed = false;
    // A stack is never emptied: its last record (the sentinel, or after
    // trimming the oldest record left) stays.
    if (from.size() >= 2) {
      from.pop_front();
      removed = true;
      if (from.size() >= kTrimAt) from.pop_back();
    }
    if (front.mGroup < 0 || !removed || from.front().mGroup != front.mGroup) break;
  }
  RefreshSnapshot();
  UpdateButtons();
  return true;
}

bool Undo::DoUndo() { return Step(mUndoStack, mRedoStack, false); }

bool Undo::DoRedo() { return Step(mRedoStack, mUndoStack, true); }

void Undo::UpdateButtons() {
  IGraphics* gui = mPlug ? mPlug->GetGUI() : nullptr;
  if (!gui) return;
  // An unset button index would address every unbound control.
  if (mUndoButton >= 0) gui->GrayOutControl(mUndoButton, mUndoStack.size() < 2);
  if (mRedoButton >= 0) gui->GrayOutControl(mRedoButton, mRedoStack.size() < 2);
}
