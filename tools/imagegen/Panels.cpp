#include "Drawers.h"
#include "Labels.h"
#include "Placement.h"

// The three panel backgrounds share the plate the editor background draws at the
// panel position and add the captions of their own controls. They repeat the
// background under their corners, so they are opaque and can be copied as they are.
// Coordinates below are the panel's own: editor position minus (390, 324).
namespace imagegen {

namespace {

void underlay(cairo_t* cr, placement::Point at) {
    cairo_save(cr);
    cairo_translate(cr, -at.x, -at.y);
    paintEditorBackground(cr);
    cairo_restore(cr);
}

void divider(cairo_t* cr, double x, double top, double bottom) {
    line(cr, x + 0.5, top, x + 0.5, bottom, palette::shadowLine, 1.0);
    line(cr, x + 1.5, top, x + 1.5, bottom, rgb(0xFFFFFF, 0.05), 1.0);
}

}  // namespace

void drawAdvPanel(cairo_t* cr, const EditorImage&, int) {
    underlay(cr, placement::kPanel);
    // Knobs of 32 by 42 at (21, 30), (89, 30), (21, 102), (89, 102).
    caption(cr, "SHAPE", 37, 21);
    caption(cr, "ATTACK", 105, 21);
    caption(cr, "HARMONICS", 37, 93);
    caption(cr, "RELEASE", 105, 93);
    // Oversample (200, 36), Thresh-Calc (148, 64), Double (203, 111).
    drawText(cr, "OVERSAMPLE", 219, 28, Font{7.5, true, 0.4}, palette::labelText);
    drawText(cr, "THRESH CALC", 168, 56, Font{7.5, true, 0.4}, palette::labelText);
    drawText(cr, "DOUBLE", 212, 103, Font{7.5, true, 0.4}, palette::labelText);
}

void drawEqPanel(cairo_t* cr, const EditorImage&, int) {
    underlay(cr, placement::kPanel);
    // Crossover knobs at (38, 6) and (168, 6); the Gain Select screen names itself.
    caption(cr, "HPF", 20, 21);
    caption(cr, "LPF", 224, 21);
    // Band columns: Process switch, gain knob and Solo switch, centred on 21, 122, 217.
    // The crossover knobs' value texts fill the row above the Process switches, so
    // each band's name goes under its Process switch, which turns the band's clipping on.
    const double columns[] = {21, 122, 217};
    const char* names[] = {"LOW", "MID", "HIGH"};
    for (int i = 0; i < 3; ++i) {
        drawText(cr, names[i], columns[i], 73.5, kSmallCaption, palette::headerText);
        smallCaption(cr, "SOLO", columns[i], 154);
    }
}

void drawMsPanel(cairo_t* cr, const EditorImage&, int) {
    underlay(cr, placement::kPanel);
    // Mid and side columns centred on 27 and 103; mode and width on 191.
    drawText(cr, "MID", 27, 12, kCaption, palette::headerText);
    drawText(cr, "SIDE", 103, 12, kCaption, palette::headerText);
    for (double x : {27.0, 103.0}) {
        smallCaption(cr, "PROCESS", x, 50);
        smallCaption(cr, "SOLO", x, 152);
    }
    divider(cr, 148, 10, 150);
    caption(cr, "M/S MODE", 191, 12);
    caption(cr, "WIDTH", 191, 57);
}

void drawSettingsPanel(cairo_t* cr, const EditorImage& image, int) {
    using namespace palette;
    underlay(cr, placement::kSettings);
    const double w = image.width, h = image.frameHeight;
    fillRoundedRect(cr, 0, 0, w, h, 6.0, rgb(0x08090B));
    fillRoundedRect(cr, 1, 1, w - 2, h - 2, 5.0, rgb(0x59616C));
    fillRoundedRectVertical(cr, 2, 2, w - 4, h - 4, 4.0, rgb(0x30353C), rgb(0x282C32));

    // Columns: Show switches at x 14, Colour knobs at 76, Smooth knobs at 136 (card
    // coordinates: editor position minus (356, 2)).
    drawText(cr, "TRACES", 14, 12, kHeader, headerText, Align::Left);
    caption(cr, "COLOUR", 92, 12);
    caption(cr, "SMOOTH", 152, 12);
    line(cr, 8, 19.5, w - 8, 19.5, shadowLine, 1.0);

    // Rows: knobs at y 23, 72, 121, 170 and switches at y 43, 92, 141, 191.
    const char* rows[] = {"INPUT", "OUTPUT", "THRESH", "CLIP"};
    const double switchTop[] = {43, 92, 141, 191};
    for (int i = 0; i < 4; ++i) {
        drawText(cr, rows[i], 36, switchTop[i] + 9, kCaption, headerText, Align::Left);
        if (i > 0) line(cr, 8, switchTop[i] - 23.5, w - 8, switchTop[i] - 23.5, rgb(0x000000, 0.35), 1.0);
    }
    // Threshold traces have no smoothing of their own.
    smallCaption(cr, "\xE2\x80\x94", 152, 137);
}

}  // namespace imagegen
