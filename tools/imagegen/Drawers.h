#pragma once

#include "ImageTable.h"

#include <cairo.h>

// One drawing function per image; each matches the DrawFrame signature of the table.
namespace imagegen {

void drawBackground(cairo_t* cr, const EditorImage& image, int frame);

void drawSmallKnob(cairo_t* cr, const EditorImage& image, int frame);
void drawGainKnob(cairo_t* cr, const EditorImage& image, int frame);
void drawThresholdKnob(cairo_t* cr, const EditorImage& image, int frame);

void drawToggle(cairo_t* cr, const EditorImage& image, int frame);
void drawPause(cairo_t* cr, const EditorImage& image, int frame);
void drawHistoryReset(cairo_t* cr, const EditorImage& image, int frame);
void drawUndo(cairo_t* cr, const EditorImage& image, int frame);
void drawRedo(cairo_t* cr, const EditorImage& image, int frame);
void drawABCompare(cairo_t* cr, const EditorImage& image, int frame);
void drawABCopy(cairo_t* cr, const EditorImage& image, int frame);
void drawSettingsButton(cairo_t* cr, const EditorImage& image, int frame);
void drawFaderHandle(cairo_t* cr, const EditorImage& image, int frame);

void drawAdvTab(cairo_t* cr, const EditorImage& image, int frame);
void drawEqTab(cairo_t* cr, const EditorImage& image, int frame);
void drawMsTab(cairo_t* cr, const EditorImage& image, int frame);

void drawOversampleSelector(cairo_t* cr, const EditorImage& image, int frame);
void drawThreshCalcSelector(cairo_t* cr, const EditorImage& image, int frame);
void drawGainSelectSelector(cairo_t* cr, const EditorImage& image, int frame);

void drawAdvPanel(cairo_t* cr, const EditorImage& image, int frame);
void drawEqPanel(cairo_t* cr, const EditorImage& image, int frame);
void drawMsPanel(cairo_t* cr, const EditorImage& image, int frame);
void drawSettingsPanel(cairo_t* cr, const EditorImage& image, int frame);
void drawAboutCard(cairo_t* cr, const EditorImage& image, int frame);

// The editor background without its frame wrapper, for images that sit over it and
// must continue it seamlessly (panel and card corners).
void paintEditorBackground(cairo_t* cr);

}  // namespace imagegen
