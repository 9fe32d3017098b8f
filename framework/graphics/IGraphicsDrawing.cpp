// The drawing operations of the graphics object, on its Cairo surface.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "framework/graphics/IGraphics.h"
#include "framework/graphics/TextLayout.h"

namespace {

// A null blend and any method without its own case both end as source over, so callers can pass on
// an optional blend unchecked.
cairo_operator_t OperatorFor(const IChannelBlend* blend) {
  if (!blend) return CAIRO_OPERATOR_OVER;
  switch (blend->mMethod) {
    case IChannelBlend::kBlendCopy: return CAIRO_OPERATOR_SOURCE;
    case IChannelBlend::kBlendColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
    case IChannelBlend::kBlendNone: break;
  }
  return CAIRO_OPERATOR_OVER;
}

double WeightOf(const IChannelBlend* blend) {
  return blend ? std::clamp(static_cast<double>(blend->mWeight), 0.0, 1.0) : 1.0;
}

// Alpha comes in separately, so callers can multiply the colour's own alpha by a blend weight
// first. Channels are limited before use: 300 becomes 1.0, not 1.18.
void SetColor(cairo_t* cr, const IColor& c, double alpha) {
  cairo_set_source_rgba(cr, std::clamp(c.R, 0, 255) / 255.0, std::clamp(c.G, 0, 255) / 255.0,
                        std::clamp(c.B, 0, 255) / 255.0, std::clamp(alpha, 0.0, 1.0));
}

double AlphaOf(const IColor& c) { return std::clamp(c.A, 0, 255) / 255.0; }

// Fills whole pixels (L, T) .. (R, B) exclusive.
void FillPixels(cairo_t* cr, int l, int t, int r, int b) {
  // The inner save keeps the anti-aliasing change from reaching the caller, while the operator and
  // colour the caller has set still apply to the fill.
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_rectangle(cr, l, t, r - l, b - t);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

bool IGraphics::FillIRect(const IColor* color, IRECT* rect, const IChannelBlend* blend) {
  // A reversed rectangle has to be turned away here: cairo accepts a negative width and would fill
  // the mirrored area.
  if (!color || !rect || rect->Empty()) return false;
  cairo_t* cr = Surface().context;
  cairo_save(cr);
  cairo_set_operator(cr, OperatorFor(blend));
  // Both factors scale the alpha: A = 128 with weight 0.5 gives about 0.25.
  SetColor(cr, *color, AlphaOf(*color) * WeightOf(blend));
  FillPixels(cr, rect->L, rect->T, rect->R, rect->B);
  cairo_restore(cr);
  return true;
}

bool IGraphics::DrawLine(const IColor* color, float x1, float y1, float x2, float y2,
                         const IChannelBlend* blend, bool antiAlias) {
  if (!color) return false;
  cairo_t* cr = Surface().context;
  cairo_save(cr);
  cairo_set_operator(cr, OperatorFor(blend));
  SetColor(cr, *color, AlphaOf(*color) * WeightOf(blend));
  cairo_set_antialias(cr, antiAlias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  // The half pixel moves the line onto pixel centres, and the square caps add half a pixel at each
  // end. A line from x = 2 to 5 at y = 3 thus covers x 2.0 to 6.0 and y 3.0 to 4.0, exactly pixels
  // 2 to 5 of row 3.
  cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
  cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
  cairo_stroke(cr);
  cairo_restore(cr);
  return true;
}

bool IGraphics::DrawVerticalLine(const IColor* color, int x, int y1, int y2, float weight) {
  if (!color) return false;
  cairo_t* cr = Surface().context;
  cairo_save(cr);
  // The weight alone is the alpha here; the colour's A plays no part.
  SetColor(cr, *color, static_cast<double>(weight));
  // The ends may come in either order and both are drawn. FillPixels leaves out its bottom row,
  // hence the + 1: y1 = 9 and y2 = 4 fill rows 4 to 9.
  FillPixels(cr, x, std::min(y1, y2), x + 1, std::max(y1, y2) + 1);
  cairo_restore(cr);
  return true;
}

bool IGraphics::DrawHorizontalLine(const IColor* color, int y, int x1, int x2) {
  if (!color) return false;
  cairo_t* cr = Surface().context;
  cairo_save(cr);
  SetColor(cr, *color, AlphaOf(*color));
  FillPixels(cr, std::min(x1, x2), y, std::max(x1, x2) + 1, y + 1);
  cairo_restore(cr);
  return true;
}

bool IGraphics::FillCircle(const IColor* color, float cx, float cy, float r,
                           const IChannelBlend* blend, bool antiAlias) {
  // Written as a negated comparison so that a NaN radius is refused too.
  if (!color || !(r > 0.0f)) return false;
  cairo_t* cr = Surface().context;
  cairo_save(cr);
  cairo_set_operator(cr, OperatorFor(blend));
  SetColor(cr, *color, AlphaOf(*color) * WeightOf(blend));
  cairo_set_antialias(cr, antiAlias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_arc(cr, cx + 0.5, cy + 0.5, r, 0.0, 2.0 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
  return true;
}

bool IGraphics::DrawBitmap(IBitmap* bitmap, IRECT* rect, int frame, const IChannelBlend* blend) {
  if (!bitmap || !rect || rect->Empty()) return false;
  // The first draw of an image may decode it here; one that yields no pixels makes the draw answer
  // false.
  cairo_surface_t* pixels = PixelsOf(bitmap->mData);
  if (!pixels) return false;
  const int n = std::max(1, bitmap->N);
  // Frames count from 1 and are limited to the strip: 0 draws the first, a number past N the last.
  // With N = 4 and frames 20 high, frame 3 gives f = 2 and sy = 40 in a vertical strip.
  const int f = std::clamp(frame, 1, n) - 1;
  const int fw = bitmap->FrameWidth(), fh = bitmap->FrameHeight();
  const int sx = bitmap->mFramesAreHorizontal ? f * fw : 0;
  const int sy = bitmap->mFramesAreHorizontal ? 0 : f * fh;
  cairo_t* cr = Surface().context;
  cairo_save(cr);
  // The image is never scaled: a larger rectangle is only partly covered, a smaller one cuts the
  // frame off. The clip also keeps the neighbouring frames of the strip from showing.
  cairo_rectangle(cr, rect->L, rect->T, std::min(rect->W(), fw), std::min(rect->H(), fh));
  cairo_clip(cr);
  cairo_set_operator(cr, OperatorFor(blend));
  // Shifts the whole strip so that the wanted frame's corner lands on the rectangle's: with L =
  // 100 and sx = 64 the strip starts at x = 36.
  cairo_set_source_surface(cr, pixels, rect->L - sx, rect->T - sy);
  cairo_paint_with_alpha(cr, WeightOf(blend));
  cairo_restore(cr);
  return true;
}

bool IGraphics::DrawIText(IText* style, const char* text, IRECT* rect) {
  if (!style || !text || !*text || !rect) return false;
  cairo_t* cr = Surface().context;
  cairo_save(cr);
  // No font is set in this method, so cairo_show_text uses the one on the context once the layout
  // returns. The text drawn is the layout's, not the argument; if it is empty, nothing is drawn
  // and the answer is still true.
  const TextLayout t = LayOutText(cr, *style, text, *rect);
  if (!t.text.empty()) {
    // The layout keeps the ink inside the box; the clip only makes sure of it
    // for a face whose glyphs reach past the extents it reports.
    cairo_rectangle(cr, rect->L, rect->T, rect->W(), rect->H());
    cairo_clip(cr);
    SetColor(cr, style->mColor, AlphaOf(style->mColor));
    cairo_move_to(cr, t.x, t.baseline);
    cairo_show_text(cr, t.text.c_str());
  }
  cairo_restore(cr);
  return true;
}

IRECT IGraphics::MeasureIText(IText* style, const char* text, const IRECT* rect) {
  if (!style || !text) return IRECT();
  cairo_t* cr = Surface().context;
  cairo_save(cr);
  IRECT measured;
  if (rect) {
    // Uses the same layout as DrawIText, so the measurement matches what would be drawn in this
    // rectangle.
    measured = LayOutText(cr, *style, text, *rect).ink;
  } else {
    SelectTextFont(cr, *style, std::max(1, style->mSize));
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text, &te);
    // Without a rectangle the box starts at the origin. It takes the advance width and the font's
    // full line height, not the ink, and rounds up: an advance of 41.2 gives 42.
    measured = IRECT(0, 0, static_cast<int>(std::ceil(te.x_advance)),
                     static_cast<int>(std::ceil(fe.ascent + fe.descent)));
  }
  cairo_restore(cr);
  return measured;
}
