#pragma once
#include "controls/RelaxedColor.h"
#include "framework/graphics/IControl.h"
#include "framework/plug/Relaxed.h"
#include "core/ZeroObject.h"

class IGraphics;
class IPlugBase;

// A band between two levels that the audio thread keeps in the plug-in
// object (a slow peak above, an RMS level below), read afresh at every draw.
// It is never dirty itself: it is drawn with the meter and the scale that
// share its rectangle.
//
// Threads: the levels are written by the audio thread, the floor and colour
// by the parameter change; Draw reads them on the editor's thread.
class IMeterRange : public IControl, public ZeroObject {
 public:
  IMeterRange(IPlugBase* plug, IRECT rect, IColor color, const Relaxed<double>* upperLevel,
              const Relaxed<double>* lowerLevel, const double* rangeLo, const double* rangeHi,
              int inset, bool dbScale, ZeroObjectHub* hub, double floorDb);

  bool Draw(IGraphics* g) override;

  void SetFloor(double floorDb, double floorAmp) noexcept {
    mFloorDb = floorDb;
    mFloorAmp = floorAmp;
  }
  int LevelRow(double level) const noexcept;

  RelaxedColor mColor;
  const Relaxed<double>* mLowerLevel;
  const Relaxed<double>* mUpperLevel;
  const double* mRangeLo;
  const double* mRangeHi;
  int mInset;
  bool mDbScale;
  Relaxed<double> mFloorDb;
  Relaxed<double> mFloorAmp;
};
