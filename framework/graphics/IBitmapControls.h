#pragma once
#include "framework/graphics/IControl.h"

// Draws one frame of a bitmap strip: the frame that mValue selects,
// round(mValue * (N - 1)) + 1. Its rectangle is (x, y, x + W, y + H / N).
class IBitmapControl : public IControl {
 public:
  IBitmapControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap,
                 IChannelBlend::EBlendMethod blend = IChannelBlend::kBlendNone);
  IBitmapControl(IPlugBase* plug, int x, int y, IBitmap* bitmap,
                 IChannelBlend::EBlendMethod blend = IChannelBlend::kBlendNone)
      : IBitmapControl(plug, x, y, -1, bitmap, blend) {}
  bool Draw(IGraphics* g) override;
  // The 1-based frame mValue selects.
  int CurrentFrame() const;
  const IBitmap& GetBitmap() const { return mBitmap; }

 protected:
  IBitmap mBitmap;
};

// A click steps the value through the frames: by 1 / (N - 1), back to 0
// after the last; with a single frame each click adds 1 and a value above
// 1.001 wraps to 0 (so it alternates 0, 1). A double click is a click.
class ISwitchControl : public IBitmapControl {
 public:
  ISwitchControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap,
                 IChannelBlend::EBlendMethod blend = IChannelBlend::kBlendNone)
      : IBitmapControl(plug, x, y, paramIdx, bitmap, blend) {}
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;
};

// A momentary button: 1 while the mouse is held down on it, 0 on release.
class IContactControl : public ISwitchControl {
 public:
  IContactControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap)
      : ISwitchControl(plug, x, y, paramIdx, bitmap) {}
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseUp(int x, int y, IMouseMod* mod) override;
};

// A switch whose bitmap covers a larger area when on: while off (mValue
// below 0.5) it draws nothing and only targetArea takes the mouse; while
// on it draws the bitmap and its whole rectangle takes the mouse.
class IBitmapOverlayControl : public ISwitchControl {
 public:
  IBitmapOverlayControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap,
                        IRECT* targetArea,
                        IChannelBlend::EBlendMethod blend = IChannelBlend::kBlendNone);
  bool Draw(IGraphics* g) override;

 protected:
  IRECT mTargetArea;
};
