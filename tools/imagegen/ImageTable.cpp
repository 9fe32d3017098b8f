/*
 * Holds the fixed table that ties each image file to its id, frame count, frame size and drawing
 * function. Writing and checking both work from these entries, so a changed size here alters the
 * strip that is drawn as well as the size that is expected on disk. For instance, 75 frames of 32
 * pixels make a strip 2400 pixels high. The fields are positional, and the array takes its length
 * from the rows.
 */
#include "ImageTable.h"

#include "Drawers.h"

#include <array>

namespace imagegen {

namespace {

// name, id, frames, frame width, frame height, drawing
constexpr std::array kImages{
    EditorImage{"background.png", 104, 1, 720, 504, drawBackground},
    EditorImage{"button_2.png", 105, 2, 18, 18, drawToggle},
    EditorImage{"but_pause_2.png", 112, 2, 18, 16, drawPause},
    EditorImage{"but_reset_1.png", 113, 1, 18, 16, drawHistoryReset},
    EditorImage{"but_undo.png", 217, 1, 20, 16, drawUndo},
    EditorImage{"but_redo.png", 218, 1, 20, 16, drawRedo},
    EditorImage{"but_AB.png", 221, 2, 32, 16, drawABCompare},
    EditorImage{"but_ABCopy.png", 222, 2, 32, 16, drawABCopy},
    EditorImage{"knobsmall_32_75f.png", 101, 75, 32, 32, drawSmallKnob},
    EditorImage{"knobS_64_101f.png", 109, 101, 64, 64, drawGainKnob},
    EditorImage{"knobR_64_101f.png", 102, 101, 64, 64, drawThresholdKnob},
    EditorImage{"fade.png", 107, 1, 30, 14, drawFaderHandle},
    EditorImage{"but_ADV_2.png", 122, 2, 33, 16, drawAdvTab},
    EditorImage{"but_EQ_2.png", 123, 2, 33, 16, drawEqTab},
    EditorImage{"but_MS_2.png", 124, 2, 33, 16, drawMsTab},
    EditorImage{"back_ADV.png", 119, 1, 248, 160, drawAdvPanel},
    EditorImage{"back_MS.png", 121, 1, 248, 160, drawMsPanel},
    EditorImage{"back_EQ.png", 120, 1, 248, 160, drawEqPanel},
    EditorImage{"OverSwitch_4.png", 108, 4, 40, 18, drawOversampleSelector},
    EditorImage{"ThreshLink_3.png", 125, 3, 40, 18, drawThreshCalcSelector},
    EditorImage{"GainSelect_3.png", 126, 3, 60, 18, drawGainSelectSelector},
    EditorImage{"but_settings_2.png", 111, 2, 24, 16, drawSettingsButton},
    EditorImage{"settings.png", 110, 1, 190, 224, drawSettingsPanel},
    EditorImage{"about.png", 127, 1, 240, 184, drawAboutCard},
};

}  // namespace

// The span points straight at the constant array, which lives as long as the program, so callers
// may keep it or references to its entries.
std::span<const EditorImage> editorImages() { return kImages; }

}  // namespace imagegen
