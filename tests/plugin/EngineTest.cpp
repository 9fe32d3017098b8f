#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace {

double Db(double db) { return std::exp(db * 0.1151292546497); }

TEST(Engine, BypassIsBitExactAtEverySetting) {
  for (int over = 0; over <= 3; ++over) {
    EngineFixture e;
    e.Set(kOver, over);
    e.Set(kInGain, 12.0);
    e.Set(kThreshStart, -20.0);
    e.Set(kBypass, 1.0);
    const auto l = Noise(3000, 1.5, 1), r = Noise(3000, 1.5, 2);
    std::vector<double> ol, or_;
    e.Render(l, r, ol, or_, 300);
    EXPECT_EQ(std::memcmp(ol.data(), l.data(), l.size() * sizeof(double)), 0) << over;
    EXPECT_EQ(std::memcmp(or_.data(), r.data(), r.size() * sizeof(double)), 0) << over;
    EXPECT_GT(e.Plug().mEnv[0].Value(), 0.1) << "meters follow the input while bypassed";
    EXPECT_EQ(e.Plug().mEnv[6].Value(), 0.0) << "no gain reduction while bypassed";
    EXPECT_EQ(e.Plug().mThreshL, 1.0);
  }
}

TEST(Engine, DefaultSettingIsTransparent) {
  EngineFixture e;
  const auto l = Noise(5000, 0.999, 3), r = Noise(5000, 0.999, 4);
  std::vector<double> ol, or_;
  e.Render(l, r, ol, or_);
  for (size_t i = 0; i < l.size(); ++i) {
    ASSERT_NEAR(ol[i], l[i], 1e-15) << i;
    ASSERT_NEAR(or_[i], r[i], 1e-15) << i;
  }
  EXPECT_EQ(e.Host().GetLatency(), 0);
  EXPECT_EQ(e.Plug().mThreshPosition, 0.0);
}

TEST(Engine, WidthScalesTheSide) {
  struct Case {
    double width;
    double sideFactor;
  };
  for (const Case c : {Case{0.0, 0.0}, Case{100.0, 1.0}, Case{300.0, 3.0}, Case{50.0, 0.5}}) {
    EngineFixture e;
    e.Set(kStereoWidth, c.width);
    const auto l = Noise(1000, 0.4, 5), r = Noise(1000, 0.4, 6);
    std::vector<double> ol, or_;
    e.Render(l, r, ol, or_);
    for (size_t i = 0; i < l.size(); ++i) {
      const double m = (l[i] + r[i]) * 0.5, s = r[i] - l[i];
      ASSERT_NEAR(ol[i], m - s * 0.5 * c.sideFactor, 1e-12) << c.width;
      ASSERT_NEAR(or_[i], m + s * 0.5 * c.sideFactor, 1e-12) << c.width;
    }
  }
}

TEST(Engine, MidSideRoundTripAndSolos) {
  enum Solo { kNone, kMid, kSide };
  for (const Solo solo : {kNone, kMid, kSide}) {
    EngineFixture e;
    e.Set(kmsMode, 1.0);
    if (solo == kMid) e.Set(kMsolo, 1.0);
    if (solo == kSide) e.Set(kSsolo, 1.0);
    const auto l = Noise(2000, 0.45, 7), r = Noise(2000, 0.45, 8);
    std::vector<double> ol, or_;
    e.Render(l, r, ol, or_);
    for (size_t i = 0; i < l.size(); ++i) {
      const double m = (l[i] + r[i]) * 0.5, s = (r[i] - l[i]) * 0.5;
      const double el = solo == kNone ? l[i] : solo == kMid ? m : -s;
      const double er = solo == kNone ? r[i] : solo == kMid ? m : s;
      ASSERT_NEAR(ol[i], el, 1e-12) << solo << " " << i;
      ASSERT_NEAR(or_[i], er, 1e-12) << solo << " " << i;
    }
  }
}

