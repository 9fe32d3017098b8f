/*
 * Turns mouse gestures into changes of a control's value and places a fader's handle to match. The
 * knob is relative: each drag step adds to the value. The fader is absolute: press and drag both
 * go through SnapToMouse, which reverses the mapping of GetHandleRECT, so the two must be changed
 * together. The handlers call SetDirty once mValue is set.
 */
#include "framework/graphics/IKnobControls.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/IGraphics.h"

IKnobControl::IKnobControl(IPlugBase* plug, IRECT rect, int paramIdx, EDirection direction,
                           double gearing)
    : IControl(plug, rect, paramIdx), mDirection(direction), mGearing(gearing > 0 ? gearing : 1.0) {}

void IKnobControl::OnMouseDrag(int, int, int dX, int dY, IMouseMod*) {
  const int span = std::max(1, mDirection == kVertical ? mRECT.H() : mRECT.W());
  const int moved = mDirection == kVertical ? -dY : dX;
  // With a height of 50 and gearing 4, dragging 20 pixels up adds 20 / 200 = 0.1. The constructor
  // keeps gearing positive and span is at least 1, so the divisor is never zero.
  mValue += static_cast<double>(moved) / (static_cast<double>(span) * mGearing);
  SetDirty();
}

void IKnobControl::OnMouseWheel(int, int, IMouseMod*, int d) {
  mValue += 0.01 * d;
  SetDirty();
}

IFaderControl::IFaderControl(IPlugBase* plug, int x, int y, int length, int paramIdx,
                             IBitmap* handle, EDirection direction)
    : IControl(plug, IRECT(), paramIdx),
      mLen(length),
      mBitmap(handle ? *handle : IBitmap()),
      mDirection(direction) {
  // The base starts with an empty rectangle because the control's thickness comes from the handle
  // image, known only now.
  const int hw = mBitmap.FrameWidth(), hh = mBitmap.FrameHeight();
  mRECT = direction == kHorizontal ? IRECT(x, y, x + length, y + hh) : IRECT(x, y, x + hw, y + length);
  mTargetRECT = mRECT;
}

IRECT IFaderControl::GetHandleRECT() const {
  const int hw = mBitmap.FrameWidth(), hh = mBitmap.FrameHeight();
  // Limited here because the wheel handler adds to mValue without a limit of its own.
  const double v = std::clamp(static_cast<double>(mValue), 0.0, 1.0);
  if (mDirection == kHorizontal) {
    const int x = mRECT.L + static_cast<int>(v * (mLen - hw));
    return IRECT(x, mRECT.T, x + hw, mRECT.T + hh);
  }
  const int y = mRECT.B - hh - static_cast<int>(v * (mLen - hh));
  return IRECT(mRECT.L, y, mRECT.L + hw, y + hh);
}

void IFaderControl::SnapToMouse(int x, int y) {
  const int handle = mDirection == kHorizontal ? mBitmap.FrameWidth() : mBitmap.FrameHeight();
  // At least 1, so a handle as long as the track does not divide by zero.
  const int travel = std::max(1, mLen - handle);
  double v;
  if (mDirection == kHorizontal)
    v = static_cast<double>(x - mRECT.L - handle / 2) / travel;
  else
    v = static_cast<double>(mRECT.B - y - handle / 2) / travel;
  mValue = std::clamp(v, 0.0, 1.0);
  SetDirty();
}

void IFaderControl::OnMouseDown(int x, int y, IMouseMod*) { SnapToMouse(x, y); }

void IFaderControl::OnMouseDrag(int x, int y, int, int, IMouseMod*) { SnapToMouse(x, y); }

void IFaderControl::OnMouseWheel(int, int, IMouseMod*, int d) {
  mValue += 0.01 * d;
  SetDirty();
}

bool IFaderControl::Draw(IGraphics* g) {
  IRECT r = GetHandleRECT();
  return g->DrawBitmap(&mBitmap, &r, 1, &mBlend);
}
