/*
 * Supplies the shapes, key bodies and text that the image drawers are built from. Each shape
 * helper builds a path, sets its colour and fills or strokes at once, which empties the path for
 * the next helper. Colour and line width stay changed in the context afterwards, whereas the text
 * functions save and restore theirs. Text is measured and drawn character by character with the
 * same font setup, so that alignment agrees with what is painted.
 */
#include "Painter.h"

#include "Palette.h"

#include <cmath>
#include <string>

namespace imagegen {

void setSource(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Leaves the path in the context for the caller to fill or stroke. Four quarter arcs run clockwise
// from the top right, and cairo draws the straight sides between them. The radius is held to half
// the shorter side: a 10 by 4 box with radius 3 gets 2, so opposite corners never overlap.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    const double r = std::fmin(radius, std::fmin(w, h) / 2.0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2.0, 0.0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0.0, M_PI / 2.0);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2.0, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void fillRoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius, Color c) {
    roundedRect(cr, x, y, w, h, radius);
    setSource(cr, c);
    cairo_fill(cr);
}

void fillRoundedRectVertical(cairo_t* cr, double x, double y, double w, double h, double radius,
                             Color top, Color bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0.0, y, 0.0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0.0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1.0, bottom.r, bottom.g, bottom.b, bottom.a);
    roundedRect(cr, x, y, w, h, radius);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The stroke is centred on the outline, so half the line width falls outside the given rectangle.
void strokeRoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius,
                       Color c, double lineWidth) {
    roundedRect(cr, x, y, w, h, radius);
    setSource(cr, c);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

void fillCircle(cairo_t* cr, double cx, double cy, double r, Color c) {
    // Drops any current point, such as the one cairo_show_text leaves behind, which would
    // otherwise be joined to the circle by a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0.0, 2.0 * M_PI);
    setSource(cr, c);
    cairo_fill(cr);
}

// Uses the line cap already set in the context. A horizontal line one pixel wide needs y on a
// half: y 1.5 covers the row from 1 to 2, while a whole number would blur over two rows.
void line(cairo_t* cr, double x1, double y1, double x2, double y2, Color c, double width) {
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    setSource(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void drawKey(cairo_t* cr, double x, double y, double w, double h, bool lit) {
    using namespace palette;
    // A dark seat one pixel larger than the key gives every key the same crisp outline
    // on the chrome, on the panels and on the settings card alike.
    fillRoundedRect(cr, x, y, w, h, 3.5, keyEdge);
    fillRoundedRectVertical(cr, x + 1, y + 1, w - 2, h - 2, 2.5, lit ? keyLitTop : keyTop,
                            lit ? keyLitBottom : keyBottom);
    // Lies on the top row of the face and stops short of both ends to keep clear of the rounded
    // corners.
    line(cr, x + 3, y + 1.5, x + w - 3, y + 1.5, rgb(0xFFFFFF, lit ? 0.14 : 0.10), 1.0);
}

namespace {

// Changes the context's font for good, so callers wrap it in a save and restore.
void selectFont(cairo_t* cr, const Font& font) {
    cairo_select_font_face(cr, font.condensed ? "DejaVu Sans Condensed" : "DejaVu Sans",
                           CAIRO_FONT_SLANT_NORMAL,
                           font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font.size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // Keeps advances fractional instead of rounding them to whole pixels, so small spaced text is
    // set evenly.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Advances of each UTF-8 character, drawn one by one when tracking is wanted.
template <typename Fn>
void forEachCharacter(std::string_view text, Fn fn) {
    // The lead byte gives the length: 0xE2 is at least 0xE0, so three bytes are taken. A sequence
    // cut off at the end is shortened by substr, and the loop then stops. The copy gives cairo the
    // null-terminated string it needs.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0) len = 4;
        else if (lead >= 0xE0) len = 3;
        else if (lead >= 0xC0) len = 2;
        fn(std::string(text.substr(i, len)));
        i += len;
    }
}

}  // namespace

double textWidth(cairo_t* cr, std::string_view text, const Font& font) {
    cairo_save(cr);
    selectFont(cr, font);
    double width = 0.0;
    int count = 0;
    forEachCharacter(text, [&](const std::string& ch) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, ch.c_str(), &e);
        width += e.x_advance;
        ++count;
    });
    cairo_restore(cr);
    // Tracking counts only between characters: four characters at 0.6 add 1.8, and empty text
    // measures 0.
    return width + font.tracking * (count > 0 ? count - 1 : 0);
}

void drawText(cairo_t* cr, std::string_view text, double x, double centreY, const Font& font,
              Color c, Align align) {
    const double width = textWidth(cr, text, font);
    cairo_save(cr);
    selectFont(cr, font);
    cairo_text_extents_t cap;
    // Measuring a capital H instead of the text itself gives all strings in one font the same
    // baseline for the same centreY.
    cairo_text_extents(cr, "H", &cap);
    double penX = x;
    if (align == Align::Centre) penX = x - width / 2.0;
    else if (align == Align::Right) penX = x - width;
    // Rounded to a whole pixel to keep the feet of the letters sharp; centreY 14 with capitals 8
    // high puts the baseline at 18.
    const double baseline = std::round(centreY + cap.height / 2.0);
    setSource(cr, c);
    forEachCharacter(text, [&](const std::string& ch) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, ch.c_str(), &e);
        cairo_move_to(cr, penX, baseline);
        cairo_show_text(cr, ch.c_str());
        penX += e.x_advance + font.tracking;
    });
    cairo_restore(cr);
}

}  // namespace imagegen
