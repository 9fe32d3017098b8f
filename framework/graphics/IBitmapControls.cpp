/*
 * Bitmap controls whose picture follows mValue. A mouse handler changes mValue and calls SetDirty,
 * which limits it, sends it to a bound parameter and marks the control for repainting; Draw later
 * turns the value into a frame. The overlay also sets its mouse area inside Draw, so that area
 * follows a new value only after the next repaint.
 */
#include "framework/graphics/IBitmapControls.h"

#include <cmath>

#include "framework/graphics/IGraphics.h"

namespace {
IRECT FrameRect(int x, int y, const IBitmap* bitmap) {
  if (!bitmap) return IRECT(x, y, x, y);
  return IRECT(x, y, x + bitmap->FrameWidth(), y + bitmap->FrameHeight());
}
}  // namespace

IBitmapControl::IBitmapControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap,
                               IChannelBlend::EBlendMethod blend)
    : IControl(plug, FrameRect(x, y, bitmap), paramIdx, IChannelBlend(blend)),
      mBitmap(bitmap ? *bitmap : IBitmap()) {}

int IBitmapControl::CurrentFrame() const {
  const int n = mBitmap.N;
  if (n <= 1) return 1;
  // Adding 0.5 before the floor rounds to the nearest frame: with N = 5 and mValue = 0.6,
  // floor(2.9) is 2, which gives frame 3.
  const int f = static_cast<int>(std::floor(0.5 + mValue * (n - 1)));
  if (f < 0) return 1;
  if (f >= n) return n;
  return f + 1;
}

bool IBitmapControl::Draw(IGraphics* g) {
  return g->DrawBitmap(&mBitmap, &mRECT, CurrentFrame(), &mBlend);
}

void ISwitchControl::OnMouseDown(int, int, IMouseMod*) {
  if (mBitmap.N < 2) {
    mValue += 1.0;
  } else {
    mValue += 1.0 / static_cast<double>(mBitmap.N - 1);
  }
  // The margin above 1 keeps accumulated rounding from skipping the last frame: with N = 4 the
  // steps are 1/3, 2/3, 1, and then 1.333 wraps to 0.
  if (mValue > 1.001) mValue = 0.0;
  SetDirty();
}

void ISwitchControl::OnMouseDblClick(int x, int y, IMouseMod* mod) { OnMouseDown(x, y, mod); }

void IContactControl::OnMouseDown(int, int, IMouseMod*) {
  mValue = 1.0;
  SetDirty();
}

void IContactControl::OnMouseUp(int, int, IMouseMod*) {
  mValue = 0.0;
  SetDirty();
}

IBitmapOverlayControl::IBitmapOverlayControl(IPlugBase* plug, int x, int y, int paramIdx,
                                             IBitmap* bitmap, IRECT* targetArea,
                                             IChannelBlend::EBlendMethod blend)
    : ISwitchControl(plug, x, y, paramIdx, bitmap, blend),
      mTargetArea(targetArea ? *targetArea : mRECT) {
  mTargetRECT = mTargetArea;
}

bool IBitmapOverlayControl::Draw(IGraphics* g) {
  if (mValue < 0.5) {
    mTargetRECT = mTargetArea;
    return true;  // closed: only the target area is live
  }
  mTargetRECT = mRECT;
  return IBitmapControl::Draw(g);
}
