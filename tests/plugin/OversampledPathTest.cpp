// The oversampled path against the paths that run beside it: the dry signal
// of the mix and the bands clipped at the host rate are delay lines, and they
// only add up to the input when the oversampler chain is late by the same
// whole number of samples, with the same level. Nothing is clipped here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"

namespace {

constexpr double kAmp = 0.01;  // far below the default threshold: nothing clipped
constexpr size_t kWarmUp = 4096;
constexpr size_t kWindow = 8192;
const char* const kOverNames[] = {"OFF", "2X", "4X", "8X"};

// The nearest frequency with a whole number of cycles in the window, so that
// the projection below reads a steady sine's amplitude exactly.
double OnBin(double freq, double fs) {
  return std::max(1.0, std::round(freq * double(kWindow) / fs)) * fs / double(kWindow);
}

// The amplitude of the component at freq in v[from, from + kWindow).
double Amplitude(const std::vector<double>& v, size_t from, double freq, double fs) {
  double s = 0.0, c = 0.0;
  for (size_t i = 0; i < kWindow; ++i) {
    const double w = 2.0 * M_PI * freq * double(i) / fs;
    s += v[from + i] * std::sin(w);
    c += v[from + i] * std::cos(w);
  }
  return 2.0 * std::hypot(s, c) / double(kWindow);
}

// One instance at one setting, measured at one frequency after another:
// each sine runs long enough for the previous one to have died away.
class ResponseMeter {
 public:
  ResponseMeter(double fs, const std::function<void(EngineFixture&)>& setUp)
      : mFs(fs), mEngine(fs) {
    setUp(mEngine);
    mEngine.SettleFade();
  }
  // Gain in dB of both channels (the right one a quarter period on).
  std::pair<double, double> GainDb(double freq) {
    const size_t n = kWarmUp + kWindow;
    auto l = Sine(n, freq, kAmp, mFs), r = Sine(n, freq, kAmp, mFs, M_PI / 2);
    mEngine.Process(l, r);
    return {20.0 * std::log10(Amplitude(l, kWarmUp, freq, mFs) / kAmp),
            20.0 * std::log10(Amplitude(r, kWarmUp, freq, mFs) / kAmp)};
  }

 private:
  double mFs;
  EngineFixture mEngine;
};

// Within 0.03 dB of the input up to 10 kHz and within 0.2 dB up to 0.4 of
// the sample rate.
void ExpectFlat(double fs, const std::function<void(EngineFixture&)>& setUp, const char* what) {
  ResponseMeter meter(fs, setUp);
  for (double freq : {30.0, 100.0, 1000.0, 5000.0, 10000.0, 0.3 * fs, 0.35 * fs, 0.4 * fs}) {
    const double f = OnBin(freq, fs);
    const double tol = f <= 10000.0 ? 0.03 : 0.2;
    const auto [left, right] = meter.GainDb(f);
    EXPECT_NEAR(left, 0.0, tol) << what << " at " << fs << " Hz, " << f << " Hz";
    EXPECT_NEAR(right, 0.0, tol) << what << " at " << fs << " Hz, " << f << " Hz";
  }
}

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