TEST(Engine, LinkHoldsBothThresholdsAtTheStart) {
  EngineFixture e;
  e.Set(kThreshStart, -6.0);
  e.Set(kThreshStop, -20.0);
  auto l = Sine(4410, 100, 1.0), r = Sine(4410, 100, 0.1);
  e.Process(l, r);  // unlinked: the left threshold glides down
  EXPECT_LT(e.Plug().mThreshL, Db(-6.0) - 0.01);
  e.Set(kLink, 1.0);
  for (int block = 0; block < 4; ++block) {
    auto bl = Sine(512, 100, 1.0), br = Sine(512, 100, 1.0);
    e.Process(bl, br);
    EXPECT_DOUBLE_EQ(e.Plug().mThreshL, Db(-6.0));
    EXPECT_DOUBLE_EQ(e.Plug().mThreshR, Db(-6.0));
    EXPECT_DOUBLE_EQ(e.Plug().mThreshEnv[0].mValue, Db(-6.0));
    EXPECT_DOUBLE_EQ(e.Plug().mThreshEnv[1].mValue, Db(-6.0));
    for (double v : bl) ASSERT_LE(std::fabs(v), Db(-6.0) + 1e-12);
  }
}

TEST(Engine, ThreshCalcCombinesTheHeldThresholds) {
  struct Case {
    int calc;
    bool equal;  // both channels use one threshold
  };
  for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
    EngineFixture e;
    e.Set(kThreshStart, 0.0);
    e.Set(kThreshStop, -12.0);
    e.Set(kThreshTime, 10.0);
    e.Set(kThreshLink, c.calc);
    // Left clips hard for a while, then goes quiet so its held threshold
    // takes the envelope's lowered value; right stays silent throughout.
    std::vector<double> l = Sine(4410, 200, 2.0), r(4410, 0.0);
    e.Process(l, r);
    std::vector<double> ql(64, 0.0), qr(64, 0.0);
    e.Process(ql, qr);
    const Ferromantle& p = e.Plug();
    const double heldL = p.mHeldThreshL, heldR = p.mHeldThreshR;
    EXPECT_LT(heldL, 0.9) << c.calc;
    EXPECT_NEAR(heldR, 1.0, 1e-9) << c.calc;
    if (c.calc == 0) {
      EXPECT_DOUBLE_EQ(p.mThreshL, std::max(heldL, heldR));
    } else if (c.calc == 1) {
      EXPECT_DOUBLE_EQ(p.mThreshL, (heldL + heldR) * 0.5);
    }
    if (c.equal) {
      EXPECT_DOUBLE_EQ(p.mThreshL, p.mThreshR);
    } else {
      EXPECT_LT(p.mThreshL, p.mThreshR);
    }
  }
}

TEST(Engine, HeldThresholdStaysWhileLoudAndFollowsOnceQuiet) {
  EngineFixture e;
  e.Set(kThreshStart, 0.0);
  e.Set(kThreshStop, -12.0);
  e.Set(kThreshTime, 5.0);
  e.Set(kReleaseTime, 50.0);
  // A burst of a constant level: the envelope falls, but the held threshold
  // is taken over only while the channel is below 0.7 of it.
  std::vector<double> l(2205, 1.2), r(2205, 1.2);
  e.Process(l, r);
  const double held = e.Plug().mHeldThreshL;
  EXPECT_NEAR(held, 1.0, 1e-12) << "never quiet enough to take the envelope over";
  EXPECT_LT(e.Plug().mThreshEnv[0].mValue, 0.3);
  // Silence: the held threshold follows the envelope back towards the start.
  std::vector<double> ql(1, 0.0), qr(1, 0.0);
  e.Process(ql, qr);
  const double first = e.Plug().mHeldThreshL;
  EXPECT_LT(first, 0.3);
  std::vector<double> sl(4410, 0.0), sr(4410, 0.0);
  e.Process(sl, sr);
  EXPECT_GT(e.Plug().mHeldThreshL, first);
  EXPECT_NEAR(e.Plug().mHeldThreshL, 1.0, 0.02);
}

