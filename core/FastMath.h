#pragma once

// Decibel conversions for displays and coefficients, and the table-driven
// exponential and logarithm they go through.
inline constexpr double kDbToNeper = 0.11512925464970229;  // ln 10 / 20
inline constexpr double kNeperToDb = 8.685889638065035;    // 20 / ln 10
// FastExpd(-120 dB * kDbToNeper): below it a level counts as silence.
inline constexpr double kSilenceFloor = 9.999999999999976e-07;

// e^x; 0 at and below -708.3964185322641, +inf at and above 709.782712893384
// (ln of the largest double), finite below it. Relative error below 1e-13
// for |x| <= 700 in the default rounding mode.
double FastExpd(double x) noexcept;
// ln x for a positive, finite, normal x; callers exclude the rest.
float FastLog(float x) noexcept;
