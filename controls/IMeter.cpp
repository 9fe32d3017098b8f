/*
 * Draws the control's value as a filled bar. Draw asks LevelRow for the row where the bar ends,
 * and LevelRow gets the scale position from Position before placing it in the display range. The
 * range pointers are read afresh on each call, so what they point at must outlive the meter.
 */
#include "controls/IMeter.h"

#include "controls/DisplayMapping.h"
#include "framework/graphics/IGraphics.h"

IMeter::IMeter(IPlugBase* plug, IRECT rect, IColor color, const double* rangeLo,
               const double* rangeHi, bool inverted, bool dbScale, ZeroObjectHub* hub,
               double floorDb)
    : IControl(plug, rect),
      ZeroObject(hub),
      mColor(color),
      mInverted(inverted),
      mRangeLo(rangeLo),
      mRangeHi(rangeHi),
      mDbScale(dbScale),
      mFloorDb(floorDb),
      mFloorAmp(FloorAmpFromDb(floorDb)) {}

double IMeter::Position(double level) const noexcept {
  // Off the decibel scale the level is its own position, inverted or not, and the floor plays no
  // part.
  if (!mDbScale) return level;
  if (mInverted) return GainReductionPosition(level, mFloorDb, mFloorAmp);
  return DbPosition(level, mFloorAmp);
}

int IMeter::LevelRow(double level) const noexcept {
  const double pos = Position(level);
  const IRECT& r = mRECT;
  return mInverted ? HangingRow(pos, *mRangeLo, *mRangeHi, r.T, r.B)
                   : RisingRow(pos, *mRangeLo, *mRangeHi, r.T, r.B);
}

bool IMeter::Draw(IGraphics* g) {
  const IRECT& r = mRECT;
  const int y = LevelRow(GetValue());
  IRECT bar = mInverted ? IRECT(r.L, r.T, r.R, y) : IRECT(r.L, y, r.R, r.B);
  const IColor color = mColor.Get();
  g->FillIRect(&color, &bar);
  return true;
}
