#include "framework/graphics/TextLayout.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/graphics/FontResolver.h"

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";  // U+2026
// Sizes are tried in quarter pixels.
constexpr double kSizeSteps = 4.0;

struct Placement {
  double x = 0.0, baseline = 0.0;
  IRECT ink;
  bool inside = false;
};

// Where the style puts the text at the current font size, moved the least
// whole pixels that bring its ink inside the box less the side margins.
Placement Place(cairo_t* cr, const IText& style, const char* text, const IRECT& rect) {
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  cairo_text_extents_t te;
  cairo_text_extents(cr, text, &te);
  Placement p;
  double x = rect.L;
  if (style.mAlign == IText::kAlignCenter) x = rect.L + (rect.W() - te.x_advance) / 2.0;
  if (style.mAlign == IText::kAlignFar) x = rect.R - te.x_advance;
  // The line's box (ascent + descent) centred in the rectangle.
  p.x = std::round(x);
  p.baseline = std::round(rect.T + (rect.H() - (fe.ascent + fe.descent)) / 2.0 + fe.ascent);
  if (!(te.width > 0.0) || !(te.height > 0.0)) {  // nothing visible (spaces)
    p.inside = true;
    return p;
  }
  auto inkAt = [&] {
    const double l = p.x + te.x_bearing, t = p.baseline + te.y_bearing;
    return IRECT(static_cast<int>(std::floor(l)), static_cast<int>(std::floor(t)),
                 static_cast<int>(std::ceil(l + te.width)), static_cast<int>(std::ceil(t + te.height)));
  };
  const IRECT inner(rect.L + kSideMargin, rect.T, rect.R - kSideMargin, rect.B);
  IRECT ink = inkAt();
  if (ink.L < inner.L) p.x += inner.L - ink.L;
  else if (ink.R > inner.R) p.x -= ink.R - inner.R;
  if (ink.T < inner.T) p.baseline += inner.T - ink.T;
  else if (ink.B > inner.B) p.baseline -= ink.B - inner.B;
  p.ink = inkAt();
  p.inside = inner.Contains(p.ink);
  return p;
}

Placement PlaceAt(cairo_t* cr, const IText& style, double size, const char* text,
                  const IRECT& rect) {
  SelectTextFont(cr, style, size);
  return Place(cr, style, text, rect);
}

// Byte offsets at which the UTF-8 text can be cut, after the first
// character and up to the whole text.
std::vector<size_t> CutPoints(const std::string& s) {
  std::vector<size_t> cuts;
  for (size_t i = 1; i <= s.size(); ++i)
    if (i == s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) cuts.push_back(i);
  return cuts;
}

std::string CutForm(const std::string& s, size_t end) {
  std::string head = s.substr(0, end);
  while (!head.empty() && head.back() == ' ') head.pop_back();
  return head + kEllipsis;
}

}  // namespace

void SelectTextFont(cairo_t* cr, const IText& style, double size) {
  cairo_select_font_face(cr, ResolveFontFamily(style.mFont).c_str(),
                         style.mStyle == IText::kStyleItalic ? CAIRO_FONT_SLANT_ITALIC
                                                             : CAIRO_FONT_SLANT_NORMAL,
                         style.mStyle == IText::kStyleBold ? CAIRO_FONT_WEIGHT_BOLD
                                                           : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, style.mQuality == IText::kQualityNonAntiAliased
                                                ? CAIRO_ANTIALIAS_NONE
                                                : CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

TextLayout LayOutText(cairo_t* cr, const IText& style, const char* text, const IRECT& rect) {
  TextLayout out;
  if (!text || !*text || rect.W() <= 2 * kSideMargin || rect.H() <= 0) return out;
  const double natural = std::max(1, style.mSize);
  auto take = [&](const std::string& shown, double size, const Placement& p) {
    out.text = shown;
    out.size = size;
    out.x = p.x;
    out.baseline = p.baseline;
    out.ink = p.ink;
    return out;
  };

  Placement p = PlaceAt(cr, style, natural, text, rect);
  if (p.inside) return take(text, natural, p);

  // The largest quarter-pixel size from the smallest legible one up that
  // fits; the widths of hinted glyphs do not scale exactly, so it is
  // searched rather than computed.
  const int lowest = static_cast<int>(std::ceil(natural * kMinFitScale * kSizeSteps));
  int lo = lowest, hi = static_cast<int>(natural * kSizeSteps) - 1;
  int best = -1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (PlaceAt(cr, style, mid / kSizeSteps, text, rect).inside) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  if (best >= 0) {
    const double size = best / kSizeSteps;
    return take(text, size, PlaceAt(cr, style, size, text, rect));
  }

  // Too long even at the smallest size: keep the longest head that fits with
  // an ellipsis after it.
  const double size = lowest / kSizeSteps;
  const std::string whole(text);
  const std::vector<size_t> cuts = CutPoints(whole);
  int keep = -1;
  lo = 0;
  hi = static_cast<int>(cuts.size()) - 2;  // the last cut point is the whole text
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (PlaceAt(cr, style, size, CutForm(whole, cuts[static_cast<size_t>(mid)]).c_str(), rect)
            .inside) {
      keep = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  const std::string shown = keep >= 0 ? CutForm(whole, cuts[static_cast<size_t>(keep)]) : kEllipsis;
  p = PlaceAt(cr, style, size, shown.c_str(), rect);
  if (!p.inside) return out;  // a box too small for even the ellipsis shows nothing
  return take(shown, size, p);
}
