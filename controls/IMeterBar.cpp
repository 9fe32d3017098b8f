/*
 * Fills a band around the inherited LevelRow, with both edges clamped to the control, so a level
 * at either end shows half the thickness.
 */
#include "controls/IMeterBar.h"

#include <algorithm>

#include "framework/graphics/IGraphics.h"

bool IMeterBar::Draw(IGraphics* g) {
  const IRECT& r = mRECT;
  const int y = LevelRow(GetValue());
  const int half = mThickness / 2;
  const int top = std::clamp(y - half, r.T, r.B);
  const int bottom = std::clamp(y + half, r.T, r.B);
  IRECT bar(r.L, top, r.R, bottom);
  const IColor color = mColor.Get();
  g->FillIRect(&color, &bar);
  return true;
}
