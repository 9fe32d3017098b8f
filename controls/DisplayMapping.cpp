/*
 * Turns linear levels and gain reductions into scale positions through the table logarithm, then
 * positions into pixel rows. The floor amplitude is passed in, so a caller can compute it once
 * with FloorAmpFromDb, but floorDb and floorAmp must then describe the same floor. Both row
 * functions end in ClampRow, which absorbs positions outside the displayed range.
 */
#include "controls/DisplayMapping.h"

#include "core/FastMath.h"

namespace {
constexpr double kLnToLog10 = 0.4342944819032518;
// Positions this close to 0 are rounding residue of a reduction of nothing.
constexpr double kPositionEpsilon = 2.22045e-13;
constexpr float kTinyMagnitude = 1e-15f;
}  // namespace

double FloorAmpFromDb(double floorDb) noexcept {
  if (floorDb <= -300.0) return 0.0;
  return FastExpd(floorDb * kDbToNeper);
}

double TableDecibels(float magnitude) noexcept {
  if (!(magnitude > kTinyMagnitude)) return -300.0;
  return static_cast<double>(FastLog(magnitude)) * kNeperToDb;
}

double DbPosition(double level, double floorAmp) noexcept {
  // The negated tests also catch NaN and a zero floor before the division. With a floor of 0.001,
  // a level of 0.1 gives 2 / 3.
  if (!(level > floorAmp) || !(floorAmp > 0.0)) return 0.0;
  const double above = static_cast<double>(FastLog(static_cast<float>(level / floorAmp))) * kLnToLog10;
  const double span = static_cast<double>(FastLog(static_cast<float>(1.0 / floorAmp))) * kLnToLog10;
  return above / span;
}

double GainReductionPosition(double reduction, double floorDb, double floorAmp) noexcept {
  if (reduction > 1.0 - floorAmp) return 1.0;
  const float remaining = static_cast<float>(reduction > 1.0 ? reduction - 1.0 : 1.0 - reduction);
  // At a -60 dB floor, a reduction of 0.5 leaves -6.02 dB, so about 0.1.
  const double pos = TableDecibels(remaining) / floorDb;
  return pos < kPositionEpsilon ? 0.0 : pos;
}

namespace {
int ClampRow(double y, int top, int bottom) noexcept {
  if (!(y >= top)) y = top;  // also a NaN position, so the cast stays defined
  if (y > bottom) y = bottom;
  return static_cast<int>(y);
}
}  // namespace

int RisingRow(double pos, double lo, double hi, int top, int bottom) noexcept {
  const double h = bottom - top;
  return ClampRow(bottom - (pos - lo) / (hi - lo) * h, top, bottom);
}

int HangingRow(double pos, double lo, double hi, int top, int bottom) noexcept {
  const double h = bottom - top;
  // The range is mirrored to 1-hi..1-lo, so with hi at 1 a position of 0 sits at the top.
  return ClampRow(top + (pos - (1.0 - hi)) / (hi - lo) * h, top, bottom);
}
