// A host that settles the plug-in before a stream finds it where a long
// silence would have left it: the threshold glides and held thresholds at
// "Threshold-Initial", no fade pending, the latency handed over, and the
// output from then on that of a twin that ran the silence.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"

namespace {

double Db(double db) { return std::exp(db * 0.1151292546497); }
double ToDb(double amp) { return 20.0 * std::log10(amp); }

struct Case {
  const char* name;
  std::vector<std::pair<int, double>> setting;
  int latency;
};

// The glides pulled far from their start (thresholds -6 dB gliding to
// -18 dB, clipped hard for half a second) and the setting's own oversampling
// fade pending, at each way of choosing the threshold and each layout.
const Case kCases[] = {
    {"plain", {}, 0},
    {"linked", {{kLink, 1.0}}, 0},
    {"Max", {{kThreshLink, 0.0}}, 0},
    {"Avg", {{kThreshLink, 1.0}}, 0},
    {"mid/side, M Process only, a low band",
     {{kmsMode, 1.0}, {kMProc, 1.0}, {kFilterLow, 300.0}, {kLowProcess, 1.0}},
     0},
    {"8X, Double", {{kOver, 3.0}, {kDouble, 1.0}}, 47},
    {"2X, three bands", {{kOver, 1.0}, {kFilterLow, 200.0}, {kFilterHigh, 3000.0}, {kGainSelect, 0.0}}, 47},
};

void Prepare(EngineFixture& e, const Case& c) {
  e.Set(kThreshStart, -6.0);
  e.Set(kThreshStop, -18.0);
  e.Set(kReleaseTime, 1000.0);
  for (const auto& [id, value] : c.setting) e.Set(id, value);
  e.ApplyBands();
}

TEST(Settle, StandsTheGlidesAtTheStartAsALongSilenceDoes) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EngineFixture settled, silent;
    const auto loudL = Noise(22050, 1.5, 1), loudR = Noise(22050, 1.2, 2);
    std::vector<double> outL, outR;
    for (EngineFixture* e : {&settled, &silent}) {
      Prepare(*e, c);
      e->Render(loudL, loudR, outL, outR);
    }
    settled.Host().Settle();
    // Ten release times: the twin's glides are within 1e-20 of the start.
    const std::vector<double> quiet(441000, 0.0);
    silent.Render(quiet, quiet, outL, outR);

    const Ferromantle& p = settled.Plug();
    for (const double threshold : {p.mThreshEnv[0].mValue, p.mThreshEnv[1].mValue,
                                   double(p.mHeldThreshL), double(p.mHeldThreshR), double(p.mThreshL),
                                   double(p.mThreshR)})
      EXPECT_NEAR(ToDb(threshold), -6.0, 0.001);
    EXPECT_FALSE(p.mFadeIn);
    EXPECT_EQ(settled.Host().GetLatency(), c.latency) << "handed over before any block";

    const auto l = Noise(8820, 1.5, 3), r = Noise(8820, 0.8, 4);
    std::vector<double> aL, aR, bL, bR;
    settled.Render(l, r, aL, aR);
    silent.Render(l, r, bL, bR);
    double worst = 0.0;
    for (size_t i = 0; i < l.size(); ++i)
      worst = std::max({worst, std::fabs(aL[i] - bL[i]), std::fabs(aR[i] - bR[i])});
    EXPECT_LT(worst, 1e-9) << "the settled output is the rested twin's";
  }
}

// A host that keeps running is never settled: the engine's glide starts
// from full scale as it was built and moves at the release time.
TEST(Settle, ARunningHostKeepsTheGlideFromFullScale) {
  EngineFixture e;
  e.Set(kThreshStart, -6.0);
  e.Set(kThreshStop, -6.0);
  e.Set(kReleaseTime, 1000.0);
  std::vector<double> l(441, 0.0), r(441, 0.0);
  e.Process(l, r);
  EXPECT_GT(e.Plug().mThreshEnv[0].mValue, Db(-3.0)) << "10 ms of a 1000 ms glide from 1.0";
}

}  // namespace
