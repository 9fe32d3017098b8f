#include "dsp/CrossoverBands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace {

struct Group {
  CascadeFilter f[kCrossoverGroupSize];
  Group(double lowHz, double highHz, double fs = 44100.0) {
    SetCrossoverGroupOrders(f);
    DesignCrossoverGroup(f, lowHz, highHz, fs);
  }
};

double DcGain(const CascadeFilter& f) {
  const auto c = f.GetCoefficients();
  return (c.b0 + c.b1 + c.b2) / (1.0 + c.a1 + c.a2);
}

TEST(CrossoverBands, GroupHasLowPassHighPassAtTheirCorners) {
  Group g(200.0, 5000.0);
  const double expectDc[4] = {1.0, 0.0, 0.0, 1.0};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(DcGain(g.f[i]), expectDc[i], 1e-12) << i;
  // The corner is where the second-order section is 3 dB down: compare with
  // a direct design at each filter's corner. The all-pass shares the high
  // corner's poles, and only it is a single section.
  const double corner[5] = {200.0, 5000.0, 200.0, 5000.0, 5000.0};
  const int type[5] = {kFilterLowpass, kFilterHighpass, kFilterHighpass, kFilterLowpass,
                       kFilterAllpass};
  for (int i = 0; i < 5; ++i) {
    CascadeFilter ref;
    ref.Design(type[i], false, corner[i], 44100.0, 0.707, 1.0);
    EXPECT_EQ(ref.GetCoefficients().b0, g.f[i].GetCoefficients().b0) << i;
    EXPECT_EQ(ref.GetCoefficients().a1, g.f[i].GetCoefficients().a1) << i;
    EXPECT_EQ(ref.GetCoefficients().a2, g.f[i].GetCoefficients().a2) << i;
    EXPECT_EQ(g.f[i].Order(), i == kCrossoverAllpass ? 2 : 4) << i;
  }
}

// Which filters run for each band formation: the unused ones keep their
// state (still zero here) and their band is 0.
TEST(CrossoverBands, FormationRunsOnlyTheFiltersItUses) {
  struct Case {
    bool low, high;
    bool runs[kCrossoverGroupSize];
    bool hasLow, hasHigh;
  };
  const Case cases[] = {{true, true, {true, true, true, true, true}, true, true},
                        {true, false, {true, false, true, false, false}, true, false},
                        {false, true, {false, true, false, true, false}, false, true},
                        {false, false, {true, true, true, true, true}, true, true}};
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  for (const Case& c : cases) {
    Group g(300.0, 3000.0);
    Bands last;
    for (int i = 0; i < 64; ++i) last = SplitBands(g.f, c.low, c.high, noise(rng));
    for (int i = 0; i < kCrossoverGroupSize; ++i)
      EXPECT_EQ(g.f[i].W1() != 0.0, c.runs[i]) << c.low << c.high << i;
    EXPECT_EQ(last.low != 0.0, c.hasLow);
    EXPECT_NE(last.mid, 0.0);
    EXPECT_EQ(last.high != 0.0, c.hasHigh);
  }
}

TEST(CrossoverBands, TwoBandSplitsSumFlat) {
  // Low only: LP + HP at the low corner; high only: LP + HP at the high corner.
  for (bool lowOnly : {true, false}) {
    Group g(500.0, 4000.0);
    Group ref(500.0, 4000.0);
    double err = 0.0, dry = 0.0;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    for (int i = 0; i < 20000; ++i) {
      const double x = noise(rng);
      const Bands b = SplitBands(g.f, lowOnly, !lowOnly, x);
      // A Linkwitz-Riley pair sums to an all-pass: compare its energy.
      err += (b.low + b.mid + b.high) * (b.low + b.mid + b.high);
      dry += x * x;
    }
    EXPECT_NEAR(10.0 * std::log10(err / dry), 0.0, 0.05) << lowOnly;
  }
}