TEST(Engine, DoubleLimitsTheOversampledOutputToTheThreshold) {
  for (int over = 1; over <= 3; ++over) {
    EngineFixture e;
    e.Set(kOver, over);
    e.Set(kDouble, 1.0);
    e.Set(kThreshStart, -6.0);
    e.Set(kLink, 1.0);
    e.Set(kOutGain, -3.0);
    e.SettleFade();
    // Overshoots of the band-limited clipped signal are cut by the second clip.
    auto l = Sine(8820, 997, 1.5), r = Sine(8820, 1500, 1.5);
    e.Process(l, r);
    const double limit = Db(-6.0) * Db(-3.0);
    EXPECT_LE(Peak(l), limit + 1e-12) << over;
    EXPECT_LE(Peak(r), limit + 1e-12) << over;
    EXPECT_GT(Peak(l), limit * 0.99) << over;
  }
}

TEST(Engine, SecondClipFiguresAndOutputGainAfterIt) {
  // A decoded 1.2 at threshold 1.0 leaves as 1.0 times the output gain and
  // adds 0.2 to the excess. Input gain +6 dB with a low threshold keeps the
  // oversampled clip itself transparent by putting the threshold out of
  // reach, so the decoded sample is the oversampled input.
  EngineFixture e;
  e.Set(kOver, 1);
  e.Set(kDouble, 1.0);
  e.Set(kOutGain, -6.0);
  e.SettleFade();
  std::vector<double> l(4000, 0.0), r(4000, 0.0);
  for (size_t i = 1000; i < l.size(); ++i) l[i] = r[i] = 1.2;  // a step, settles at 1.2
  e.Process(l, r);
  EXPECT_NEAR(l.back(), Db(-6.0), 1e-12);
  EXPECT_NEAR(r.back(), Db(-6.0), 1e-12);
}

TEST(Engine, MixZeroWithOversamplingIsTheInputDelayedBy47) {
  for (int over = 1; over <= 3; ++over) {
    EngineFixture e;
    e.Set(kOver, over);
    e.Set(kMix, 0.0);
    e.SettleFade();
    const auto l = Noise(2000, 1.7, 9), r = Noise(2000, 1.7, 10);
    std::vector<double> ol, or_;
    e.Render(l, r, ol, or_, 128);
    for (size_t i = 47; i < l.size(); ++i) {
      ASSERT_EQ(ol[i], l[i - 47]) << over << " " << i;
      ASSERT_EQ(or_[i], r[i - 47]) << over << " " << i;
    }
  }
}

TEST(Engine, FadeInAfterAnOversampleChange) {
  EngineFixture e;
  e.Set(kOver, 1);
  e.Set(kOver, 0);  // factor back to 0, the fade runs all the same
  ASSERT_TRUE(e.Plug().mFadeIn);
  std::vector<double> l(12000, 0.5), r(12000, -0.5);
  e.Process(l, r);
  EXPECT_NEAR(l[0], 0.5 / 11025.0, 1e-12);
  EXPECT_NEAR(l[5512], 0.5 * 5513.0 / 11025.0, 1e-12);
  EXPECT_LT(l[11023], 0.5);
  EXPECT_NEAR(l[11024], 0.5, 1e-12);
  EXPECT_DOUBLE_EQ(l[11025], 0.5);
  EXPECT_DOUBLE_EQ(r[11999], -0.5);
  EXPECT_FALSE(e.Plug().mFadeIn);
  EXPECT_EQ(e.Plug().mFadeInCount, 0);
}

