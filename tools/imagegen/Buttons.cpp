/*
 * Paints the small keys and the fader handle as vector shapes, one frame per call, with the
 * frame's top-left corner as origin. Work goes from back to front: the body comes first, in many
 * cases through drawKey, and the glyph or text is laid over it. Bodies stretch with the width and
 * height of the table entry, while glyphs keep fixed pixel sizes around the frame's middle. The
 * frame number only selects colours and small details, so the frames of one strip line up when the
 * control switches between them.
 */
#include "Drawers.h"
#include "Palette.h"

#include <cmath>

// The small keys of the editor. Frame 0 of a two-frame key is "off", frame 1 "on";
// one-frame keys are momentary actions and look the same whatever their value.
namespace imagegen {

namespace {

// The gradient reaches zero alpha exactly at the radius of the filled circle, so the glow fades
// out without a visible edge.
void ledGlow(cairo_t* cr, double cx, double cy, double radius) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0.0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, 1.0, 0.70, 0.25, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, 1.0, 0.55, 0.10, 0.0);
    cairo_arc(cr, cx, cy, radius, 0.0, 2.0 * M_PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

Color glyphColor(bool lit) { return lit ? palette::accent : palette::glyph; }

// A curved arrow for undo (pointing left) and redo (pointing right).
void historyArrow(cairo_t* cr, const EditorImage& image, bool pointsLeft) {
    const double w = image.width, h = image.frameHeight;
    drawKey(cr, 0, 0, w, h, false);
    cairo_save(cr);
    // The key body is already painted, so only the arrow gets mirrored. Translate then scale maps
    // x to w - x: in a 20 pixel frame the arc centre at 10.5 lands on 9.5.
    if (!pointsLeft) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    const double cx = w / 2.0 + 0.5, cy = h / 2.0 + 1.5, r = 4.2;
    cairo_new_sub_path(cr);
    // Runs clockwise on screen from -171 to 99 degrees, a 270 degree sweep that starts just above
    // the left end and leaves the lower left open. The start lies about 0.66 above the centre,
    // which is why the head is anchored at cy - 0.6.
    cairo_arc(cr, cx, cy, r, -M_PI * 0.95, M_PI * 0.55);
    setSource(cr, palette::glyph);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // Arrow head at the start of the arc, pointing back along it.
    const double hx = cx - r, hy = cy - 0.6;
    cairo_move_to(cr, hx - 3.0, hy - 1.2);
    cairo_line_to(cr, hx + 0.4, hy + 3.2);
    cairo_line_to(cr, hx + 2.4, hy - 2.2);
    cairo_close_path(cr);
    // Fills with the glyph colour set for the stroke; the stroke has already consumed the arc's
    // path, so only the head is filled.
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void drawToggle(cairo_t* cr, const EditorImage& image, int frame) {
    const bool on = frame == 1;
    const double w = image.width, h = image.frameHeight;
    drawKey(cr, 0, 0, w, h, on);
    const double cx = w / 2.0, cy = h / 2.0;
    // The glow has to come before the dark ring and the lamp, which cover its bright middle and
    // leave only the halo.
    if (on) ledGlow(cr, cx, cy, 7.5);
    fillCircle(cr, cx, cy, 3.4, rgb(0x0B0C0E));
    fillCircle(cr, cx, cy, 2.6, on ? rgb(0xFFC266) : palette::accentDim);
    if (on) fillCircle(cr, cx - 0.7, cy - 0.8, 0.9, rgb(0xFFF1D6));
}

void drawPause(cairo_t* cr, const EditorImage& image, int frame) {
    const bool on = frame == 1;
    drawKey(cr, 0, 0, image.width, image.frameHeight, on);
    const Color c = glyphColor(on);
    const double cx = image.width / 2.0, cy = image.frameHeight / 2.0;
    fillRoundedRect(cr, cx - 3.5, cy - 3.5, 2.5, 7.0, 0.6, c);
    fillRoundedRect(cr, cx + 1.0, cy - 3.5, 2.5, 7.0, 0.6, c);
}

void drawHistoryReset(cairo_t* cr, const EditorImage& image, int) {
    // Clearing the history: a sweep back to the start, drawn as an erase mark.
    drawKey(cr, 0, 0, image.width, image.frameHeight, false);
    const double cx = image.width / 2.0, cy = image.frameHeight / 2.0;
    // line() strokes with whatever cap the context holds, so the round cap is set here and put
    // back to butt for later strokes.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    line(cr, cx - 3.0, cy - 3.0, cx + 3.0, cy + 3.0, palette::glyph, 1.7);
    line(cr, cx + 3.0, cy - 3.0, cx - 3.0, cy + 3.0, palette::glyph, 1.7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void drawUndo(cairo_t* cr, const EditorImage& image, int) { historyArrow(cr, image, true); }
void drawRedo(cairo_t* cr, const EditorImage& image, int) { historyArrow(cr, image, false); }

void drawABCompare(cairo_t* cr, const EditorImage& image, int frame) {
    // A two-segment key: the lit half names the setting being heard, A in frame 0.
    const double w = image.width, h = image.frameHeight;
    fillRoundedRect(cr, 0, 0, w, h, 3.5, palette::keyEdge);
    // Three pixels of the width go to the left rim, the gap and the right rim. At width 32 each
    // half is 14.5 wide: A covers 1 to 15.5 and B covers 16.5 to 31, with the edge colour showing
    // between them.
    const double half = (w - 3.0) / 2.0;
    for (int side = 0; side < 2; ++side) {
        const bool lit = side == frame;
        const double x = 1.0 + side * (half + 1.0);
        fillRoundedRectVertical(cr, x, 1, half, h - 2, 2.5, lit ? palette::keyLitTop : palette::keyTop,
                                lit ? palette::keyLitBottom : palette::keyBottom);
        drawText(cr, side == 0 ? "A" : "B", x + half / 2.0, h / 2.0, Font{10.0, true},
                 lit ? palette::accent : palette::dimText);
    }
}

void drawABCopy(cairo_t* cr, const EditorImage& image, int frame) {
    // A momentary key: frame 1 is the key held down.
    const bool pressed = frame == 1;
    const double w = image.width, h = image.frameHeight;
    drawKey(cr, 0, 0, w, h, pressed);
    drawText(cr, "COPY", w / 2.0, h / 2.0 + (pressed ? 0.5 : 0.0), Font{8.0, true, 0.6},
             pressed ? palette::accent : palette::glyph);
}

void drawSettingsButton(cairo_t* cr, const EditorImage& image, int frame) {
    const bool on = frame == 1;
    const double w = image.width, h = image.frameHeight;
    drawKey(cr, 0, 0, w, h, on);
    // A gear: eight teeth around a ring.
    const double cx = w / 2.0, cy = h / 2.0, outer = 5.2, inner = 3.6;
    cairo_new_path(cr);
    const int teeth = 8;
    // Sixteen arcs of 22.5 degrees alternate between the outer and inner radius, the first from
    // -11.25 to 11.25 degrees. cairo_arc joins each arc to the end of the previous one with a
    // straight line, and these joins form the flanks of the teeth.
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = (i - 0.5) * M_PI / teeth, a1 = (i + 0.5) * M_PI / teeth;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_arc(cr, cx, cy, r, a0, a1);
    }
    cairo_close_path(cr);
    // The hole is wound against the gear, so cairo's default winding rule leaves it empty. Without
    // the new sub-path a line would run from the gear's outline to the hole.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, 1.6, 2.0 * M_PI, 0.0);
    setSource(cr, glyphColor(on));
    cairo_fill(cr);
}

void drawFaderHandle(cairo_t* cr, const EditorImage& image, int) {
    const double w = image.width, h = image.frameHeight;
    fillRoundedRect(cr, 0, 0, w, h, 4.0, rgb(0x0A0B0D));
    fillRoundedRectVertical(cr, 1, 1, w - 2, h - 2, 3.0, rgb(0xD3D8DE), rgb(0x9AA2AB));
    line(cr, 3, 1.5, w - 3, 1.5, rgb(0xFFFFFF, 0.5), 1.0);
    for (int i = -1; i <= 1; ++i) {
        // Rounding and adding a half puts each one-pixel groove on a pixel centre, so it stays
        // sharp: width 30 gives 12.5, 15.5 and 18.5.
        const double x = std::round(w / 2.0) + i * 3.0 + 0.5;
        line(cr, x, 3.5, x, h - 3.5, rgb(0x50575F), 1.0);
    }
}

}  // namespace imagegen
