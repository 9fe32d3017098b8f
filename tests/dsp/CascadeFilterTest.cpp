/*
 * Checks the second-order filter and the higher orders it builds by running further sections, its
 * stages, in series. Coefficients are tested through the response computed from them, and the
 * running filter through its impulse response or noise. Design sets the coefficients and SetOrder
 * the number of stages; the tests call them in either order and expect the stages to match the top
 * section.
 */
#include "dsp/CascadeFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace {

using Complex = std::complex<double>;

// Frequency response of one section at w radians per sample.
Complex SectionResponse(const CascadeFilter::Coefficients& c, double w) {
  // A delay of one sample at w. The denominator below fixes the sign convention: a1 and a2 are
  // stored as in 1 + a1 z^-1 + a2 z^-2, so the recursion subtracts them.
  const Complex z1 = std::polar(1.0, -w);
  const Complex z2 = z1 * z1;
  return (c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 + c.a1 * z1 + c.a2 * z2);
}

// Needs a filter with cleared delays, and leaves it holding whatever has not yet decayed after n
// samples.
std::vector<double> ImpulseResponse(CascadeFilter& f, int n) {
  std::vector<double> h(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) h[i] = f.Process(i == 0 ? 1.0 : 0.0);
  return h;
}

// Magnitude in dB of a finite response at f Hz.
double ResponseDb(const std::vector<double>& h, double hz, double fs) {
  Complex sum = 0.0;
  const double w = 2.0 * std::numbers::pi * hz / fs;
  // Sums the Fourier series directly, so h must be long enough for the response to have died away;
  // a cut tail would show up as a gain error.
  for (size_t i = 0; i < h.size(); ++i) sum += h[i] * std::polar(1.0, -w * static_cast<double>(i));
  return 20.0 * std::log10(std::abs(sum));
}

TEST(CascadeFilter, CrossoverCoefficientsAtAQuarterOfTheRate) {
  struct Case {
    int type;
    double b0, b1, b2;
  };
  // At a quarter of the rate cos(w0) is 0 and alpha is 1 / (2 * 0.707) = 0.707214. Dividing by 1 +
  // alpha gives |b1| = 1 / 1.707214 = 0.585750, b0 half of that, a2 = 0.292786 / 1.707214 =
  // 0.171500, and a1 = 0.
  const Case cases[] = {{kFilterLowpass, 0.292875, 0.585750, 0.292875},
                        {kFilterHighpass, 0.292875, -0.585750, 0.292875}};
  for (const Case& c : cases) {
    CascadeFilter f;
    f.Design(c.type, false, 11025.0, 44100.0, 0.707, 1.0);
    const auto k = f.GetCoefficients();
    EXPECT_NEAR(k.b0, c.b0, 1e-6) << c.type;
    EXPECT_NEAR(k.b1, c.b1, 1e-6) << c.type;
    EXPECT_NEAR(k.b2, c.b2, 1e-6) << c.type;
    EXPECT_NEAR(k.a1, 0.0, 1e-12) << c.type;
    EXPECT_NEAR(k.a2, 0.171500, 1e-6) << c.type;
  }
}

// Gains at 0 Hz and at Nyquist, and at the design frequency, for every code.
TEST(CascadeFilter, EveryDesignHasItsGainsAtDcNyquistAndTheCorner) {
  const double fs = 48000.0, f0 = 3000.0, q = 2.0, gainDb = 6.0;
  const double A2 = std::pow(10.0, gainDb / 20.0);  // the shelves' and peak's linear gain
  const double w0 = 2.0 * std::numbers::pi * f0 / fs;
  struct Case {
    int type;
    double dc, nyquist, atCorner;  // magnitudes; NAN: not checked
  };
  // With q = 2 the plain low-pass and high-pass peak to 2 at the corner, while the critical ones
  // give 0.5 whatever q is. A shelf is halfway up in dB at its corner, 3 of the 6 dB, hence the
  // square root.
  const Case cases[] = {
      {kFilterLowpass, 1.0, 0.0, q},          {kFilterHighpass, 0.0, 1.0, q},
      {kFilterBandpassPeakQ, 0.0, 0.0, q},    {kFilterBandpass, 0.0, 0.0, 1.0},
      {kFilterNotch, 1.0, 1.0, 0.0},          {kFilterAllpass, 1.0, 1.0, 1.0},
      {kFilterLowpassCritical, 1.0, 0.0, 0.5}, {kFilterHighpassCritical, 0.0, 1.0, 0.5},
      {kFilterPeaking, 1.0, 1.0, A2},         {kFilterLowShelf, A2, 1.0, std::sqrt(A2)},
      {kFilterHighShelf, 1.0, A2, std::sqrt(A2)},
  };
  for (const Case& c : cases) {
    CascadeFilter f;
    f.Design(c.type, false, f0, fs, q, gainDb);
    const auto k = f.GetCoefficients();
    EXPECT_NEAR(std::abs(SectionResponse(k, 0.0)), c.dc, 1e-9) << c.type;
    EXPECT_NEAR(std::abs(SectionResponse(k, std::numbers::pi)), c.nyquist, 1e-9) << c.type;
    EXPECT_NEAR(std::abs(SectionResponse(k, w0)), c.atCorner, 1e-9) << c.type;
  }
}

