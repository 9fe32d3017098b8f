#pragma once
#include "framework/graphics/IControl.h"
#include "framework/plug/Relaxed.h"
#include "core/ZeroObject.h"

class IUndoRecorder;

// Horizontal lines across a display, one per parameter, that the user drags
// up and down. Dragging moves the parameter's own controls (its knob then
// carries the value into the plug-in when it draws); releasing records
// every line's parameter in the undo history as one group.
//
// Threads: the editor's thread, but for the floor, which a parameter change
// sets on its own thread (a relaxed atomic). Draw reads the parameters'
// values without the plug mutex.
class HLineControl : public IControl, public ZeroObject {
 public:
  static constexpr int kMaxLines = 128;
  static constexpr int kGrabDistance = 8;

  // Creates line 0 for param0. rangeLo/rangeHi point at the shared display
  // range; positions are on the decibel scale above floorDb when dbDisplay.
  HLineControl(IPlugBase* plug, IRECT rect, const IColor* color0, int param0,
               const double* rangeLo, const double* rangeHi, IUndoRecorder* undo, bool dbDisplay,
               ZeroObjectHub* hub, double scale, double lineScale0, double floorDb);

  // Adds a line for param (also an auxiliary parameter of the control).
  // At most kMaxLines lines.
  void AddLine(int param, const IColor* color);

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseUp(int x, int y, IMouseMod* mod) override;
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) override;
  bool Draw(IGraphics* g) override;

  // Turns a y into the line parameter's value and moves its controls; a y
  // past the parameter's range is pulled back to the range's end.
  void SetLineFromY(int y, int line);

  // The parameters hold decibels rather than amplitudes.
  void SetParamInDb(bool inDb) { mParamInDb = inDb; }
  // Bottom of the decibel scale; 10^(floorDb/20), or 0 at -300 dB and below.
  void SetFloor(double floorDb, double floorAmp) {
    mFloorDb = floorDb;
    mFloorAmp = floorAmp;
  }
  double FloorDb() const { return mFloorDb; }
  double FloorAmp() const { return mFloorAmp; }

  int NLines() const { return mLastLine + 1; }
  int LineParam(int line) const { return mLineParam[line]; }
  int LineY(int line) const { return mLineY[line]; }
  int DrawnY(int line) const { return mDrawnY[line]; }
  bool IsLineHidden(int line) const { return mLineHidden[line]; }
  bool IsLineLocked(int line) const { return mLineLocked[line]; }
  void SetLineHidden(int line, bool hidden) { mLineHidden[line] = hidden; }
  void SetLineLocked(int line, bool locked) { mLineLocked[line] = locked; }
  bool IsDragging() const { return mDragging; }
  int DragLine() const { return mDragLine; }

  // Position 0..1 on the display of a parameter value, and the y it is drawn at.
  double PositionOf(double value) const;
  int YOfPosition(double pos, int line) const;

 private:
  void GrabOrDrag(int y);
  // Sends every value a drag left only in the controls to its parameter.
  void PushPendingValues();

  IColor mLineColor[kMaxLines];
  int mLastLine = 0;
  const double* mRangeLo;
  const double* mRangeHi;
  int mLineParam[kMaxLines] = {};
  int mLineY[kMaxLines] = {};
  int mGrabDistance = kGrabDistance;
  double mScale;
  bool mDbDisplay;
  bool mParamInDb = false;
  double mRangeKey = 0.0;
  Relaxed<double> mFloorDb;
  Relaxed<double> mFloorAmp;
  bool mLineHidden[kMaxLines] = {};
  bool mLineLocked[kMaxLines] = {};
  double mLineScale[kMaxLines] = {};
  double mLinePos[kMaxLines] = {};
  int mDrawnY[kMaxLines] = {};
  bool mDragging = false;
  int mDragLine = -1;
  IUndoRecorder* mUndo;
  // Nothing drawn yet: the first draw computes every line.
  bool mDrawnOnce = false;
  // The value a drag gave each line's controls, until it reaches the parameter.
  double mPendingValue[kMaxLines] = {};
  bool mHasPending[kMaxLines] = {};
};
