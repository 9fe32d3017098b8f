#pragma once

// What the editor needs of the plug-in's undo history: after a mouse
// gesture on a parameter-bound control ends, the editor records it.
// group -1 records the parameter alone.
class IUndoRecorder {
 public:
  virtual ~IUndoRecorder() = default;
  virtual void Record(int param, int group) = 0;
};
