#pragma once
#include <string>

#include "framework/graphics/IGraphicsStructs.h"

typedef struct _cairo cairo_t;

// Where and how big a text is drawn in a fixed box. The editor's boxes were
// sized for a narrow face; the installed substitute may be wider, and a text
// set at its style's size would then spill into its neighbour (two readouts
// side by side printing "-60.0-60.0"). So the ink of every text is kept
// inside its box:
//   - a text that fits keeps its style's size, placed by the style's
//     alignment and moved the least needed to lie inside the box;
//   - a wider or taller one is set smaller until it fits, down to
//     kMinFitScale of its size, which stays legible;
//   - words that fit not even then are cut at the end and closed with an
//     ellipsis;
//   - a number (IsNumberText) is never cut, since its head reads as another
//     number ("-6…" for "-60.0"): it is set as small as it must be to fit.
//     Only a box too small for it at any size shows nothing.
// Horizontally the ink keeps kSideMargin pixels free at each side, so that
// texts in boxes that touch are parted by a gap that reads as a space
// ("0.0 0.0", not "0.00.0").
//
// DrawIText and MeasureIText both lay a text out here, so what is measured
// is what is drawn.
struct TextLayout {
  std::string text;     // what is drawn: the text, or its cut form; empty: nothing
  double size = 0.0;    // font size in pixels
  double x = 0.0;       // pen position: left end of the baseline
  double baseline = 0.0;
  IRECT ink;            // the pixels the drawn glyphs touch (empty when none)
};

inline constexpr int kSideMargin = 2;
inline constexpr double kMinFitScale = 0.7;

// Whether the text is a number as readouts and knobs print it: an optional
// sign, digits with at most one decimal point, and optionally a space and a
// unit ("-60.0", "60.", "-22.00 dB", "100 %").
bool IsNumberText(const char* text);

// Selects the style's face (resolved to an installed family), slant, weight,
// anti-aliasing and the given size on cr.
void SelectTextFont(cairo_t* cr, const IText& style, double size);

// Lays out text in rect with the style. It sets cr's font on the way, so
// callers wrap it in cairo_save and cairo_restore.
TextLayout LayOutText(cairo_t* cr, const IText& style, const char* text, const IRECT& rect);
