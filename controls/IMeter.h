#pragma once
#include "controls/RelaxedColor.h"
#include "framework/graphics/IControl.h"
#include "framework/plug/Relaxed.h"
#include "core/ZeroObject.h"

class IGraphics;
class IPlugBase;

// A level meter: a bar that rises from the bottom to the level, or in
// gain-reduction mode hangs from the top by the amount removed. The level is
// the control's own value, a linear amplitude in [0, 1] that the audio thread
// hands over once per block through SetValueFromPlug.
//
// Threads: SetValueFromPlug on the audio thread; the floor and the colour on
// the thread of the parameter change; Draw on the editor's thread. Every
// value crossing between them is a relaxed atomic.
class IMeter : public IControl, public ZeroObject {
 public:
  IMeter(IPlugBase* plug, IRECT rect, IColor color, const double* rangeLo, const double* rangeHi,
         bool inverted, bool dbScale, ZeroObjectHub* hub, double floorDb);

  bool Draw(IGraphics* g) override;

  // The decibel floor and its amplitude, written together by the dB Scale
  // change (the amplitude is computed once by the caller for every display).
  void SetFloor(double floorDb, double floorAmp) noexcept {
    mFloorDb = floorDb;
    mFloorAmp = floorAmp;
  }

  // The level's position on the scale, 0 at the bottom and 1 at the top.
  double Position(double level) const noexcept;
  // The row where the bar ends for a level: the top of a rising bar, the
  // bottom of a hanging one.
  int LevelRow(double level) const noexcept;

  RelaxedColor mColor;
  bool mInverted;
  const double* mRangeLo;
  const double* mRangeHi;
  bool mDbScale;
  Relaxed<double> mFloorDb;
  Relaxed<double> mFloorAmp;
};
