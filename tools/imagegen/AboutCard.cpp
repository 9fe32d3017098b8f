#include "Drawers.h"
#include "Labels.h"
#include "Placement.h"

#include <cmath>

// The about card. The about box draws five lines over it, centred in fixed boxes
// (card coordinates): name (97, 8, 197, 32), version (64, 32, 164, 48), host (84, 55,
// 224, 71), format (109, 78, 209, 94), arch (96, 100, 168, 116); its link covers
// (5, 156, 177, 176) and draws nothing. The card names the lines and marks the link.
namespace imagegen {

namespace {

// The product mark: one period of a sine whose crests are cut flat.
void mark(cairo_t* cr, double x, double y, double size) {
    fillRoundedRect(cr, x, y, size, size, 4.0, palette::screen);
    const double mid = y + size / 2.0, amp = size * 0.34, cut = amp * 0.55;
    cairo_move_to(cr, x + 3, mid);
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        double v = std::sin(2.0 * M_PI * t) * amp;
        v = std::fmax(-cut, std::fmin(cut, v));
        cairo_line_to(cr, x + 3 + t * (size - 6), mid - v);
    }
    setSource(cr, palette::accent);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
}

}  // namespace

void drawAboutCard(cairo_t* cr, const EditorImage& image, int) {
    using namespace palette;
    cairo_save(cr);
    cairo_translate(cr, -placement::kAbout.x, -placement::kAbout.y);
    paintEditorBackground(cr);
    cairo_restore(cr);

    const double w = image.width, h = image.frameHeight;
    fillRoundedRect(cr, 0, 0, w, h, 7.0, rgb(0x08090B));
    fillRoundedRect(cr, 1, 1, w - 2, h - 2, 6.0, rgb(0x5A626D));
    fillRoundedRectVertical(cr, 2, 2, w - 4, h - 4, 5.0, rgb(0x2F343B), rgb(0x1F2227));
    line(cr, 7, 2.5, w - 7, 2.5, rgb(0xFFFFFF, 0.08), 1.0);

    mark(cr, 12, 9, 22);
    smallCaption(cr, "QEX AUDIO", 40, 20, Align::Left);

    caption(cr, "VERSION", 12, 40, Align::Left);
    caption(cr, "HOST", 12, 63, Align::Left);
    caption(cr, "FORMAT", 12, 86, Align::Left);
    caption(cr, "ARCH", 12, 108, Align::Left);
    for (double y : {51.5, 74.5, 97.5}) line(cr, 12, y, w - 12, y, rgb(0x000000, 0.3), 1.0);

    line(cr, 12, 128.5, w - 12, 128.5, shadowLine, 1.0);
    line(cr, 12, 129.5, w - 12, 129.5, rgb(0xFFFFFF, 0.05), 1.0);
    smallCaption(cr, "ADAPTIVE CLIPPER \xC2\xB7 THREE BANDS \xC2\xB7 M/S", w / 2.0, 140);

    // The link: text and underline in the accent colour.
    const Font link{9.5, true, 0.3, false};
    const char* text = "Visit the product page \xE2\x80\xBA";
    drawText(cr, text, 12, 166, link, accent, Align::Left);
    line(cr, 12, 172.5, 12 + textWidth(cr, text, link) - 8, 172.5, rgb(0xF2A83B, 0.5), 1.0);
    smallCaption(cr, "CLICK TO CLOSE", w - 10, 166, Align::Right);
}

}  // namespace imagegen