TEST(Engine, EmptyBlockStillHandsOverAndMeasures) {
  PluginHost host(MakePlug);
  host.Open();
  host.Initialize();
  auto* p = static_cast<Ferromantle*>(host.Plug());
  ASSERT_EQ(host.GetLatency(), 1024);
  p->mThreshPosition = 0.5;
  double a = 7.0, b = 8.0;
  double* io[2] = {&a, &b};
  p->ProcessDoubleReplacing(io, io, 0);
  EXPECT_EQ(host.GetLatency(), 0);
  EXPECT_EQ(p->mThreshPosition, 0.0);
  EXPECT_EQ(a, 7.0);
  EXPECT_EQ(b, 8.0);
}

TEST(Engine, LatencyFollowsTheOversampleSetting) {
  struct Case {
    int index;
    int latency;
  };
  EngineFixture e;
  for (const Case c : {Case{1, 47}, Case{0, 0}, Case{2, 47}, Case{3, 47}, Case{0, 0}}) {
    e.Set(kOver, c.index);
    std::vector<double> l(64, 0.0), r(64, 0.0);
    e.Process(l, r);
    EXPECT_EQ(e.Host().GetLatency(), c.latency) << c.index;
    EXPECT_EQ(e.Host().ReportedLatency(), c.latency) << c.index;
  }
  // Bypass switches oversampling off, and back on with it.
  e.Set(kOver, 1);
  e.Set(kBypass, 1.0);
  std::vector<double> l(64, 0.0), r(64, 0.0);
  e.Process(l, r);
  EXPECT_EQ(e.Host().GetLatency(), 0);
  EXPECT_EQ(e.Plug().mOversampleFactor, 0);
  e.Set(kBypass, 0.0);
  e.Process(l, r);
  EXPECT_EQ(e.Host().GetLatency(), 47);
  EXPECT_EQ(e.Plug().mOversampleFactor, 2);
}

// Three bands summed (sum mode, gains 0 dB, nothing clipped): the Linkwitz-
// Riley bands add up to a flat magnitude, and the dry path carries the same
// phase, so any mix gives the same output.
TEST(Engine, ThreeBandsSumFlatAndTheDryPathMatchesThem) {
  for (const double freq : {40.0, 150.0, 300.0, 1000.0, 3000.0, 6000.0, 15000.0}) {
    std::vector<double> out[2];
    for (int pass = 0; pass < 2; ++pass) {
      EngineFixture e;
      e.Set(kFilterLow, 300.0);
      e.Set(kFilterHigh, 6000.0);
      e.Set(kGainSelect, 0);
      e.Set(kMix, pass == 0 ? 100.0 : 30.0);
      e.ApplyBands();
      auto l = Sine(22050, freq, 0.5), r = Sine(22050, freq, 0.5, 44100.0, 1.0);
      e.Process(l, r);
      out[pass] = l;
      // Within 0.03 dB: the three-way split sums to an all-pass.
      EXPECT_NEAR(Rms(l, 11025) / (0.5 / std::sqrt(2.0)), 1.0, 0.0035) << freq;
    }
    for (size_t i = 0; i < out[0].size(); ++i) ASSERT_NEAR(out[0][i], out[1][i], 1e-12) << freq;
  }
}

TEST(Engine, BandModeClipsEachBandOnItsOwn) {
  // A loud low tone and a quiet high tone: only the low band is clipped, so
  // the high tone passes at its level while the low one is cut to the threshold.
  EngineFixture e;
  e.Set(kFilterLow, 200.0);
  e.Set(kFilterHigh, 5000.0);
  e.Set(kLowProcess, 1.0);
  e.Set(kMidProcess, 1.0);
  e.Set(kThreshStart, -12.0);
  e.Set(kLink, 1.0);
  e.ApplyBands();
  auto low = Sine(44100, 50, 1.0), high = Sine(44100, 1000, 0.1);
  std::vector<double> l(low.size()), r(low.size());
  for (size_t i = 0; i < l.size(); ++i) l[i] = r[i] = low[i] + high[i];
  e.Process(l, r);
  EXPECT_LT(Peak(l, 22050), Db(-12.0) + 0.1 + 0.02);
  EXPECT_GT(e.Plug().mEnv[16].Value(), 0.5);
}

