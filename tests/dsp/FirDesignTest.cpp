#include "dsp/FirDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

namespace {

std::vector<double> Design(int n, int window, double cutoff, double param) {
  std::vector<double> h(static_cast<size_t>(n), -99.0);
  DesignLowpassFir(h.data(), n, window, cutoff, param);
  return h;
}

// The window a design applied, up to the scale that brings its sum back to
// 1: the windowed kernel over the unwindowed one (a code outside 1..10
// applies none), as a fraction of that ratio at tap `ref`.
double WindowAt(int n, int window, double cutoff, double param, int i, int ref) {
  const auto w = Design(n, window, cutoff, param), plain = Design(n, 0, cutoff, param);
  return (w[i] / plain[i]) / (w[ref] / plain[ref]);
}

TEST(FirDesign, KbdKernelOfSixtyFourTapsAtAQuarter) {
  const auto h = Design(64, kWindowKbd, 0.25, 2.0);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(h[i], h[63 - i]) << i;
  EXPECT_NEAR(h[0], -1.9354e-4, 0.0001e-4);
  EXPECT_NEAR(h[31], 0.450208, 1e-6);
  EXPECT_NEAR(std::accumulate(h.begin(), h.end(), 0.0), 1.0, 1e-15);
}

// Unit gain at DC after the window, whatever the window, length and cutoff:
// a path through an oversampler keeps the level of the paths beside it.
TEST(FirDesign, WindowedKernelsSumToOne) {
  struct Case {
    int n;
    double cutoff;
  };
  for (const Case c : {Case{64, 0.25}, Case{66, 0.25}, Case{126, 0.235}, Case{264, 0.0625},
                       Case{504, 0.05875}, Case{21, 0.23}, Case{26, 0.5}}) {
    for (int window = 1; window <= 10; ++window) {
      const auto h = Design(c.n, window, c.cutoff, 2.0);
      EXPECT_NEAR(std::accumulate(h.begin(), h.end(), 0.0), 1.0, 1e-14)
          << c.n << " taps, cutoff " << c.cutoff << ", window " << window;
    }
  }
}

TEST(FirDesign, UnwindowedKernelIsTheNormalisedSinc) {
  for (int n : {8, 9, 31}) {
    const double cutoff = 0.2, W = 2.0 * std::numbers::pi * cutoff, c = (n - 1) / 2.0;
    std::vector<double> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) s[i] = i - c == 0.0 ? W : std::sin((i - c) * W) / (i - c);
    const double sum = std::accumulate(s.begin(), s.end(), 0.0);
    for (int window : {0, 11, -3, 1000}) {
      const auto h = Design(n, window, cutoff, 2.0);
      for (int i = 0; i < n; ++i) EXPECT_NEAR(h[i], s[i] / sum, 1e-15) << n << " " << window;
    }
  }
  // 0 taps writes nothing.
  double untouched = 5.0;
  DesignLowpassFir(&untouched, 0, kWindowKbd, 0.25, 2.0);
  EXPECT_EQ(untouched, 5.0);
}

TEST(FirDesign, ZeroCutoffGivesASilentKernelNotNaN) {
  for (int n : {8, 9}) {
    const auto h = Design(n, kWindowHann, 0.0, 1.0);
    for (double v : h) EXPECT_EQ(v, 0.0);
  }
}

TEST(FirDesign, TinyNormalisedTapsAreFlushedToZero) {
  // At cutoff 0.25 every other tap of an odd kernel is a zero of the sinc;
  // rounding leaves ~1e-17 there, which the flush removes.
  const auto h = Design(33, 0, 0.25, 1.0);
  for (int i = 0; i < 33; ++i) {
    if ((i - 16) % 2 == 0 && i != 16) {
      EXPECT_EQ(h[i], 0.0) << i;
    }
  }
}