TEST(CascadeFilter, ShelvesReadQAsQWhateverTheBandwidthFlag) {
  for (int type : {kFilterLowShelf, kFilterHighShelf}) {
    CascadeFilter q, bw;
    q.Design(type, false, 500.0, 44100.0, 0.9, -4.0);
    bw.Design(type, true, 500.0, 44100.0, 0.9, -4.0);
    EXPECT_EQ(q.GetCoefficients().b0, bw.GetCoefficients().b0);
    EXPECT_EQ(q.GetCoefficients().a2, bw.GetCoefficients().a2);
  }
  // A band-pass of one octave bandwidth has its half-power points an octave apart.
  CascadeFilter bp;
  const double fs = 44100.0, f0 = 1000.0;
  bp.Design(kFilterBandpass, true, f0, fs, 1.0, 0.0);
  auto gainAt = [&](double hz) {
    return std::abs(SectionResponse(bp.GetCoefficients(), 2.0 * std::numbers::pi * hz / fs));
  };
  // Bisects the half-power point between a and b.
  auto halfPower = [&](double a, double b) {
    // Notes which side of the peak the range lies on, so that one loop serves both the rising and
    // the falling slope.
    const bool rising = gainAt(a) < std::sqrt(0.5);
    // A hundred halvings shrink the range below the spacing of doubles, so a and b end up as close
    // as they can get.
    for (int i = 0; i < 100; ++i) {
      const double m = (a + b) / 2;
      ((gainAt(m) < std::sqrt(0.5)) == rising ? a : b) = m;
    }
    return a;
  };
  // The gain is 1 at f0, so each range starts or ends there and holds one half-power crossing.
  const double lo = halfPower(100.0, f0), hi = halfPower(f0, 10000.0);
  EXPECT_NEAR(std::log2(hi / lo), 1.0, 0.01);
}

TEST(CascadeFilter, UnknownDesignCodesPassTheSignalThrough) {
  for (int type : {-1, 11, 12, 13, 99}) {
    CascadeFilter f;
    // With order 4 the signal also runs through a stage, so this fails if the stage does not pass
    // it unchanged too.
    f.SetOrder(4);
    f.Design(type, false, 1000.0, 44100.0, 0.707, 1.0);
    const auto h = ImpulseResponse(f, 4);
    EXPECT_EQ(h, (std::vector<double>{1.0, 0.0, 0.0, 0.0})) << type;
  }
}

TEST(CascadeFilter, OrderBuildsIdenticalStagesOrASingleSection) {
  struct Case {
    int order, expectOrder, stages;
  };
  // A supported even order n needs n / 2 - 1 stages besides the filter's own section, so 12 gives
  // 5. Odd orders, 14 and anything below 4 fall back to a single section, reported as order 2.
  const Case cases[] = {{4, 4, 1}, {6, 6, 2}, {12, 12, 5}, {5, 2, 0},
                        {3, 2, 0}, {14, 2, 0}, {2, 2, 0},  {0, 2, 0}};
  for (const Case& c : cases) {
    CascadeFilter f;
    f.Design(kFilterLowpass, false, 1000.0, 44100.0, 0.707, 1.0);
    // Called after Design, so the new stages must take over coefficients that already exist.
    f.SetOrder(c.order);
    EXPECT_EQ(f.Order(), c.expectOrder) << c.order;
    ASSERT_EQ(f.StageCount(), c.stages) << c.order;
    for (int i = 0; i < c.stages; ++i) {
      EXPECT_FALSE(f.Stage(i)->IsCascade());
      EXPECT_EQ(f.Stage(i)->GetCoefficients().b1, f.GetCoefficients().b1);
    }
  }
  CascadeFilter twice;
  twice.SetOrder(4);
  // Setting the order again must replace the stages; appending would leave 2 and steepen the
  // filter.
  twice.SetOrder(4);
  EXPECT_EQ(twice.StageCount(), 1);
  twice.FreeStages();
  EXPECT_EQ(twice.Order(), 2);
}

TEST(CascadeFilter, OrderFourIsTwoSectionsInSeriesUnlessItIsAStage) {
  // The false flag makes a filter that acts as a stage: it accepts SetOrder(4) below but still
  // runs one section, which keeps stages from nesting.
  CascadeFilter single, top, stage(false);
  for (CascadeFilter* f : {&single, &top, &stage}) {
    if (f != &single) f->SetOrder(4);
    f->Design(kFilterHighpass, false, 2000.0, 44100.0, 0.707, 1.0);
  }
  const auto h1 = ImpulseResponse(single, 64);
  const auto h2 = ImpulseResponse(top, 64);
  const auto hs = ImpulseResponse(stage, 64);
  EXPECT_EQ(hs, h1);  // a stage runs only its own section
  // Two equal sections in series convolve the response with itself, and sample 10 depends only on
  // samples 0 to 10 of each.
  double conv = 0.0;  // h2[10] = (h1 * h1)[10]
  for (int i = 0; i <= 10; ++i) conv += h1[i] * h1[10 - i];
  EXPECT_NEAR(h2[10], conv, 1e-15);
}

