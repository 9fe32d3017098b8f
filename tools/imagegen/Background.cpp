#include "Drawers.h"
#include "Labels.h"

#include <cmath>

// The 720 by 504 editor background. It carries everything that never changes: the
// chrome, the display wells that the meters, histories and scales draw into, the
// plates under the knob groups and the fixed captions. Every text that a control
// draws itself (knob values, readouts, channel letters, status line, scale labels)
// is left out.
namespace imagegen {

void drawPlate(cairo_t* cr, double x, double y, double w, double h) {
    using namespace palette;
    fillRoundedRect(cr, x - 1, y - 1, w + 2, h + 2, 6.0, plateShadow);
    fillRoundedRect(cr, x, y, w, h, 5.0, plateEdge);
    fillRoundedRectVertical(cr, x + 1, y + 1, w - 2, h - 2, 4.0, plateTop, plateBottom);
    line(cr, x + 5, y + 1.5, x + w - 5, y + 1.5, rgb(0xFFFFFF, 0.06), 1.0);
}

void drawDisplayWell(cairo_t* cr, double x, double y, double w, double h) {
    using namespace palette;
    // The rim lies outside the area the controls draw in, so none of it is painted over.
    fillRoundedRect(cr, x - 2, y - 2, w + 4, h + 4, 3.0, rgb(0x3B414A));
    fillRoundedRect(cr, x - 1, y - 1, w + 2, h + 2, 2.0, wellRim);
    cairo_pattern_t* p = cairo_pattern_create_linear(0.0, y, 0.0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0.0, wellTop.r, wellTop.g, wellTop.b);
    cairo_pattern_add_color_stop_rgb(p, 1.0, wellBottom.r, wellBottom.g, wellBottom.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Inner shadow along the top edge.
    line(cr, x, y + 0.5, x + w, y + 0.5, rgb(0x000000, 0.18), 1.0);
}

namespace {

using namespace palette;

void chrome(cairo_t* cr) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 504);
    cairo_pattern_add_color_stop_rgb(p, 0.0, chromeTop.r, chromeTop.g, chromeTop.b);
    cairo_pattern_add_color_stop_rgb(p, 1.0, chromeBottom.r, chromeBottom.g, chromeBottom.b);
    cairo_rectangle(cr, 0, 0, 720, 504);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void headerBar(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 720, 30);
    setSource(cr, barFill);
    cairo_fill(cr);
    line(cr, 0, 30.5, 720, 30.5, hairline, 1.0);

    // Wordmark inside the area that opens the about card (2, 2, 96, 26).
    const Font mark{11.0, true, 0.3};
    const double wFerro = textWidth(cr, "FERRO", mark);
    const double wAll = wFerro + mark.tracking + textWidth(cr, "MANTLE", mark);
    const double left = 49.0 - wAll / 2.0;
    drawText(cr, "FERRO", left, 14.0, mark, accent, Align::Left);
    drawText(cr, "MANTLE", left + wFerro + mark.tracking, 14.0, mark, headerText, Align::Left);

    // Status line (100, 2, 540, 28): its text starts at x 100, the well a little before.
    fillRoundedRect(cr, 96, 5, 448, 20, 4.0, rgb(0x2A2E34));
    fillRoundedRect(cr, 97, 6, 446, 18, 3.0, rgb(0x0D0F11));

    drawText(cr, "ADAPTIVE CLIPPER", 712, 15.0, kCaption, dimText, Align::Right);
}

void displaySection(cairo_t* cr) {
    // History display (44, 64, 566, 280) with a faint time grid.
    drawDisplayWell(cr, 44, 64, 522, 216);
    for (int k = 1; k < 10; ++k) {
        const double x = std::floor(44 + 522.0 * k / 10.0) + 0.5;
        line(cr, x, 64, x, 280, rgb(0x000000, 0.07), 1.0);
    }
    caption(cr, "HISTORY", 92, 54, Align::Left);
    caption(cr, "DISPLAY", 544, 54, Align::Right);

    // Meter pairs: input (576..616), gain reduction (621..653), output (658..706).
    struct Pair { double left, right; const char* name; };
    const Pair pairs[] = {{576, 616, "IN"}, {621, 653, "GR"}, {658, 706, "OUT"}};
    for (const Pair& p : pairs) {
        drawDisplayWell(cr, p.left, 64, p.right - p.left, 216);
        const double mid = std::floor((p.left + p.right) / 2.0) + 0.5;
        line(cr, mid, 64, mid, 280, rgb(0x000000, 0.10), 1.0);
        caption(cr, p.name, (p.left + p.right) / 2.0, 39);
    }
    // Screens behind the peak readouts of the gain-reduction and output meters.
    fillRoundedRect(cr, 619, 48, 36, 14, 2.5, screen);
    fillRoundedRect(cr, 658, 48, 48, 15, 2.5, screen);

    // Groove of the history-span fader (44, 285) over 522 pixels, handle 30 by 14.
    const double grooveY = 292.0;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    line(cr, 52, grooveY, 558, grooveY, rgb(0x08090B), 4.0);
    line(cr, 52, grooveY + 2.5, 558, grooveY + 2.5, rgb(0xFFFFFF, 0.05), 1.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    smallCaption(cr, "SPAN", 23, grooveY);

    // dB Scale knob (8, 240, 40, 282).
    smallCaption(cr, "SCALE", 24, 232);
}

void clipperPlate(cairo_t* cr) {
    drawPlate(cr, 6, 308, 378, 176);

    caption(cr, "INPUT", 48, 325);

    // The two threshold knobs (126, 345) and (306, 345) with Link (236, 381) between.
    drawText(cr, "THRESHOLD", 248, 319, kHeader, headerText);
    caption(cr, "INITIAL", 158, 336);
    caption(cr, "END", 338, 336);
    caption(cr, "LINK", 245, 372);
    const Color bracket = rgb(0x4A515B);
    line(cr, 198, 390.5, 231, 390.5, bracket, 1.0);
    line(cr, 259, 390.5, 298, 390.5, bracket, 1.0);

    // Threshold trail (136, 448, 360, 468): circles of radius 8 on row 458, blended by
    // colour dodge, which needs a mid-tone to brighten.
    fillRoundedRect(cr, 135, 447, 226, 22, 11.0, rgb(0x15171A));
    fillRoundedRect(cr, 136, 448, 224, 20, 10.0, trailWell);
    line(cr, 146, 449.5, 350, 449.5, rgb(0x000000, 0.2), 1.0);
    smallCaption(cr, "INITIAL", 146, 476, Align::Left);
    smallCaption(cr, "END", 350, 476, Align::Right);
    smallCaption(cr, "THRESHOLD POSITION", 248, 476);

    // Bypass switch (40, 444).
    caption(cr, "BYPASS", 63, 453, Align::Left);
}

void outputPlate(cairo_t* cr) {
    drawPlate(cr, 642, 308, 72, 176);
    caption(cr, "OUTPUT", 673, 325);   // Output Gain (641, 336, 705, 414)
    caption(cr, "MIX", 672, 429);      // Mix (656, 438, 688, 480)
}

void footerBar(cairo_t* cr) {
    cairo_rectangle(cr, 0, 486, 720, 18);
    setSource(cr, barFill);
    cairo_fill(cr);
    line(cr, 0, 486.5, 720, 486.5, hairline, 1.0);

    // The preset menu button (1, 488, 16, 503) draws nothing itself.
    drawKey(cr, 1, 488, 15, 15, false);
    for (int i = -1; i <= 1; ++i) line(cr, 5, 495.5 + i * 3.0, 12, 495.5 + i * 3.0, glyph, 1.0);
    caption(cr, "PRESETS", 21, 495.5, Align::Left);
    caption(cr, "A/B", 548, 495.5, Align::Right);
}

}  // namespace

void paintEditorBackground(cairo_t* cr) {
    chrome(cr);
    headerBar(cr);
    displaySection(cr);
    clipperPlate(cr);
    // The panel backgrounds (390, 324) repeat this plate and add their own captions.
    drawPlate(cr, 390, 324, 248, 160);
    outputPlate(cr);
    footerBar(cr);
}

void drawBackground(cairo_t* cr, const EditorImage&, int) { paintEditorBackground(cr); }

}  // namespace imagegen
