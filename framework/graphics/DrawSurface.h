#pragma once
#include <cstdint>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

// The editor's pixels: a 32-bit image surface, and the drawing context on
// it whose clip is the area being redrawn. Raster operations that work on
// the surface directly (FloatLine) draw through this context, so they stay
// inside the redraw area like every other operation.
struct DrawSurface {
  cairo_surface_t* surface = nullptr;
  cairo_t* context = nullptr;
  int width = 0, height = 0;

  // The pixel (x, y) as 0xAARRGGBB with straight alpha; 0 outside.
  std::uint32_t GetPixel(int x, int y) const;
};

// Raster modes of FloatLine.
enum FloatLineMode {
  kFloatLineCopy = 0,  // the line's pixels take the colour (kBlendCopy)
  kFloatLineAdd = 1,   // drawn over what is there with the colour's alpha
};

// A line of one pixel's width between two points given in pixel units
// (pixel (x, y) covers x..x+1, y..y+1; the line runs between the pixels'
// centres at x + 0.5, y + 0.5). packedColor is PackColor's 0xAARRGGBB; the
// line's opacity is alpha times the packed alpha. Anti-aliased lines cover
// pixels partially; without it each pixel is either drawn or not.
void FloatLine(DrawSurface* surface, float x1, float y1, float x2, float y2,
               std::uint32_t packedColor, float alpha, int mode, bool antiAlias);