TEST(CascadeFilter, ResetClearsEverySectionSoZerosGiveExactZeros) {
  CascadeFilter f;
  f.SetOrder(4);
  f.Design(kFilterLowpass, false, 300.0, 44100.0, 0.707, 1.0);
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  for (int i = 0; i < 1000; ++i) f.Process(noise(rng));
  f.Reset();
  // The comparison is exact, so a residue left in the delays of either section would fail here.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(f.Process(0.0), 0.0) << i;
  // A redesign keeps the delay values.
  f.Process(1.0);
  // Keeping the delays lets a corner move while audio runs without the signal restarting from
  // silence.
  const double w1 = f.W1();
  f.Design(kFilterLowpass, false, 900.0, 44100.0, 0.707, 1.0);
  EXPECT_EQ(f.W1(), w1);
}

TEST(CascadeFilter, LinkwitzRileyPairSumsFlat) {
  const double fs = 44100.0;
  for (double corner : {100.0, 1000.0, 5000.0, 15000.0}) {
    CascadeFilter lp, hp;
    for (CascadeFilter* f : {&lp, &hp}) f->SetOrder(4);
    lp.Design(kFilterLowpass, false, corner, fs, 0.707, 1.0);
    hp.Design(kFilterHighpass, false, corner, fs, 0.707, 1.0);
    // 32768 samples are about 0.74 s at this rate, long enough for the lowest corner, 100 Hz, to
    // ring out.
    const auto hl = ImpulseResponse(lp, 1 << 15);
    const auto hh = ImpulseResponse(hp, 1 << 15);
    std::vector<double> sum(hl.size());
    for (size_t i = 0; i < sum.size(); ++i) sum[i] = hl[i] + hh[i];
    // Two sections of gain 0.707 give 0.4998 at the corner, or -6.02 dB. Both outputs are in phase
    // there, so they add to 0.9997, about 0.0026 dB short of flat and just inside the 0.003
    // allowed below.
    EXPECT_NEAR(ResponseDb(hl, corner, fs), -6.02, 0.01) << corner;
    EXPECT_NEAR(ResponseDb(hh, corner, fs), -6.02, 0.01) << corner;
    for (double hz : {20.0, 50.0, 200.0, 700.0, 1000.0, 3000.0, 5000.0, 10000.0, 15000.0, 21000.0})
      EXPECT_NEAR(ResponseDb(sum, hz, fs), 0.0, 0.003) << corner << " Hz corner at " << hz;
  }
}

// A corner at or above Nyquist would put the poles outside the unit circle;
// the design pulls it below, and a corner the rate can carry is not touched.
TEST(CascadeFilter, CornersAtOrAboveNyquistStayStable) {
  struct Case {
    double fs, corner;
    bool limited;
  };
  const Case cases[] = {{32000.0, 20000.0, true}, {22050.0, 20000.0, true},
                        {22050.0, 11025.0, true}, {32000.0, 16000.0, true},
                        {44100.0, 20000.0, false}, {48000.0, 20000.0, false}};
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  for (const Case& c : cases) {
    for (int type : {kFilterLowpass, kFilterHighpass}) {
      CascadeFilter f, limit;
      f.SetOrder(4);
      f.Design(type, false, c.corner, c.fs, 0.707, 1.0);
      // A reference designed right at the limit: a corner that was pulled down must give the same
      // a2, and one left alone a different value.
      limit.Design(type, false, CascadeFilter::kMaxCornerRatio * c.fs, c.fs, 0.707, 1.0);
      const auto k = f.GetCoefficients();
      // Together with the next check this is the stability triangle of a second-order section:
      // |a2| < 1 and |a1| < 1 + a2.
      EXPECT_LT(std::abs(k.a2), 1.0) << c.fs << " " << c.corner;  // poles inside the circle
      EXPECT_LT(std::abs(k.a1), 1.0 + k.a2) << c.fs << " " << c.corner;
      EXPECT_EQ(k.a2 == limit.GetCoefficients().a2, c.limited) << c.fs << " " << c.corner;
      double peak = 0.0;
      // The input stays within 1, so a stable filter stays bounded, while a pole outside the
      // circle would grow far past 10 in this many samples.
      for (int i = 0; i < 100000; ++i) peak = std::max(peak, std::abs(f.Process(noise(rng))));
      EXPECT_LT(peak, 10.0) << c.fs << " " << c.corner;
    }
  }
}

}  // namespace
