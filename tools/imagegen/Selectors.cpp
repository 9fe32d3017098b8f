#include "Drawers.h"
#include "Palette.h"

#include <array>
#include <span>
#include <string_view>

// Tabs and multi-state selectors. A selector shows the state its frame stands for as
// text on a small screen, with one dot per state, so that a click stepping to the
// next state is visible as such.
namespace imagegen {

namespace {

// Tabs are placed a few pixels apart at uneven positions; each image insets its tab so
// that the three visible tabs come out equally wide and equally spaced.
void drawTab(cairo_t* cr, const EditorImage& image, int frame, std::string_view label, double inset) {
    const bool on = frame == 1;
    const double x = inset, w = 31.0, h = image.frameHeight;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, image.width, h);
    cairo_clip(cr);
    if (on) {
        fillRoundedRect(cr, x, 0, w, h + 6, 4.0, palette::plateEdge);
        fillRoundedRectVertical(cr, x + 1, 1, w - 2, h + 6, 3.0, palette::plateTop, palette::plateTop);
        fillRoundedRect(cr, x + 4, 1, w - 8, 2, 1.0, palette::accent);
    } else {
        fillRoundedRect(cr, x, 1, w, h + 6, 4.0, palette::shadowLine);
        fillRoundedRectVertical(cr, x + 1, 2, w - 2, h + 6, 3.0, rgb(0x23272D), rgb(0x1D2025));
    }
    cairo_restore(cr);
    drawText(cr, label, x + w / 2.0, h / 2.0 + 1.5, Font{8.5, true, 0.8},
             on ? palette::headerText : palette::dimText);
}

void drawSelector(cairo_t* cr, const EditorImage& image, int frame, std::span<const std::string_view> states,
                  bool firstIsOff) {
    const double w = image.width, h = image.frameHeight;
    fillRoundedRect(cr, 0, 0, w, h, 3.5, rgb(0x3A4049));
    fillRoundedRect(cr, 1, 1, w - 2, h - 2, 2.5, palette::screen);
    const bool off = firstIsOff && frame == 0;
    drawText(cr, states[frame], w / 2.0, 7.0, Font{8.5, true, 0.5}, off ? palette::labelText : palette::accent);
    const double spacing = 5.0;
    const double first = w / 2.0 - spacing * (static_cast<double>(states.size()) - 1.0) / 2.0;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const bool current = static_cast<int>(i) == frame;
        fillCircle(cr, first + spacing * i, h - 4.0, 1.2, current ? palette::accent : rgb(0x3A4049));
    }
}

}  // namespace

void drawAdvTab(cairo_t* cr, const EditorImage& image, int frame) { drawTab(cr, image, frame, "ADV", 1.0); }
void drawEqTab(cairo_t* cr, const EditorImage& image, int frame) { drawTab(cr, image, frame, "EQ", 1.0); }
void drawMsTab(cairo_t* cr, const EditorImage& image, int frame) { drawTab(cr, image, frame, "M/S", 2.0); }

void drawOversampleSelector(cairo_t* cr, const EditorImage& image, int frame) {
    static constexpr std::array<std::string_view, 4> kStates{"OFF", "2X", "4X", "8X"};
    drawSelector(cr, image, frame, kStates, true);
}

void drawThreshCalcSelector(cairo_t* cr, const EditorImage& image, int frame) {
    static constexpr std::array<std::string_view, 3> kStates{"MAX", "AVG", "IND"};
    drawSelector(cr, image, frame, kStates, false);
}

void drawGainSelectSelector(cairo_t* cr, const EditorImage& image, int frame) {
    static constexpr std::array<std::string_view, 3> kStates{"IN GAIN", "SIDECHAIN", "OUT GAIN"};
    drawSelector(cr, image, frame, kStates, false);
}

}  // namespace imagegen
