#include "controls/IMeterRange.h"

#include "controls/DisplayMapping.h"
#include "framework/graphics/IGraphics.h"

IMeterRange::IMeterRange(IPlugBase* plug, IRECT rect, IColor color,
                         const Relaxed<double>* upperLevel, const Relaxed<double>* lowerLevel,
                         const double* rangeLo, const double* rangeHi, int inset, bool dbScale,
                         ZeroObjectHub* hub, double floorDb)
    : IControl(plug, rect),
      ZeroObject(hub),
      mColor(color),
      mLowerLevel(lowerLevel),
      mUpperLevel(upperLevel),
      mRangeLo(rangeLo),
      mRangeHi(rangeHi),
      mInset(inset),
      mDbScale(dbScale),
      mFloorDb(floorDb),
      mFloorAmp(FloorAmpFromDb(floorDb)) {}

int IMeterRange::LevelRow(double level) const noexcept {
  const double pos = mDbScale ? DbPosition(level, mFloorAmp) : level;
  const IRECT& r = mRECT;
  return RisingRow(pos, *mRangeLo, *mRangeHi, r.T, r.B);
}

bool IMeterRange::Draw(IGraphics* g) {
  const IRECT& r = mRECT;
  // With the RMS above the slow peak the band's top lies below its bottom;
  // the fill treats such a rectangle as empty, so the band simply vanishes.
  IRECT band(r.L + mInset, LevelRow(mUpperLevel->load()), r.R - mInset,
                   LevelRow(mLowerLevel->load()));
  const IColor color = mColor.Get();
  g->FillIRect(&color, &band);
  return true;
}
