#include "dsp/CrossoverBands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

struct Group {
  CascadeFilter f[4];
  Group(double lowHz, double highHz) {
    for (auto& x : f) x.SetOrder(4);
    DesignCrossoverGroup(f, lowHz, highHz, 44100.0);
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
  // a direct design at each filter's corner.
  const double corner[4] = {200.0, 5000.0, 200.0, 5000.0};
  const int type[4] = {kFilterLowpass, kFilterHighpass, kFilterHighpass, kFilterLowpass};
  for (int i = 0; i < 4; ++i) {
    CascadeFilter ref;
    ref.Design(type[i], false, corner[i], 44100.0, 0.707, 1.0);
    EXPECT_EQ(ref.GetCoefficients().a1, g.f[i].GetCoefficients().a1) << i;
  }
}

// Which filters run for each band formation: the unused ones keep their
// state (still zero here) and their band is 0.
TEST(CrossoverBands, FormationRunsOnlyTheFiltersItUses) {
  struct Case {
    bool low, high;
    bool runs[4];
    bool hasLow, hasHigh;
  };
  const Case cases[] = {{true, true, {true, true, true, true}, true, true},
                        {true, false, {true, false, true, false}, true, false},
                        {false, true, {false, true, false, true}, false, true},
                        {false, false, {true, true, true, true}, true, true}};
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  for (const Case& c : cases) {
    Group g(300.0, 3000.0);
    Bands last;
    for (int i = 0; i < 64; ++i) last = SplitBands(g.f, c.low, c.high, noise(rng));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.f[i].W1() != 0.0, c.runs[i]) << c.low << c.high << i;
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
