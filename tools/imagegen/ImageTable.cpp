#include "ImageTable.h"

#include "Drawers.h"

#include <array>

namespace imagegen {

namespace {

// name, id, frames, frame width, frame height, drawing
constexpr std::array kImages{
    ImageSpec{"background.png", 104, 1, 720, 504, drawBackground},
    ImageSpec{"button_2.png", 105, 2, 18, 18, drawToggle},
    ImageSpec{"but_pause_2.png", 112, 2, 18, 16, drawPause},
    ImageSpec{"but_reset_1.png", 113, 1, 18, 16, drawHistoryReset},
    ImageSpec{"but_undo.png", 217, 1, 20, 16, drawUndo},
    ImageSpec{"but_redo.png", 218, 1, 20, 16, drawRedo},
    ImageSpec{"but_AB.png", 221, 2, 32, 16, drawABCompare},
    ImageSpec{"but_ABCopy.png", 222, 2, 32, 16, drawABCopy},
    ImageSpec{"knobsmall_32_75f.png", 101, 75, 32, 32, drawSmallKnob},
    ImageSpec{"knobS_64_101f.png", 109, 101, 64, 64, drawGainKnob},
    ImageSpec{"knobR_64_101f.png", 102, 101, 64, 64, drawThresholdKnob},
    ImageSpec{"fade.png", 107, 1, 30, 14, drawFaderHandle},
    ImageSpec{"but_ADV_2.png", 122, 2, 33, 16, drawAdvTab},
    ImageSpec{"but_EQ_2.png", 123, 2, 33, 16, drawEqTab},
    ImageSpec{"but_MS_2.png", 124, 2, 33, 16, drawMsTab},
    ImageSpec{"back_ADV.png", 119, 1, 248, 160, drawAdvPanel},
    ImageSpec{"back_MS.png", 121, 1, 248, 160, drawMsPanel},
    ImageSpec{"back_EQ.png", 120, 1, 248, 160, drawEqPanel},
    ImageSpec{"OverSwitch_4.png", 108, 4, 40, 18, drawOversampleSelector},
    ImageSpec{"ThreshLink_3.png", 125, 3, 40, 18, drawThreshCalcSelector},
    ImageSpec{"GainSelect_3.png", 126, 3, 60, 18, drawGainSelectSelector},
    ImageSpec{"but_settings_2.png", 111, 2, 24, 16, drawSettingsButton},
    ImageSpec{"settings.png", 110, 1, 190, 224, drawSettingsPanel},
    ImageSpec{"about.png", 127, 1, 240, 184, drawAboutCard},
};

}  // namespace

std::span<const ImageSpec> editorImages() { return kImages; }

}  // namespace imagegen
