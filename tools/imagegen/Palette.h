#pragma once

#include "Painter.h"

// The editor's own colours. The chrome is dark; the display wells are light so that
// the black scale lines and labels, the dark threshold lines and the translucent
// meter colours that the editor draws over them stay legible.
namespace imagegen::palette {

inline constexpr Color chromeTop = rgb(0x22262B);
inline constexpr Color chromeBottom = rgb(0x181B1F);
inline constexpr Color barFill = rgb(0x121417);
inline constexpr Color hairline = rgb(0x2E333A);
inline constexpr Color shadowLine = rgb(0x0A0B0D);

inline constexpr Color plateTop = rgb(0x2B3037);
inline constexpr Color plateBottom = rgb(0x252A30);
inline constexpr Color plateEdge = rgb(0x3A4049);
inline constexpr Color plateShadow = rgb(0x101215);

inline constexpr Color wellTop = rgb(0xC6CCD3);
inline constexpr Color wellBottom = rgb(0xB3BAC2);
inline constexpr Color wellGrid = rgb(0xA8AFB8);
inline constexpr Color wellRim = rgb(0x07080A);

inline constexpr Color trailWell = rgb(0x4D535B);
inline constexpr Color screen = rgb(0x0C0E10);

inline constexpr Color labelText = rgb(0x98A2AD);
inline constexpr Color headerText = rgb(0xD4DAE0);
inline constexpr Color dimText = rgb(0x6B747E);

inline constexpr Color accent = rgb(0xF2A83B);
inline constexpr Color accentHot = rgb(0xFF6B2C);
inline constexpr Color accentDim = rgb(0x5A4220);

inline constexpr Color keyTop = rgb(0x3D434B);
inline constexpr Color keyBottom = rgb(0x2C3137);
inline constexpr Color keyLitTop = rgb(0x4A4336);
inline constexpr Color keyLitBottom = rgb(0x39332A);
inline constexpr Color keyEdge = rgb(0x111316);
inline constexpr Color glyph = rgb(0xC3CAD2);

}  // namespace imagegen::palette
