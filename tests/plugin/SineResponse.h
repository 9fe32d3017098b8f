#pragma once
// Steady sines through an engine, measured one frequency after another: the
// level each output channel carries at the frequency of its input.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace sine_response {

constexpr double kAmp = 0.01;  // far below the default threshold: nothing clipped
constexpr size_t kWarmUp = 4096;
constexpr size_t kWindow = 8192;

// The nearest frequency with a whole number of cycles in the window, so that
// the projection below reads a steady sine's amplitude exactly.
inline double OnBin(double freq, double fs) {
  return std::max(1.0, std::round(freq * double(kWindow) / fs)) * fs / double(kWindow);
}

// The amplitude of the component at freq in v[from, from + kWindow).
inline double Amplitude(const std::vector<double>& v, size_t from, double freq, double fs) {
  double s = 0.0, c = 0.0;
  for (size_t i = 0; i < kWindow; ++i) {
    const double w = 2.0 * M_PI * freq * double(i) / fs;
    s += v[from + i] * std::sin(w);
    c += v[from + i] * std::cos(w);
  }
  return 2.0 * std::hypot(s, c) / double(kWindow);
}

inline double Db(double ratio) { return 20.0 * std::log10(ratio); }

// One instance at one setting: each sine runs long enough for the previous
// one to have died away.
class ResponseMeter {
 public:
  ResponseMeter(double fs, const std::function<void(EngineFixture&)>& setUp)
      : mFs(fs), mEngine(fs) {
    setUp(mEngine);
    mEngine.SettleFade();
  }
  // Gain in dB of both channels (the right one a quarter period on).
  std::pair<double, double> GainDb(double freq) {
    auto l = Sine(kWarmUp + kWindow, freq, kAmp, mFs);
    auto r = Sine(kWarmUp + kWindow, freq, kAmp, mFs, M_PI / 2);
    mEngine.Process(l, r);
    return {Db(Amplitude(l, kWarmUp, freq, mFs) / kAmp),
            Db(Amplitude(r, kWarmUp, freq, mFs) / kAmp)};
  }
  // A sine on the left input alone: in dB, what reaches the left output and
  // what leaks into the right one.
  std::pair<double, double> LeftOnlyDb(double freq) {
    auto l = Sine(kWarmUp + kWindow, freq, kAmp, mFs);
    std::vector<double> r(l.size(), 0.0);
    mEngine.Process(l, r);
    return {Db(Amplitude(l, kWarmUp, freq, mFs) / kAmp),
            Db(Amplitude(r, kWarmUp, freq, mFs) / kAmp)};
  }

 private:
  double mFs;
  EngineFixture mEngine;
};

// Within 0.03 dB of the input up to 10 kHz and within highTolDb from there
// up to 0.4 of the sample rate, on both channels.
inline void ExpectFlat(double fs, const std::function<void(EngineFixture&)>& setUp,
                       const std::string& what, double highTolDb = 0.2) {
  ResponseMeter meter(fs, setUp);
  for (double freq : {30.0, 100.0, 1000.0, 5000.0, 10000.0, 0.3 * fs, 0.35 * fs, 0.4 * fs}) {
    const double f = OnBin(freq, fs);
    const double tol = f <= 10000.0 ? 0.03 : highTolDb;
    const auto [left, right] = meter.GainDb(f);
    EXPECT_NEAR(left, 0.0, tol) << what << " at " << fs << " Hz, " << f << " Hz";
    EXPECT_NEAR(right, 0.0, tol) << what << " at " << fs << " Hz, " << f << " Hz";
  }
}

}  // namespace sine_response