// The first tap of each window against its value at the centre of an odd
// kernel.
TEST(FirDesign, WindowShapesAtTheEndAndTheCentre) {
  struct Case {
    int code;
    double first, centre, tol;
  };
  const int n = 21;
  // The four-term window is taken one tap late: tap i uses i + 1.
  auto fourTerm = [](int i) {
    const double x = 2 * std::numbers::pi * (i + 1) / 20;
    return 0.402 - 0.498 * std::cos(x) + 0.098 * std::cos(2 * x) + 0.001 * std::cos(3 * x);
  };
  const Case cases[] = {
      {kWindowBlackman, 0.0, 1.0, 1e-15},
      {kWindowHann, 0.0, 1.0, 1e-15},
      {kWindowHamming, 0.08, 1.0, 1e-15},
      {kWindowNuttall, 0.0, 1.0, 1e-15},
      {kWindowBlackmanNuttall, 0.0003628, 1.0, 1e-12},
      {kWindowBlackmanHarris, 0.00006, 1.0, 1e-12},
      {kWindowFlatTop, -0.000421051, 1.000000003, 1e-12},
      {kWindowFourTerm, fourTerm(0), fourTerm(10), 1e-12},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(WindowAt(n, c.code, 0.23, 1.0, 0, 10), c.first / c.centre, c.tol) << c.code;
    // The parameter belongs to the Kaiser windows only.
    EXPECT_EQ(Design(n, c.code, 0.23, 1.0), Design(n, c.code, 0.23, 7.0)) << c.code;
  }
}

TEST(FirDesign, KaiserWindowEndsAndCentre) {
  for (double beta : {2.0, 5.0, 8.6}) {
    const int n = 21;
    // Against the centre, where the Kaiser window is 1.
    EXPECT_NEAR(WindowAt(n, kWindowKaiser, 0.23, beta, 0, 10), 1.0 / BesselI0Series(beta), 1e-14);
    for (int i = 0; i < n; ++i)
      EXPECT_NEAR(WindowAt(n, kWindowKaiser, 0.23, beta, i, 10),
                  WindowAt(n, kWindowKaiser, 0.23, beta, n - 1 - i, 10), 1e-14);
  }
}

TEST(FirDesign, KbdWindowOfLengthEight) {
  const double expect[8] = {0.076675, 0.493905, 0.869516, 0.997056,
                            0.997056, 0.869516, 0.493905, 0.076675};
  double w[8];
  KbdWindow(w, 8, 2.0);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(w[i], expect[i], 1e-6) << i;
}

TEST(FirDesign, KbdWindowIsPowerComplementary) {
  for (int n : {2, 8, 64, 126, 504}) {
    for (double param : {1.0, 2.0, 4.0}) {
      std::vector<double> w(static_cast<size_t>(n));
      KbdWindow(w.data(), n, param);
      for (int j = 0; j < n / 2; ++j)
        EXPECT_NEAR(w[j] * w[j] + w[j + n / 2] * w[j + n / 2], 1.0, 1e-14) << n << " " << j;
    }
  }
}

// No caller asks for these: an odd length puts a 1 last and makes the rest
// the even window; a length of 1 is a single 1; 0 writes nothing.
TEST(FirDesign, KbdWindowOfAnOddOrTooShortLength) {
  double odd[7], even[6];
  KbdWindow(odd, 7, 2.0);
  KbdWindow(even, 6, 2.0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(odd[i], even[i]);
  EXPECT_EQ(odd[6], 1.0);
  double one = 0.0, none = 3.0;
  KbdWindow(&one, 1, 2.0);
  KbdWindow(&none, 0, 2.0);
  EXPECT_EQ(one, 1.0);
  EXPECT_EQ(none, 3.0);
}

TEST(FirDesign, BesselFunctions) {
  struct Case {
    double x, i0, seriesTol;
  };
  const Case cases[] = {{0.0, 1.0, 0.0},
                        {0.5, 1.0634833707413236, 1e-15},
                        {1.0, 1.2660658777520082, 1e-15},
                        {5.0, 27.239871823604453, 2e-5},
                        {2 * std::numbers::pi, 87.1085106533908, 1e-3}};
  for (const Case& c : cases) {
    EXPECT_NEAR(BesselI0Rational(c.x), c.i0, 1e-9 * c.i0) << c.x;
    EXPECT_NEAR(BesselI0Series(c.x), c.i0, c.seriesTol * c.i0) << c.x;
  }
  EXPECT_NEAR(BesselI0Series(5.0), 27.23986, 1e-5);
}

}  // namespace
