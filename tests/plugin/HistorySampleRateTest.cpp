#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "controls/rHx2.h"
#include "tests/plugin/LayoutEditor.h"

namespace {

constexpr double kFollowerConstant = -0.4353339357479107;
constexpr int kHistoryWidth = 522;
enum { kIn = 0, kOut = 1, kThreshLeft = 2, kThreshRight = 3, kClip = 4 };

// Pushes until a column completes, then counts the pushes that the next
// column takes.
int MeasureColumnPeriod(rHx2* h) {
  const int start = h->mNewest.load();
  while (h->mNewest.load() == start) h->SetValueFromPlug(0.25);
  const int first = h->mNewest.load();
  int pushes = 0;
  while (h->mNewest.load() == first) {
    h->SetValueFromPlug(0.25);
    ++pushes;
  }
  return pushes;
}

// The share of its level that a trace keeps after a silence of `seconds`.
double KeptAfterSilence(rHx2* h, double rate, double seconds) {
  const std::vector<double> full(64, 1.0);
  h->PushBlock(full.data(), static_cast<int>(full.size()));
  const double before = h->mEnv;
  const std::vector<double> silence(static_cast<size_t>(std::lround(rate * seconds)), 0.0);
  h->PushBlock(silence.data(), static_cast<int>(silence.size()));
  return h->mEnv / before;
}

// The history counts its columns and smooths its traces in samples; at
// every rate a host runs it at, the width still spans "History" and each
// trace still falls in its smoothing time.
TEST(HistoryAtEveryRate, SpansItsTimeAndHoldsItsSmoothing) {
  LayoutEditor ed;
  struct Smoothing {
    int param, history;
    double ms;
  };
  const Smoothing smoothing[] = {{kInSmooth, kIn, 100.0}, {kOutSmooth, kOut, 250.0}, {kClipSmooth, kClip, 500.0}};
  for (const Smoothing& s : smoothing) ASSERT_TRUE(ed.host.SetParameter(s.param, s.ms));
  ASSERT_EQ(ed.Value(kFadeHorzHx), 10.0);

  for (double rate : {22050.0, 48000.0, 96000.0, 192000.0, 44100.0}) {
    SCOPED_TRACE(rate);
    ed.host.SetSampleRate(rate);
    ed.editor->Tick();
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      const int period = MeasureColumnPeriod(ed.plug->mHistory[i]);
      EXPECT_NEAR(kHistoryWidth * period / rate, 10.0, period / rate);
    }
    // The trace falls by the follower's constant (3.78 dB) in twice the
    // smoothing time: the knobs set half the release.
    for (const Smoothing& s : smoothing) {
      SCOPED_TRACE(s.ms);
      EXPECT_NEAR(KeptAfterSilence(ed.plug->mHistory[s.history], rate, 2.0 * s.ms * 0.001),
                  std::exp(kFollowerConstant), 1e-3);
    }
    // The threshold traces keep their instantaneous follower, made for
    // this rate.
    const double instant = std::exp(kFollowerConstant / (rate * 1e-6));
    for (int i : {kThreshLeft, kThreshRight}) {
      EXPECT_NEAR(ed.plug->mHistory[i]->mRelease.load(), instant, 1e-6) << i;
      EXPECT_NEAR(ed.plug->mHistory[i]->mAttack.load(), instant, 1e-6) << i;
    }
  }
}

}  // namespace
