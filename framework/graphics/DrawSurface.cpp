/*
 * Reads single pixels back from the cairo image surface and strokes one-pixel lines through its
 * context. Both do nothing, or return 0, when the surface or context is null.
 */
#include "framework/graphics/DrawSurface.h"

#include <cairo.h>

#include <cmath>

std::uint32_t DrawSurface::GetPixel(int x, int y) const {
  if (!surface || x < 0 || y < 0 || x >= width || y >= height) return 0;
  // Drawing still pending in cairo must reach the memory before it is read directly.
  cairo_surface_flush(surface);
  const unsigned char* row = cairo_image_surface_get_data(surface) +
                             static_cast<size_t>(y) * static_cast<size_t>(cairo_image_surface_get_stride(surface));
  const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
  const std::uint32_t a = p >> 24;
  if (a == 0) return 0;
  // Cairo stores colours multiplied by alpha; this divides it out, rounding to nearest. With a =
  // 128, a stored 64 gives (16320 + 64) / 128 = 128.
  auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) | un(p & 0xff);
}

void FloatLine(DrawSurface* s, float x1, float y1, float x2, float y2, std::uint32_t packedColor,
               float alpha, int mode, bool antiAlias) {
  if (!s || !s->context) return;
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  cairo_t* cr = s->context;
  cairo_save(cr);
  const double a = ((packedColor >> 24) / 255.0) * static_cast<double>(alpha);
  cairo_set_source_rgba(cr, ((packedColor >> 16) & 0xff) / 255.0, ((packedColor >> 8) & 0xff) / 255.0,
                        (packedColor & 0xff) / 255.0, a);
  cairo_set_operator(cr, mode == kFloatLineCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
  cairo_set_antialias(cr, antiAlias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1.0);
  // The cap adds half a pixel at each end: a horizontal line from x 2 to 5 spans 2 to 6, covering
  // both end pixels whole.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
  cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}
