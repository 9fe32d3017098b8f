#pragma once
#include "controls/Palette.h"  // IWYU pragma: export
#include "framework/graphics/IGraphicsStructs.h"

// The editor's five text styles, all in Futura, normal style, upright, with
// the default text-entry colours (white field, black text). The controls
// copy a style when they are built, so the layout hands them copies of
// these.
inline const IText kTextLarge(14, &kColorWhite, "Futura", IText::kStyleNormal,
                              IText::kAlignCenter, 0, IText::kQualityAntiAliased);
inline const IText kTextSmall(12, &kColorWhite, "Futura", IText::kStyleNormal,
                              IText::kAlignCenter, 0, IText::kQualityAntiAliased);
inline const IText kTextScale(12, &kColorBlack, "Futura", IText::kStyleNormal,
                              IText::kAlignCenter, 0, IText::kQualityAntiAliased);
inline const IText kTextChannel(19, &kColorWhite, "Futura", IText::kStyleNormal,
                                IText::kAlignCenter, 0, IText::kQualityDefault);
inline const IText kTextStatus(14, &kColorWhite, "Futura", IText::kStyleNormal,
                               IText::kAlignNear, 0, IText::kQualityAntiAliased);

// The colours of the two threshold histories, left and right channel.
inline constexpr IColor kColorThreshHistoryL(200, 0, 0, 60);
inline constexpr IColor kColorThreshHistoryR(200, 130, 0, 0);
