/*
 * Draws horizontal lines whose heights show parameter values, and lets the mouse drag them. Draw
 * takes each value through PositionOf and YOfPosition to a pixel row; a drag goes the other way
 * through GrabOrDrag and SetLineFromY, which passes the value to the graphics and keeps it as
 * pending. Releasing the mouse pushes the pending values to the plug-in and only then records
 * undo. Each line has two rows: mLineY, where the mouse can grab it, and mDrawnY, where its bar is
 * painted.
 */
#include "controls/HLineControl.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/IGraphics.h"
#include "framework/graphics/IUndoRecorder.h"
#include "framework/plug/IPlugBase.h"
#include "core/FastMath.h"

namespace {
constexpr double kLog10OfE = 0.4342944819032518;
// Below this change a line's position counts as unchanged.
constexpr double kMoveTolerance = 2.22045e-13;
// The smallest amplitude the lines tell from silence (-300 dB).
constexpr double kAmpFloor = 1e-15;

double FloorAmpOf(double floorDb) { return floorDb > -300.0 ? FastExpd(floorDb * kDbToNeper) : 0.0; }
double Log10(double x) { return FastLog(static_cast<float>(x)) * kLog10OfE; }
}  // namespace

HLineControl::HLineControl(IPlugBase* plug, IRECT rect, const IColor* color0, int param0,
                           const double* rangeLo, const double* rangeHi, IUndoRecorder* undo,
                           bool dbDisplay, ZeroObjectHub* hub, double scale, double lineScale0,
                           double floorDb)
    : IControl(plug, rect, -1),
      ZeroObject(hub),
      mRangeLo(rangeLo),
      mRangeHi(rangeHi),
      mScale(scale),
      mDbDisplay(dbDisplay),
      mFloorDb(floorDb),
      mFloorAmp(FloorAmpOf(floorDb)),
      mUndo(undo) {
  for (IColor& c : mLineColor) c = IColor(255, 0, 0, 0);
  mLineColor[0] = color0 ? *color0 : IColor(255, 0, 0, 0);
  mLineParam[0] = param0;
  mLineY[0] = rect.T;
  mLineScale[0] = lineScale0;
}

void HLineControl::AddLine(int param, const IColor* color) {
  // A line beyond the limit is dropped before its parameter is registered, so no auxiliary
  // parameter is left without a line.
  if (mLastLine + 1 >= kMaxLines) return;
  AddAuxParam(param);
  const int i = ++mLastLine;
  mLineColor[i] = color ? *color : IColor(255, 0, 0, 0);
  mLineY[i] = mRECT.T;
  mLineHidden[i] = mLineLocked[i] = false;
  mLineParam[i] = param;
  mLineScale[i] = 1.0;
}

double HLineControl::PositionOf(double v) const {
  double a = v;
  if (mParamInDb) a = v > -300.0 ? FastExpd(v * kDbToNeper) : 0.0;
  if (!mDbDisplay) return a;
  const double floor = mFloorAmp.load();
  if (a <= floor) return 0.0;
  // A floor of 0 would make both logarithms infinite, so the smallest amplitude stands in for it.
  // With a floor of 0.001, a value of -20 dB becomes 0.1 and lands at 2 / 3.
  const double floorAmp = std::max(floor, kAmpFloor);
  return Log10(a / floorAmp) / Log10(1.0 / floorAmp);
}

int HLineControl::YOfPosition(double pos, int line) const {
  const double lo = *mRangeLo, hi = *mRangeHi;
  const int T = mRECT.T, B = mRECT.B;
  // The quotient equals (p - lo) / (hi - lo) for the scaled position p, so hi must be neither 0
  // nor equal to lo. With T 0, B 100 and a range of 0 to 2, p = 1.5 gives row 25.
  int y = static_cast<int>(B - ((mScale * pos * mLineScale[line] - lo) / hi / (1.0 - lo / hi)) *
                                   (B - T));
  if (y < T + 1)
    y = T + 1;
  else if (y > B - 1)
    y = B - 1;
  return y;
}

bool HLineControl::Draw(IGraphics* g) {
  const double lo = *mRangeLo, hi = *mRangeHi;
  // Folds both range ends into one number, so that a zoom moves the lines even when no parameter
  // has changed.
  const double key = (lo * lo + 1.0) * (hi * hi + 1.0);
  for (int i = 0; i <= mLastLine; ++i) {
    const IParam* p = mPlug->GetParam(mLineParam[i]);
    const double pos = PositionOf(p ? p->Value() : 0.0);
    if (!mDrawnOnce || std::fabs(pos - mLinePos[i]) > kMoveTolerance ||
        std::fabs(key - mRangeKey) > kMoveTolerance) {
      // A dragged line keeps the mouse's y until its value actually moves.
      mLineY[i] = mDrawnY[i] = YOfPosition(pos, i);
      mLinePos[i] = pos;
    }
    if (!mLineHidden[i]) {
      IRECT bar(mRECT.L, mDrawnY[i] - 2, mRECT.R, mDrawnY[i] + 2);
      g->FillIRect(&mLineColor[i], &bar);
    }
  }
  mDrawnOnce = true;
  mRangeKey = key;
  return true;
}

