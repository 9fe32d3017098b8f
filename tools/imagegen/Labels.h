#pragma once

#include "Painter.h"
#include "Palette.h"

#include <string_view>

namespace imagegen {

// The caption style of every fixed label: small bold capitals, slightly spaced.
inline constexpr Font kCaption{8.5, true, 0.8};
inline constexpr Font kSmallCaption{7.5, true, 0.6};
inline constexpr Font kHeader{9.5, true, 1.2};

inline void caption(cairo_t* cr, std::string_view text, double x, double y, Align align = Align::Centre) {
    drawText(cr, text, x, y, kCaption, palette::labelText, align);
}

inline void smallCaption(cairo_t* cr, std::string_view text, double x, double y, Align align = Align::Centre) {
    drawText(cr, text, x, y, kSmallCaption, palette::dimText, align);
}

// A raised plate that groups controls.
void drawPlate(cairo_t* cr, double x, double y, double w, double h);

// A recessed light display area with a dark rim, for the meters and the history.
void drawDisplayWell(cairo_t* cr, double x, double y, double w, double h);

}  // namespace imagegen
