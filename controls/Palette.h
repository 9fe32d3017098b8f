#pragma once
#include "framework/graphics/IGraphicsStructs.h"

// The plug-in's named colours {A, R, G, B}, shared by the layout and the
// controls. The alphas of the level colours are part of the look: the
// recolouring of the traces keeps them.
// The first four are the framework's own.
inline constexpr IColor kColorTransparent = COLOR_TRANSPARENT;
inline constexpr IColor kColorBlack = COLOR_BLACK;
inline constexpr IColor kColorWhite = COLOR_WHITE;
inline constexpr IColor kColorRed = COLOR_RED;
inline constexpr IColor kColorThreshStartLine(255, 30, 30, 40);
inline constexpr IColor kColorThreshStopLine(255, 50, 50, 50);
inline constexpr IColor kColorInput(165, 27, 80, 228);
inline constexpr IColor kColorOutput(130, 45, 18, 190);
inline constexpr IColor kColorClip(140, 250, 88, 0);
inline constexpr IColor kColorClipBar(200, 250, 50, 0);
inline constexpr IColor kColorMeterBar(200, 0, 10, 151);