// Serves both press and drag, so a drag that starts on empty space picks up the first unlocked
// line it comes near. Where lines overlap, the lowest index wins. Once a line is held, mDragLine
// keeps the others from being grabbed, however close the mouse passes.
void HLineControl::GrabOrDrag(int y) {
  for (int i = 0; i <= mLastLine; ++i) {
    const bool near = mLineY[i] - mGrabDistance < y && y < mLineY[i] + mGrabDistance;
    const bool grab = near && !mLineLocked[i] && mDragLine == -1;
    const bool held = mDragging && i == mDragLine;
    if (grab || held) {
      mLineY[i] = y;
      mDragging = true;
      mDragLine = i;
      SetLineFromY(y, i);
      return;
    }
  }
}

void HLineControl::OnMouseDown(int, int y, IMouseMod*) { GrabOrDrag(y); }

void HLineControl::OnMouseDrag(int, int y, int, int, IMouseMod*) { GrabOrDrag(y); }

void HLineControl::SetLineFromY(int y, int line) {
  const int p = mLineParam[line];
  IParam* param = mPlug->GetParam(p);
  if (!param) return;
  SetDirty(false);
  const double T = mRECT.T, B = mRECT.B;
  double a;
  if (mDbDisplay) {
    const double floorAmp = std::max(mFloorAmp.load(), kAmpFloor);
    const double f = (y - B) / (T - B);
    // Inverts the decibel branch of PositionOf, with f running from 0 at the bottom to 1 at the
    // top. Halfway up with a floor of 0.001 this gives about 0.0316, or -30 dB.
    a = floorAmp * std::pow(10.0, f * Log10(1.0 / floorAmp));
  } else {
    const double lo = *mRangeLo, hi = *mRangeHi;
    // A mean of the range ends weighted by distance: row 25 of 0..100 over a range of 0 to 2 gives
    // 1.5 at scale 1.
    a = (hi * (B - y) + lo * (y - T)) / ((B - T) * mScale);
  }
  double v = a;
  if (mParamInDb) {
    const float mag = static_cast<float>(std::fabs(a));
    v = mag <= static_cast<float>(kAmpFloor) ? -300.0 : FastLog(mag) * kNeperToDb;
  }
  v /= mLineScale[line];
  const double lo = param->GetMin(), hi = param->GetMax();
  if (v < lo || v > hi) {
    // Beyond the range the line stops where the range ends.
    const int yMin = YOfPosition(PositionOf(lo), line);
    const int yMax = YOfPosition(PositionOf(hi), line);
    // Rows grow downwards, so the parameter's minimum normally has the larger row; std::clamp
    // needs its bounds in ascending order.
    mLineY[line] = std::clamp(mLineY[line], std::min(yMin, yMax), std::max(yMin, yMax));
    v = std::clamp(v, lo, hi);
  }
  // Kept in the parameter's own units; PushPendingValues normalizes it on release.
  mPendingValue[line] = v;
  mHasPending[line] = true;
  if (IGraphics* g = GetGUI()) g->SetParameterFromPlug(p, v, false);
}

void HLineControl::PushPendingValues() {
  for (int i = 0; i <= mLastLine; ++i) {
    if (!mHasPending[i]) continue;
    // Cleared before the push, so a later release cannot send an old value again.
    mHasPending[i] = false;
    IParam* param = mPlug->GetParam(mLineParam[i]);
    if (!param) continue;
    const double n = param->GetNormalized(mPendingValue[i]);
    // The knob may have carried it over already in a draw since the drag.
    if (std::fabs(param->GetNormalized() - n) > 1e-12) mPlug->SetParameterFromGUI(mLineParam[i], n);
    // The bar follows at the next frame.
    SetDirty(false);
  }
}

void HLineControl::OnMouseUp(int, int, IMouseMod*) {
  mDragging = false;
  // Without this reset no other line could be grabbed on the next press.
  mDragLine = -1;
  // A release within the same frame as the last drag would otherwise record
  // the values from before the drag: the knobs push only when they draw.
  PushPendingValues();
  if (mLastLine >= 1 && mUndo) {
    for (int i = mLastLine; i >= 1; --i) mUndo->Record(mLineParam[i], 1);
    mUndo->Record(mLineParam[0], 0);
  }
}
