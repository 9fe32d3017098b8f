#include "Drawers.h"
#include "Palette.h"

#include <cmath>

// Filmstrip knobs: a turned cap with a white pointer inside a value ring. The pointer
// sweeps 270 degrees, from 135 degrees left of straight up to 135 degrees right, frame 0
// at the minimum and the last frame at the maximum, the way the knob control picks a
// frame from its normalised value.
namespace imagegen {

namespace {

constexpr double kSweepDegrees = 270.0;
constexpr double kDegrees = M_PI / 180.0;

// Cairo measures angles clockwise from the x axis; knob angles are measured clockwise
// from straight up.
double toCairo(double knobDegrees) { return (knobDegrees - 90.0) * kDegrees; }

double knobAngle(double value) { return -kSweepDegrees / 2.0 + kSweepDegrees * value; }

double frameValue(const EditorImage& image, int frame) {
    return image.frames > 1 ? static_cast<double>(frame) / (image.frames - 1) : 0.0;
}

enum class ArcFrom { Minimum, Centre, Maximum };

struct KnobStyle {
    double cx, cy;
    double ringRadius, ringWidth;
    double capRadius;
    double pointerInner, pointerOuter, pointerWidth;
    ArcFrom arcFrom;
    Color arc;
};

void strokeArc(cairo_t* cr, double cx, double cy, double r, double fromKnob, double toKnob,
               Color c, double width) {
    if (toKnob < fromKnob) std::swap(fromKnob, toKnob);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, toCairo(fromKnob), toCairo(toKnob));
    setSource(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void drawKnob(cairo_t* cr, const KnobStyle& s, double value) {
    using namespace palette;
    const double start = knobAngle(0.0);
    const double end = knobAngle(1.0);
    const double now = knobAngle(value);

    // Groove of the value ring, then the lit part of it.
    strokeArc(cr, s.cx, s.cy, s.ringRadius, start, end, rgb(0x0B0C0E), s.ringWidth + 1.0);
    strokeArc(cr, s.cx, s.cy, s.ringRadius, start, end, rgb(0x30353C), s.ringWidth - 0.6);
    double litFrom = start;
    if (s.arcFrom == ArcFrom::Centre) litFrom = 0.0;
    if (s.arcFrom == ArcFrom::Maximum) litFrom = end;
    if (std::fabs(now - litFrom) > 0.5) strokeArc(cr, s.cx, s.cy, s.ringRadius, litFrom, now, s.arc, s.ringWidth - 0.6);

    // Cap: a soft drop shadow, a dark rim and a face lit from above.
    fillCircle(cr, s.cx, s.cy + 1.2, s.capRadius + 1.0, rgb(0x000000, 0.45));
    fillCircle(cr, s.cx, s.cy, s.capRadius + 0.8, rgb(0x0D0F11));
    cairo_pattern_t* face = cairo_pattern_create_linear(0.0, s.cy - s.capRadius, 0.0, s.cy + s.capRadius);
    cairo_pattern_add_color_stop_rgb(face, 0.0, 0x5A / 255.0, 0x61 / 255.0, 0x6A / 255.0);
    cairo_pattern_add_color_stop_rgb(face, 1.0, 0x24 / 255.0, 0x28 / 255.0, 0x2E / 255.0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, s.cx, s.cy, s.capRadius, 0.0, 2.0 * M_PI);
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
    // Inner face, slightly concave: the gradient runs the other way.
    const double inner = s.capRadius * 0.78;
    cairo_pattern_t* dish = cairo_pattern_create_linear(0.0, s.cy - inner, 0.0, s.cy + inner);
    cairo_pattern_add_color_stop_rgb(dish, 0.0, 0x33 / 255.0, 0x38 / 255.0, 0x3F / 255.0);
    cairo_pattern_add_color_stop_rgb(dish, 1.0, 0x42 / 255.0, 0x48 / 255.0, 0x50 / 255.0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, s.cx, s.cy, inner, 0.0, 2.0 * M_PI);
    cairo_set_source(cr, dish);
    cairo_fill(cr);
    cairo_pattern_destroy(dish);

    // Pointer.
    const double a = toCairo(now);
    const double dx = std::cos(a), dy = std::sin(a);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    line(cr, s.cx + dx * s.pointerInner, s.cy + dy * s.pointerInner, s.cx + dx * s.pointerOuter,
         s.cy + dy * s.pointerOuter, rgb(0xF4F6F8), s.pointerWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

}  // namespace

void drawSmallKnob(cairo_t* cr, const EditorImage& image, int frame) {
    // The value text of a 32 by 42 knob sits in its bottom 12 pixels, just under the
    // frame; the open end of the ring faces it.
    const KnobStyle style{16.0, 15.5, 13.2, 2.8, 9.0, 3.0, 8.0, 2.0, ArcFrom::Minimum, palette::accent};
    drawKnob(cr, style, frameValue(image, frame));
}

void drawGainKnob(cairo_t* cr, const EditorImage& image, int frame) {
    // Gains are centred on 0 dB: the ring lights from the top outwards.
    const KnobStyle style{32.0, 31.0, 27.5, 4.0, 20.0, 7.0, 17.5, 3.0, ArcFrom::Centre, palette::accent};
    line(cr, 32.0, 0.8, 32.0, 2.6, palette::dimText, 1.2);
    drawKnob(cr, style, frameValue(image, frame));
}

void drawThresholdKnob(cairo_t* cr, const EditorImage& image, int frame) {
    // A threshold at its maximum clips nothing: the ring lights from the pointer up to
    // the maximum, the depth to which the signal is cut.
    const KnobStyle style{32.0, 31.0, 27.5, 4.0, 20.0, 7.0, 17.5, 3.0, ArcFrom::Maximum, palette::accentHot};
    drawKnob(cr, style, frameValue(image, frame));
}

}  // namespace imagegen