// The bands' impulse responses, and the magnitude of a response at f.
struct BandResponses {
  std::vector<double> low, mid, high;
};
BandResponses ImpulseResponses(Group& g, size_t n) {
  BandResponses r{std::vector<double>(n), std::vector<double>(n), std::vector<double>(n)};
  for (size_t i = 0; i < n; ++i) {
    const Bands b = SplitBands(g.f, true, true, i == 0 ? 1.0 : 0.0);
    r.low[i] = b.low;
    r.mid[i] = b.mid;
    r.high[i] = b.high;
  }
  return r;
}
std::complex<double> Response(const std::vector<double>& h, double f, double fs) {
  std::complex<double> s = 0.0;
  for (size_t i = 0; i < h.size(); ++i) s += h[i] * std::polar(1.0, -2.0 * M_PI * f * double(i) / fs);
  return s;
}

// The split at both corners sums to an all-pass, however close the corners:
// the low band passes the high corner's all-pass, in phase with the mid and
// high bands that leave the low corner's high-pass together.
TEST(CrossoverBands, ThreeBandSplitSumsFlatAtEveryCornerPair) {
  struct Case {
    double lowHz, highHz, fs;
  };
  const Case cases[] = {{1000.0, 2500.0, 44100.0}, {1000.0, 2500.0, 96000.0},
                        {700.0, 3500.0, 48000.0},  {300.0, 6000.0, 44100.0},
                        {21.0, 19999.0, 44100.0},  {21.0, 2500.0, 48000.0},
                        {1000.0, 19999.0, 96000.0}};
  for (const Case& c : cases) {
    Group g(c.lowHz, c.highHz, c.fs);
    const BandResponses r = ImpulseResponses(g, 1 << 15);
    std::vector<double> sum(r.low.size());
    for (size_t i = 0; i < sum.size(); ++i) sum[i] = r.low[i] + r.mid[i] + r.high[i];
    for (double f = 20.0; f < 0.45 * c.fs; f *= 1.25) {
      const double db = 20.0 * std::log10(std::abs(Response(sum, f, c.fs)));
      // Two sections of Q 0.707 rather than 1/sqrt(2) leave 0.003 dB.
      EXPECT_NEAR(db, 0.0, 0.005) << c.lowHz << " / " << c.highHz << " at " << c.fs << ": " << f;
    }
    // The bands themselves: each corner 6 dB down on both of its sides.
    const double lowAtLow = std::abs(Response(r.low, c.lowHz, c.fs));
    const double midAtLow = std::abs(Response(r.mid, c.lowHz, c.fs));
    const double highAtHigh = std::abs(Response(r.high, c.highHz, c.fs));
    const double midAtHigh = std::abs(Response(r.mid, c.highHz, c.fs));
    EXPECT_NEAR(20.0 * std::log10(lowAtLow), -6.02, 0.01) << c.lowHz << " / " << c.highHz;
    if (c.highHz > 8.0 * c.lowHz) {
      // Corners far apart: the mid band reaches the other corner at full level.
      EXPECT_NEAR(20.0 * std::log10(midAtLow), -6.02, 0.02) << c.lowHz << " / " << c.highHz;
      EXPECT_NEAR(20.0 * std::log10(highAtHigh), -6.02, 0.02) << c.lowHz << " / " << c.highHz;
      EXPECT_NEAR(20.0 * std::log10(midAtHigh), -6.02, 0.02) << c.lowHz << " / " << c.highHz;
    }
  }
}

TEST(CrossoverBands, GainSelectStagesTheBandGain) {
  const double g24 = std::pow(10.0, 24.0 / 20.0);
  struct Case {
    int select;
    double g, pre, post, tol;
  };
  const Case cases[] = {
      {kGainSelectIn, 2.0, 2.0, 1.0, 0.0},
      {kGainSelectSideChain, 1.0, 1.0, 1.0 + 2.22045e-15, 0.0},
      {kGainSelectSideChain, g24, 15.85, 0.0631, 5e-3},
      {kGainSelectOut, 2.0, 1.0, 2.0, 0.0},
      {7, 2.0, 1.0, 2.0, 0.0},
      {-1, 2.0, 1.0, 2.0, 0.0},
  };
  for (const Case& c : cases) {
    const BandGainPair p = StageBandGain(c.select, c.g);
    EXPECT_NEAR(p.pre, c.pre, c.tol * c.pre) << c.select;
    EXPECT_NEAR(p.post, c.post, c.tol * c.post) << c.select;
  }
  EXPECT_EQ(StageBandGain(kGainSelectSideChain, 1.0).post, 1.0 + 2.22045e-15);
}

}  // namespace
