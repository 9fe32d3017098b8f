// The oversampled path against the paths that run beside it: the dry signal
// of the mix and the bands clipped at the host rate are delay lines, and they
// only add up to the input when the oversampler chain is late by the same
// whole number of samples, with the same level. Nothing is clipped here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SineResponse.h"

namespace {

using namespace sine_response;

const char* const kOverNames[] = {"OFF", "2X", "4X", "8X"};


// Mix 50 % adds the oversampled wet path to the delayed dry one: half a
// sample between them would comb (a dip of 2 dB and more towards 20 kHz);
// 100 % shows the wet path's own level and band edge.
TEST(OversampledPath, MixIsFlatAtEveryFactorAndRate) {
  for (double fs : {44100.0, 48000.0, 96000.0})
    for (int over = 0; over <= 3; ++over)
      for (double mix : {100.0, 50.0}) {
        const std::string what = std::string(kOverNames[over]) + " mix " +
                                 std::to_string(int(mix));
        ExpectFlat(fs, [&](EngineFixture& e) {
          e.Set(kOver, over);
          e.Set(kMix, mix);
        }, what.c_str());
      }
}

// Band mode at a high "LPF" corner: the high band is oversampled while the
// low and mid bands are clipped at the host rate and delayed, and the two
// overlap around the corner.
TEST(OversampledPath, BandsAroundTheOversampledHighBandSumFlat) {
  for (double fs : {44100.0, 96000.0})
    for (int over = 1; over <= 3; ++over) {
      const std::string what = std::string("band mode ") + kOverNames[over];
      ResponseMeter meter(fs, [&](EngineFixture& e) {
        e.Set(kOver, over);
        e.Set(kFilterLow, 100.0);
        e.Set(kFilterHigh, 12000.0);
        for (int id : {kLowProcess, kMidProcess, kHighProcess}) e.Set(id, 1.0);
        e.ApplyBands();
      });
      for (double freq : {5000.0, 9000.0, 12000.0, 15000.0, 0.4 * fs}) {
        const double f = OnBin(freq, fs);
        EXPECT_NEAR(meter.GainDb(f).first, 0.0, 0.2)
            << what << " at " << fs << " Hz, " << f << " Hz";
      }
    }
}

// An impulse shifted back by the latency the host reads lands on its own
// frame: the largest sample there, its neighbours alike, wet and mixed.
TEST(OversampledPath, ImpulseLandsOnItsFrameAfterTheReportedLatency) {
  for (double fs : {44100.0, 48000.0, 96000.0})
    for (int over = 1; over <= 3; ++over)
      for (double mix : {100.0, 50.0}) {
        EngineFixture e(fs);
        e.Set(kOver, over);
        e.Set(kMix, mix);
        e.SettleFade();
        constexpr size_t at = 1000;
        std::vector<double> l(3000, 0.0), r(3000, 0.0);
        l[at] = r[at] = 0.5;
        e.Process(l, r);
        const int latency = e.Host().GetLatency();
        EXPECT_EQ(latency, 47);
        const size_t peak = size_t(std::max_element(l.begin(), l.end(), [](double a, double b) {
                                     return std::fabs(a) < std::fabs(b);
                                   }) - l.begin());
        const std::string what = std::string(kOverNames[over]) + " mix " +
                                 std::to_string(int(mix)) + " at " + std::to_string(int(fs));
        EXPECT_EQ(int(peak) - int(at), latency) << what;
        const double before = l[at + latency - 1], after = l[at + latency + 1];
        EXPECT_NEAR(before, after, 0.01 * std::max(std::fabs(before), std::fabs(after))) << what;
        EXPECT_GT(l[at + latency], 0.4) << what;
      }
}

}  // namespace
