#pragma once
#include <cstdint>

#include "framework/graphics/IGraphics.h"

// The smallest rectangle holding every pixel of area that differs from the
// background colour (empty when none does): what was drawn there.
inline IRECT InkBounds(IGraphics* g, const IRECT& area, std::uint32_t background) {
  IRECT ink;
  for (int y = area.T; y < area.B; ++y)
    for (int x = area.L; x < area.R; ++x)
      if (g->GetPixel(x, y) != background) ink = ink.Union(IRECT(x, y, x + 1, y + 1));
  return ink;
}
