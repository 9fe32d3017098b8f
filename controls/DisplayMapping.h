#pragma once

// How the level displays (meters, histories, scales) turn a linear level into
// a position on their scale, 0 at the bottom and 1 at the top, and a position
// into a pixel row. Shared so that a meter and the history beside it agree to
// the pixel for the same level.
//
// All of it is pure arithmetic on the caller's thread; nothing allocates.

// 10^(floorDb/20) through the table exponential; 0 for a floor of -300 dB or
// less, where the decibel scale has no bottom worth drawing.
double FloorAmpFromDb(double floorDb) noexcept;

// Decibel position of a level above the floor amplitude: 0 at or below the
// floor, 1 at full scale, linear in decibels between.
double DbPosition(double level, double floorAmp) noexcept;

// Position of a gain reduction r (0 = nothing removed, 1 = everything): the
// reduction's size in decibels over the floor's, so that the trace hangs from
// the top by as much as the signal lost.
double GainReductionPosition(double reduction, double floorDb, double floorAmp) noexcept;

// 20 log10 |x| through the table logarithm, -300 for magnitudes at or below
// 1e-15 (single precision), where the logarithm would run away.
double TableDecibels(float magnitude) noexcept;

// Pixel rows of a position within the display range lo..hi on a control from
// top to bottom; clamped to [top, bottom] and truncated toward zero.
int RisingRow(double pos, double lo, double hi, int top, int bottom) noexcept;
int HangingRow(double pos, double lo, double hi, int top, int bottom) noexcept;
