#pragma once
#include "framework/graphics/IControl.h"

enum EDirection { kVertical, kHorizontal };

// The base of knobs: a vertical (upwards) or horizontal (rightwards) drag
// turns the value; gearing divides the speed, so that a drag over the
// control's height (width) times the gearing covers the whole range. The
// wheel moves it by 1 % per notch. Draws nothing itself.
class IKnobControl : public IControl {
 public:
  IKnobControl(IPlugBase* plug, IRECT rect, int paramIdx, EDirection direction = kVertical,
               double gearing = 4.0);
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) override;
  void OnMouseWheel(int x, int y, IMouseMod* mod, int d) override;
  bool Draw(IGraphics*) override { return false; }

 protected:
  EDirection mDirection;
  double mGearing;
};

// A fader with a handle image on a track of `length` pixels. The whole
// control takes the mouse, not only the handle: a click or drag puts the
// handle's centre under the pointer. Horizontal: value 0 at the left;
// vertical: value 0 at the bottom.
class IFaderControl : public IControl {
 public:
  IFaderControl(IPlugBase* plug, int x, int y, int length, int paramIdx, IBitmap* handle,
                EDirection direction = kVertical);
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) override;
  void OnMouseWheel(int x, int y, IMouseMod* mod, int d) override;
  bool Draw(IGraphics* g) override;
  // Where the handle is drawn for the current value.
  IRECT GetHandleRECT() const;
  int GetLength() const { return mLen; }

 protected:
  void SnapToMouse(int x, int y);

  int mLen;
  IBitmap mBitmap;
  EDirection mDirection;
};
