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
// The least size, in pixels, that a number is set at to fit its box.
constexpr int kSmallestNumberSize = 1;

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

// The largest size, in quarter pixels from lo to hi, at which the text lies
// inside the box, or -1. The widths of hinted glyphs do not scale exactly,
// so it is searched rather than computed.
int LargestFit(cairo_t* cr, const IText& style, const char* text, const IRECT& rect, int lo,
               int hi) {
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
  return best;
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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsNumberText(const char* text) {
  if (!text) return false;
  const char* c = text;
  if (*c == '-' || *c == '+') ++c;
  bool digit = false, point = false;
  for (; *c; ++c) {
    if (IsDigit(*c)) {
      digit = true;
    } else if (*c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digit) return false;
  if (*c == '\0') return true;
  // A unit after a space: letters and signs, no digits and no space.
  if (*c != ' ' || c[1] == '\0') return false;
  for (++c; *c; ++c)
    if (*c == ' ' || IsDigit(*c)) return false;
  return true;
}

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

  const int lowest = static_cast<int>(std::ceil(natural * kMinFitScale * kSizeSteps));
  int best = LargestFit(cr, style, text, rect, lowest, static_cast<int>(natural * kSizeSteps) - 1);
  // A number cut short reads as another number ("-6…" for "-60.0"), so it
  // goes on shrinking instead, to whatever size it needs.
  if (best < 0 && IsNumberText(text)) {
    best = LargestFit(cr, style, text, rect, static_cast<int>(kSmallestNumberSize * kSizeSteps),
                      lowest - 1);
    if (best < 0) return out;  // a box too small for the number shows nothing
  }
  if (best >= 0) {
    const double size = best / kSizeSteps;
    return take(text, size, PlaceAt(cr, style, size, text, rect));
  }

  // Words too long even at the smallest legible size: keep the longest head
  // that fits with an ellipsis after it.
  const double size = lowest / kSizeSteps;
  const std::string whole(text);
  const std::vector<size_t> cuts = CutPoints(whole);
  int keep = -1;
  int lo = 0;
  int hi = static_cast<int>(cuts.size()) - 2;  // the last cut point is the whole text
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
