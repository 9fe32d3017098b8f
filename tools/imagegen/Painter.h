#pragma once

#include <cairo.h>

#include <string_view>

namespace imagegen {

struct Color {
    double r, g, b, a;
};

// 0xRRGGBB with an optional opacity.
constexpr Color rgb(unsigned hex, double alpha = 1.0) {
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha};
}

void setSource(cairo_t* cr, Color c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void fillRoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius, Color c);
void fillRoundedRectVertical(cairo_t* cr, double x, double y, double w, double h, double radius,
                             Color top, Color bottom);
void strokeRoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius,
                       Color c, double lineWidth = 1.0);
void fillCircle(cairo_t* cr, double cx, double cy, double r, Color c);
void line(cairo_t* cr, double x1, double y1, double x2, double y2, Color c, double width);

// A raised key of the editor's button family: the same face for every small button,
// so that they read as one set.
void drawKey(cairo_t* cr, double x, double y, double w, double h, bool lit);

enum class Align { Left, Centre, Right };

struct Font {
    double size;
    bool bold = true;
    double tracking = 0.0;  // extra pixels between letters, for small capitals
    bool condensed = true;
};

// Text placed by its cap height: centreY is the middle of an upper-case letter,
// which keeps labels of capitals centred on the controls beside them.
void drawText(cairo_t* cr, std::string_view text, double x, double centreY, const Font& font,
              Color c, Align align = Align::Centre);
double textWidth(cairo_t* cr, std::string_view text, const Font& font);

}  // namespace imagegen
