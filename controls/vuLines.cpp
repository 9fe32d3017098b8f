/*
 * Draws a scale of short horizontal ticks at both sides with a label between them. The constructor
 * copies the table and makes the labels, Recalc turns levels into rows, and DrawnLines thins out
 * crowded rows at each Draw. Draw uses the stored rows, so Recalc must run again after a change of
 * rectangle, floor or offset.
 */
#include "controls/vuLines.h"

#include <algorithm>
#include <cmath>

#include "controls/DisplayMapping.h"
#include "framework/graphics/IGraphics.h"
#include "framework/plug/NumberText.h"

namespace {
constexpr double kWholeEpsilon = 2.22045e-10;
constexpr int kLabelHalfWidth = 12;
constexpr double kEdgeGap = 3.0;
constexpr double kLabelGap = 10.0;

std::string LabelFor(double db) {
  const double fraction = std::fabs(db - std::trunc(db));
  return FixedText(db, fraction > kWholeEpsilon ? 1 : 0, 2);
}
}  // namespace

vuLines::vuLines(IPlugBase* plug, IRECT rect, IColor color, const IText* style,
                 const double* table, int count, bool dbScale, ZeroObjectHub* hub, double offsetDb,
                 double floorDb)
    : IControl(plug, rect),
      ZeroObject(hub),
      mTickY(static_cast<size_t>(std::max(count, 0))),
      mFloorDb(floorDb),
      mOffsetDb(offsetDb),
      mFloorAmp(FloorAmpFromDb(floorDb)),
      mCount(std::max(count, 0)),
      mTextStyle(style ? *style : IText()),
      mColor(color),
      mDbScale(dbScale) {
  mTickDb.assign(table, table + mCount);
  // The labels keep the table's own values; mOffsetDb moves only the rows.
  for (double db : mTickDb) mLabels.push_back(LabelFor(db));
  Recalc();
}

void vuLines::Recalc() {
  const IRECT& r = mRECT;
  const double top = r.T, bottom = r.B;
  const double floorDb = mFloorDb, floorAmp = mFloorAmp;
  for (int i = 0; i < mCount; ++i) {
    const double d = mTickDb[static_cast<size_t>(i)] - mOffsetDb;
    double y;
    if (mDbScale) {
      // With rows 0 to 100 and a floor of -60, a level of -15 lands at 100 - 100 * 45 / 60 = 25. A
      // floor of 0 would divide by zero.
      y = floorDb == 0.0 ? 0.0 : bottom + (top - bottom) * (d - floorDb) / (0.0 - floorDb);
    } else {
      const double a = FloorAmpFromDb(d);
      y = floorAmp == 1.0 ? 0.0 : bottom + (top - bottom) * (a - floorAmp) / (1.0 - floorAmp);
    }
    // Levels off the scale end on an edge, where DrawnLines leaves them out.
    mTickY[static_cast<size_t>(i)] = std::clamp(y, top, bottom);
  }
  SetDirty(true);
}

std::vector<int> vuLines::DrawnLines() const {
  const IRECT& r = mRECT;
  std::vector<int> drawn;
  double last = r.T;
  for (int i = 0; i < mCount; ++i) {
    const double y = mTickY[static_cast<size_t>(i)];
    if (!(y > r.T + kEdgeGap && y < r.B - kEdgeGap)) continue;
    // The gap is measured from the last line kept, in either direction, so the table may rise or
    // fall. With edges 0 and 100, rows 5, 14, 20, 26 and 98 leave 14 and 26.
    if (!(y > last + kLabelGap || y < last - kLabelGap)) continue;
    drawn.push_back(i);
    last = y;
  }
  return drawn;
}

bool vuLines::Draw(IGraphics* g) {
  const IRECT& r = mRECT;
  const int half = (r.R - r.L) / 2;
  const int leftEnd = static_cast<int>(r.L + half * mTickFraction);
  const int rightStart = static_cast<int>(r.R - half * mTickFraction);
  for (int i : DrawnLines()) {
    const double y = mTickY[static_cast<size_t>(i)];
    const int row = static_cast<int>(y);
    g->DrawHorizontalLine(&mColor, row, r.L, leftEnd);
    g->DrawHorizontalLine(&mColor, row, rightStart, r.R);
    IRECT box = LabelBox(y);
    g->DrawIText(&mTextStyle, mLabels[static_cast<size_t>(i)].c_str(), &box);
  }
  return true;
}

IRECT vuLines::LabelBox(double y) const {
  const int centre = mRECT.L + (mRECT.R - mRECT.L) / 2;
  // A text size of 14 at y = 50.6 gives a box from row 43 to 57.
  const int h = mTextStyle.mSize / 2;
  return IRECT(centre - kLabelHalfWidth, static_cast<int>(y - h), centre + kLabelHalfWidth,
               static_cast<int>(y + h));
}
