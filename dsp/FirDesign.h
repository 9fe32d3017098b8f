#pragma once

// Window codes of DesignLowpassFir. The parameter means beta for the Kaiser
// window and alpha / pi for the Kaiser-Bessel-derived one; the rest ignore it.
enum FirWindowType {
  kWindowBlackman = 1,
  kWindowHann = 2,
  kWindowHamming = 3,
  kWindowNuttall = 4,
  kWindowBlackmanNuttall = 5,
  kWindowBlackmanHarris = 6,
  kWindowFlatTop = 7,
  kWindowKaiser = 8,
  kWindowFourTerm = 9,
  kWindowKbd = 10,
};

// Writes the n taps of a windowed-sinc low-pass into h. cutoff is in cycles
// per sample of the rate the kernel runs at (0.5 is its Nyquist frequency).
// The windowed kernel sums to 1 (unit gain at DC). A window code outside
// 1..10 applies no window. Allocates two temporaries: never on the audio
// thread.
void DesignLowpassFir(double* h, int n, int windowType, double cutoff, double param);

// Kaiser-Bessel-derived window of length n with alpha = param * pi; it is
// power-complementary: w[j]^2 + w[j + n/2]^2 = 1. For an odd n the last
// (middle-of-nothing) tap is set to 1 and the first n - 1 form the even
// window; n below 2 gives a single 1 (or nothing for n below 1).
void KbdWindow(double* w, int n, double param);

// Modified Bessel function of the first kind, order 0, by a rational
// approximation (accurate over the KBD window's range).
double BesselI0Rational(double x) noexcept;
// The same by its power series cut after the ninth term: accurate for small
// arguments only (27.23986 against 27.23987 at x = 5).
double BesselI0Series(double x) noexcept;
