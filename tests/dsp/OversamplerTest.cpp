#include "dsp/OversamplerPair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "dsp/FirDesign.h"

namespace {

// One input sample through the pair without clipping.
double Step(OversamplerPair& pair, double x) {
  pair.mUp->Push(x);
  for (int j = 0; j < pair.mUp->Factor(); ++j) pair.mDown->Push(pair.mUp->Next());
  return pair.mDown->Take();
}

TEST(Oversampler, ConstructedPairHasTwentySixTapBlackmanDesigns) {
  OversamplerPair pair;
  EXPECT_EQ(pair.mUp->Factor(), 2);
  EXPECT_EQ(pair.mUp->Taps(), 26);
  EXPECT_EQ(pair.mDown->Taps(), 26);
  std::vector<double> h(26);
  DesignLowpassFir(h.data(), 26, kWindowBlackman, 0.5, 1.0);
  for (int i = 0; i < 26; ++i) EXPECT_EQ(pair.mUp->Coef(i % 2, i / 2), h[i]) << i;
  EXPECT_EQ(pair.mLastAbs, 0.0);
  EXPECT_EQ(pair.mLastExcess, 0.0);
}

TEST(Oversampler, TapsAreClampedAndRaisedToAMultipleOfTheFactor) {
  struct Case {
    int factor, taps, expectTaps;
  };
  // Rows hold 64 taps each: a request beyond F * 64 is held there rather than
  // written past the rows (2 x 504 would need 252 per row).
  const Case cases[] = {{2, 7, 8},     {8, 505, 504}, {2, 25, 26},  {8, 100, 104},
                        {8, 504, 504}, {4, 128, 128}, {3, 8, 9},    {8, 7, 8},
                        {2, 505, 128}, {1, 100, 64},  {9, 16, 16}};
  for (const Case& c : cases) {
    Upsampler up(2, kWindowBlackman, 0.5);
    Downsampler down(2, kWindowBlackman, 0.5);
    up.Design(c.factor, c.taps, kWindowKbd, 0.25, 2.0);
    down.Design(c.factor, c.taps, kWindowKbd, 0.25, 2.0);
    EXPECT_EQ(up.Taps(), c.expectTaps) << c.factor << " " << c.taps;
    EXPECT_EQ(up.Factor(), std::min(c.factor, 8));
    EXPECT_EQ(up.TapsPerPhase(), c.expectTaps / up.Factor());
    EXPECT_EQ(down.Taps(), c.expectTaps);
  }
}

TEST(Oversampler, CutoffIsClampedToZeroAndHalf) {
  struct Case {
    double cutoff, as;
  };
  for (const Case& c : {Case{-0.1, 0.0}, Case{20000.0, 0.5}}) {
    Upsampler a(2, kWindowBlackman, 0.5), b(2, kWindowBlackman, 0.5);
    a.Design(2, 64, kWindowKbd, c.cutoff, 2.0);
    b.Design(2, 64, kWindowKbd, c.as, 2.0);
    for (int i = 0; i < 64; ++i) {
      EXPECT_EQ(a.Coef(i % 2, i / 2), b.Coef(i % 2, i / 2)) << c.cutoff << " " << i;
      EXPECT_TRUE(std::isfinite(a.Coef(i % 2, i / 2)));
    }
  }
}

TEST(Oversampler, SetUpDesignsAndLatency) {
  struct Case {
    int factor, upTaps, downTaps;
  };
  for (const Case& c : {Case{2, 66, 126}, Case{4, 132, 252}, Case{8, 264, 504}}) {
    OversamplerPair pair;
    pair.DesignForFactor(c.factor);
    EXPECT_EQ(pair.mUp->Factor(), c.factor);
    EXPECT_EQ(pair.mDown->Factor(), c.factor);
    EXPECT_EQ(pair.mUp->Taps(), c.upTaps);
    EXPECT_EQ(pair.mDown->Taps(), c.downTaps);
    EXPECT_EQ(pair.mUp->TapsPerPhase(), 33);
    EXPECT_EQ(pair.mDown->TapsPerPhase(), 63);
    EXPECT_EQ(pair.LatencySamples(), 47);
  }
}

TEST(Oversampler, FactorForTheOversampleRequest) {
  struct Case {
    int request;
    bool bypass;
    int factor;
  };
  const Case cases[] = {{0, false, 0}, {2, false, 2}, {4, false, 4}, {8, false, 8},
                        {3, false, 8}, {-1, false, 8}, {2, true, 0},  {8, true, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(OversamplerPair::FactorForRequest(c.request, c.bypass), c.factor)
        << c.request << " " << c.bypass;
  EXPECT_EQ(OversamplerPair::kSetupLatency, 47);
}

// After one Push the F values are the step's sub-samples latest first: for
// an impulse that is F times the prototype, reversed within each step.
TEST(Oversampler, NextHandsOutTheStepLatestFirst) {
  for (int f : {2, 4, 8}) {
    Upsampler up(2, kWindowBlackman, 0.5);
    up.Design(f, 32 * f, kWindowKbd, 0.5 / f, 2.0);
    std::vector<double> h(static_cast<size_t>(32 * f));
    DesignLowpassFir(h.data(), 32 * f, kWindowKbd, 0.5 / f, 2.0);
    for (int t = 0; t < 32; ++t) {
      up.Push(t == 0 ? 1.0 : 0.0);
      for (int j = f - 1; j >= 0; --j)
        ASSERT_NEAR(up.Next(), f * h[t * f + j], 1e-15) << f << " " << t << " " << j;
      EXPECT_EQ(up.Phase(), f - 1);  // wrapped round for the next step
    }
  }
}

// The decimator's output is the ordinary convolution of the stream it is
// handed, taken at every F-th sub-sample.
TEST(Oversampler, DownsamplerIsAnOrdinaryDecimator) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  for (int f : {2, 4, 8}) {
    Downsampler down(2, kWindowBlackman, 0.5);
    down.Design(f, 63 * f, kWindowKbd, 0.47 / f, 2.0);
    const int taps = 63 * f;
    std::vector<double> h(static_cast<size_t>(taps));
    DesignLowpassFir(h.data(), taps, kWindowKbd, 0.47 / f, 2.0);
    std::vector<double> u;  // the stream in time order
    for (int t = 0; t < 150; ++t) {
      std::vector<double> step(static_cast<size_t>(f));
      for (double& v : step) v = noise(rng);
      u.insert(u.end(), step.begin(), step.end());
      for (int j = f - 1; j >= 0; --j) down.Push(step[j]);  // latest first
      double expect = 0.0;
      const int n = t * f + f - 1;
      for (int m = 0; m < taps && m <= n; ++m) expect += h[m] * u[n - m];
      ASSERT_NEAR(down.Take(), expect, 1e-13) << f << " " << t;
    }
  }
}

// The whole-step hand-over (sub-samples read in time order, a step pushed at
// once) is the sub-sample-by-sub-sample one exactly, across ring wrap-around
// and after a factor change left the step base off a multiple of F.
TEST(Oversampler, WholeStepsMatchSubSampleSteps) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  for (int f : {2, 4, 8}) {
    OversamplerPair single, whole;
    for (OversamplerPair* p : {&single, &whole}) {
      p->mDown->Design(2, 126, kWindowKbd, 0.47 / 2, 2.0);
      for (int t = 0; t < 3; ++t) Step(*p, 0.25 * t);  // step base 6: off a multiple of 4 and 8
      p->DesignForFactor(f);
    }
    for (int t = 0; t < 300; ++t) {
      const double x = noise(rng);
      single.mUp->Push(x);
      std::vector<double> stream(static_cast<size_t>(f));
      for (int j = f - 1; j >= 0; --j) {
        stream[size_t(j)] = single.mUp->Next();
        single.mDown->Push(std::tanh(stream[size_t(j)]));
      }
      whole.mUp->Push(x);
      std::vector<double> step(static_cast<size_t>(f));
      for (int p = 0; p < f; ++p) {
        ASSERT_EQ(whole.mUp->PhaseOutput(p), stream[size_t(p)]) << f << " " << t << " " << p;
        step[size_t(p)] = std::tanh(whole.mUp->PhaseOutput(p));
      }
      whole.mDown->PushStep(step.data());
      ASSERT_EQ(whole.mDown->Take(), single.mDown->Take()) << f << " " << t;
      ASSERT_EQ(whole.mUp->Phase(), single.mUp->Phase());
    }
  }
}

// The chain is late by a whole 47 samples: the response is symmetric about
// that sample, which carries its peak, so a delay line beside it lines up.
TEST(Oversampler, UnclippedImpulseIsSymmetricAboutTheLatency) {
  for (int f : {2, 4, 8}) {
    OversamplerPair pair;
    pair.DesignForFactor(f);
    ASSERT_EQ(pair.LatencySamples(), 47);
    std::vector<double> r(140);
    for (size_t t = 0; t < r.size(); ++t) r[t] = Step(pair, t == 0 ? 1.0 : 0.0);
    for (int t = 0; t <= 94; ++t) ASSERT_NEAR(r[t], r[94 - t], 1e-13) << f << " " << t;
    EXPECT_EQ(std::max_element(r.begin(), r.end()) - r.begin(), 47) << f;
    EXPECT_GT(r[47], 0.9) << f;
    for (size_t t = 95; t < r.size(); ++t) EXPECT_EQ(r[t], 0.0) << f << " " << t;
  }
}

// Unit gain at DC (within 1e-8, 0.0000001 dB): switching oversampling on
// leaves the level as it was.
TEST(Oversampler, ConstantInputKeepsItsLevel) {
  for (int f : {2, 4, 8}) {
    OversamplerPair pair;
    pair.DesignForFactor(f);
    double y = 0.0;
    for (int t = 0; t < 200; ++t) y = Step(pair, 0.5);
    EXPECT_NEAR(y / 0.5, 1.0, 1e-8) << f;
  }
}

TEST(Oversampler, ResetLeavesExactSilence) {
  std::mt19937 rng(2);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  for (int f : {2, 4, 8}) {
    OversamplerPair pair;
    pair.DesignForFactor(f);
    for (int t = 0; t < 300; ++t) Step(pair, noise(rng));
    pair.mLastAbs = 0.25;
    pair.Reset();
    EXPECT_EQ(pair.mLastAbs, 0.25);  // the clipper's kept values are not the filters'
    for (int t = 0; t < 200; ++t) ASSERT_EQ(Step(pair, 0.0), 0.0) << f << " " << t;
  }
}

TEST(Oversampler, RedesignKeepsTheSignalHistory) {
  OversamplerPair a, b;
  a.DesignForFactor(4);
  b.DesignForFactor(4);
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  for (int t = 0; t < 100; ++t) {
    const double x = noise(rng);
    Step(a, x);
    Step(b, x);
  }
  b.DesignForFactor(4);  // same design again: nothing audible changes
  for (int t = 0; t < 50; ++t) {
    const double x = noise(rng);
    ASSERT_EQ(Step(a, x), Step(b, x)) << t;
  }
}

}  // namespace
