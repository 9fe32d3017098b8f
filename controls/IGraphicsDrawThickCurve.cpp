// The plug-in's own drawing operation on the editor's graphics object; it
// lives with the control that uses it and reaches the pixels through the
// graphics object's surface, clipped to the area being redrawn like every
// other operation.
#include "controls/ThickCurve.h"
#include "framework/graphics/DrawSurface.h"
#include "framework/graphics/IGraphics.h"

void IGraphics::DrawThickCurve(IColor color, int& x0, const float* ys, int n, float thickness) {
  if (n < 1) return;
  color.A = 255;  // the outline is always opaque, whatever the trace's alpha
  const std::uint32_t packed = PackColor(color);
  DrawSurface* surface = GetDrawSurface();
  TraceThickCurve(x0, ys, n, thickness, [&](float x1, float y1, float x2, float y2) {
    FloatLine(surface, x1, y1, x2, y2, packed, 1.0f, kFloatLineCopy, true);
  });
}