TEST(Engine, NonFiniteInputIsSilenceAndTheOutputRecovers) {
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()};
  for (const double b : bad) {
    std::vector<double> out[2];
    for (int pass = 0; pass < 2; ++pass) {
      EngineFixture e;
      e.Set(kOver, 2);
      e.Set(kFilterLow, 100.0);
      e.Set(kFilterHigh, 8000.0);
      e.Set(kHighProcess, 1.0);
      e.ApplyBands();
      e.SettleFade();
      auto l = Sine(4000, 440, 0.8), r = Sine(4000, 440, 0.8);
      l[1000] = r[1000] = pass == 0 ? b : 0.0;
      e.Process(l, r);
      for (double v : l) ASSERT_TRUE(std::isfinite(v));
      out[pass] = l;
    }
    for (size_t i = 0; i < out[0].size(); ++i) ASSERT_EQ(out[0][i], out[1][i]) << i;
  }
}

// Samples far above full scale are clipped at the threshold like any other
// (at the default hard clip), at the host rate and oversampled, unsplit and
// in band mode, where the oversampled high band is bounded by its
// decimator's gain for a stream held within the threshold.
TEST(Engine, HugeFiniteSamplesAreClippedAtEveryFactor) {
  for (int over = 0; over <= 3; ++over) {
    for (const bool bandMode : {false, true}) {
      SCOPED_TRACE(std::to_string(over) + (bandMode ? " band mode" : " plain"));
      EngineFixture e;
      e.Set(kOver, over);
      if (bandMode) {
        e.Set(kFilterLow, 200.0);
        e.Set(kFilterHigh, 5000.0);
        for (int id : {kLowProcess, kMidProcess, kHighProcess}) e.Set(id, 1.0);
        e.ApplyBands();
      }
      e.SettleFade();
      auto l = Sine(4000, 440, 0.5), r = Sine(4000, 1000, 0.5);
      const double huge[] = {1e30, -1e30, 1e38, -1e38, 3.4028234663852886e38, -1e38, 1e20};
      for (size_t k = 0; k < std::size(huge); ++k)
        for (size_t i = 500 + k * 400; i < 500 + k * 400 + 40; ++i) {
          l[i] = huge[k];
          r[i] = i % 2 ? huge[k] : -huge[k];
        }
      e.Process(l, r);
      double decimatorGain = 1.0;
      if (over != 0) {
        const Downsampler& d = *e.Plug().mOversampler[bandMode ? 2 : 1].mDown;
        decimatorGain = 0.0;
        for (int row = 0; row < d.Factor(); ++row)
          for (int c = 0; c < d.TapsPerPhase(); ++c) decimatorGain += std::fabs(d.Coef(row, c));
      }
      // Threshold 0 dB: each clipped stream stays within 1.0.
      const double bound = (bandMode ? 2.0 + decimatorGain : decimatorGain) * (1.0 + 1e-12);
      EXPECT_LE(Peak(l), bound);
      EXPECT_LE(Peak(r), bound);
      EXPECT_GT(Peak(l), 0.9);
    }
  }
}

// With oversampling the unclipped channel of mid/side processing goes
// through the same delay as the clipped channel and the dry path.
TEST(Engine, UnclippedMidSideChannelStaysAlignedWhileOversampling) {
  struct Case {
    bool bandMode;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    EngineFixture e;
    e.Set(kOver, 1);
    e.Set(kmsMode, 1.0);
    e.Set(kMProc, 1.0);  // only the mid is clipped; the side passes
    if (c.bandMode) {
      e.Set(kFilterLow, 200.0);
      e.Set(kLowProcess, 1.0);
      e.ApplyBands();
    }
    e.SettleFade();
    // A pure side impulse (L = -R).
    std::vector<double> l(400, 0.0), r(400, 0.0);
    l[100] = -0.5;
    r[100] = 0.5;
    e.Process(l, r);
    size_t peakAt = 0;
    for (size_t i = 0; i < l.size(); ++i)
      if (std::fabs(r[i]) > std::fabs(r[peakAt])) peakAt = i;
    EXPECT_EQ(peakAt, 147u) << c.bandMode;
    EXPECT_NEAR(r[0], 0.0, 1e-12);
  }
}

