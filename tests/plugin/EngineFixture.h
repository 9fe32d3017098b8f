#pragma once
#include <cmath>
#include <vector>

#include "framework/host/PluginHost.h"
#include "plugin/Ferromantle.h"

// An opened, initialised and reset instance at a given sample rate, driven
// through the 64-bit block call, with helpers for the engine's state.
class EngineFixture {
 public:
  explicit EngineFixture(double sampleRate = 44100.0) : mHost(MakePlug) {
    mHost.Open();
    mHost.Initialize();
    mHost.SetSampleRate(sampleRate);
    SettleFade();
  }

  Ferromantle& Plug() { return *static_cast<Ferromantle*>(mHost.Plug()); }
  PluginHost& Host() { return mHost; }

  void Set(int id, double value) { mHost.SetParameter(id, value); }

  // What the equaliser's band logic derives from HPF and LPF: which bands
  // exist, the crossover designs and the band gains.
  void ApplyBands() {
    Ferromantle& p = Plug();
    p.mHasLowBand = mHost.GetParameter(kFilterLow) >= 21.0;
    p.mHasHighBand = mHost.GetParameter(kFilterHigh) <= 19999.0;
    p.SetupCrossovers();
    p.UpdateBandGains();
  }

  // Runs silence until an oversampling change's fade-in has ended.
  void SettleFade() {
    std::vector<double> l(512), r(512);
    while (Plug().mFadeIn) Process(l, r);
  }

  // In place: the block call with two channels.
  void Process(std::vector<double>& left, std::vector<double>& right) {
    double* in[2] = {left.data(), right.data()};
    double* out[2] = {left.data(), right.data()};
    Plug().ProcessDoubleReplacing(in, out, static_cast<int>(left.size()));
  }
  // Processes a copy in blocks of blockSize and answers the outputs.
  void Render(const std::vector<double>& inL, const std::vector<double>& inR,
              std::vector<double>& outL, std::vector<double>& outR, int blockSize = 512) {
    outL = inL;
    outR = inR;
    for (size_t start = 0; start < inL.size(); start += static_cast<size_t>(blockSize)) {
      const int n = static_cast<int>(std::min(inL.size() - start, size_t(blockSize)));
      double* in[2] = {outL.data() + start, outR.data() + start};
      Plug().ProcessDoubleReplacing(in, in, n);
    }
  }

 private:
  PluginHost mHost;
};

inline std::vector<double> Sine(size_t n, double freq, double amp, double fs = 44100.0,
                                double phase = 0.0) {
  std::vector<double> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = amp * std::sin(2.0 * M_PI * freq * double(i) / fs + phase);
  return v;
}

inline std::vector<double> Noise(size_t n, double amp, unsigned seed) {
  std::vector<double> v(n);
  unsigned s = seed * 2654435761u + 1u;
  for (auto& x : v) {
    s = s * 1664525u + 1013904223u;
    x = amp * (double(s >> 8) / double(1u << 24) * 2.0 - 1.0);
  }
  return v;
}

inline double Peak(const std::vector<double>& v, size_t from = 0) {
  double p = 0.0;
  for (size_t i = from; i < v.size(); ++i) p = std::max(p, std::fabs(v[i]));
  return p;
}

inline double Rms(const std::vector<double>& v, size_t from = 0) {
  double s = 0.0;
  for (size_t i = from; i < v.size(); ++i) s += v[i] * v[i];
  return std::sqrt(s / double(v.size() - from));
}
