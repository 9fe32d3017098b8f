#pragma once
#include <string>

#include "framework/graphics/IControl.h"
#include "framework/plug/Relaxed.h"
#include "core/ZeroObject.h"

class IGraphics;
class IPlugBase;

// A numeric level readout in decibels with peak hold: the reading jumps up
// with the level at once and falls back by a fixed share per update. A
// click or drag on it clears the held peaks of every readout and follower.
//
// Threads: SetValueFromPlug on the audio thread; Draw and the mouse on the
// editor's thread; the clear message on whatever thread sends it. The held
// value is a relaxed atomic; a clear that lands between the audio thread's
// read and write of it is undone by that write, which only the display sees.
class ITextVU : public IControl, public ZeroObject {
 public:
  ITextVU(IPlugBase* plug, IRECT rect, const IText* style, int frameRate, IColor background,
          bool showSign, ZeroObjectHub* hub, double seconds);

  void SetValueFromPlug(double level) override;
  bool Draw(IGraphics* g) override;
  // Redrawn at every frame: the reading decays even while nothing arrives.
  bool IsDirty() override { return true; }
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) override;
  void OnMouseUp(int /*x*/, int /*y*/, IMouseMod* /*mod*/) override {}

  // The reading in decibels as the readout shows it (before sign handling).
  double Reading() const noexcept;
  // The text and the text colour the next draw uses.
  std::string Text() const;
  IColor TextColor() const noexcept;

  IText mTextStyle;
  Relaxed<double> mHeld{0.0};
  double mDecay;
  double mFloorAmp;
  double mFloorDb = -60.0;
  IColor mBackground;
  IColor mNormalColor;
  bool mCompact = false;
  bool mShowSign;
  bool mGainReduction = false;

 private:
  void ClearHeld();
};