TEST(Engine, ResetSilencesTheEngineAndTwiceEqualsOnce) {
  EngineFixture e;
  e.Set(kOver, 3);
  e.Set(kFilterLow, 100.0);
  e.Set(kHighProcess, 1.0);
  e.ApplyBands();
  e.SettleFade();
  auto l = Noise(3000, 1.5, 11), r = Noise(3000, 1.5, 12);
  e.Process(l, r);
  e.Host().Reset();
  e.Host().Reset();
  const Ferromantle& p = e.Plug();
  for (int i = 0; i < 18; ++i)
    if (i != 12 && i != 13) {
      EXPECT_EQ(p.mEnv[i].Value(), 0.0) << i;
    }
  EXPECT_EQ(p.mEnv[12].AverageTime(), 500.0);
  std::vector<double> zl(600, 0.0), zr(600, 0.0);
  e.Process(zl, zr);
  EXPECT_EQ(Peak(zl), 0.0);
  EXPECT_EQ(Peak(zr), 0.0);
}

}  // namespace

namespace {

// A corner that jumps while the signal runs: the running filters take the
// new design without a click (a bare coefficient swap in these sections makes
// one of thousands of times the signal's level).
TEST(Engine, CornerJumpsMakeNoClick) {
  struct Case {
    int id;
    double from, to;
  };
  for (const Case c : {Case{kFilterLow, 21.0, 1000.0}, Case{kFilterLow, 1000.0, 21.0},
                       Case{kFilterHigh, 2500.0, 19999.0}, Case{kFilterHigh, 19999.0, 2500.0}}) {
    EngineFixture e(48000.0);
    e.Set(kFilterLow, 21.0);
    e.Set(kFilterHigh, 19999.0);
    e.Set(c.id, c.from);
    e.Set(kLowProcess, 1.0);
    e.ApplyBands();
    auto l = Noise(24000, 0.9, 41), r = Noise(24000, 0.9, 42);
    for (size_t i = 0; i < l.size(); ++i) l[i] = r[i] = 0.6 * l[i] + 0.3 * std::sin(0.003 * i);
    std::vector<double> first(l.begin(), l.begin() + 12000), firstR(first);
    e.Process(first, firstR);
    e.Set(c.id, c.to);
    e.ApplyBands();
    std::vector<double> second(l.begin() + 12000, l.end()), secondR(second);
    e.Process(second, secondR);
    EXPECT_LT(Peak(second), 2.0) << c.id << " " << c.from << " -> " << c.to;
  }
}

}  // namespace

#include <xmmintrin.h>

namespace {

// The block runs with denormals flushed and read as zero, and hands the
// host's floating-point mode back with the exception flags cleared.
TEST(Engine, BlockFloatingPointModeIsSetAndRestored) {
  EngineFixture e;
  const unsigned hostMode = _mm_getcsr();
  for (const unsigned before : {0x1f80u, 0x1f80u | 0x3fu, 0x9fc0u, 0x1f80u | 0x6000u}) {
    _mm_setcsr(before);
    std::vector<double> l = {1e-310, -3e-320, 0.5}, r = {2e-309, 0.25, -1e-315};
    e.Process(l, r);
    const unsigned after = _mm_getcsr();
    _mm_setcsr(hostMode);
    EXPECT_EQ(after, before & ~0x3fu) << std::hex << before;
    EXPECT_EQ(l[0], 0.0) << "a denormal input reads as zero";
    EXPECT_EQ(l[1], 0.0);
    EXPECT_EQ(r[0], 0.0);
    EXPECT_EQ(l[2], 0.5);
    EXPECT_EQ(r[1], 0.25);
  }
}

}  // namespace
