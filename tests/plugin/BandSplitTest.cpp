// The three-band split with nothing clipped and every band at 0 dB: the bands
// add back to the input's magnitude in every layout that splits (in front of
// the clipper, after it, in the dry path), for corners close together and far
// apart, at the host rate and oversampled.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace {

constexpr double kRate = 44100.0;
// Tones from 20 Hz to 10 kHz, played together; each is 0.02 so that the sum
// stays far below the threshold (0 dB).
constexpr std::array<double, 12> kTones = {20.0,   45.0,   110.0,  300.0,  700.0,  1000.0,
                                           1600.0, 2500.0, 3500.0, 5000.0, 7300.0, 10000.0};
constexpr double kToneAmp = 0.02;
constexpr size_t kSettle = 22050;  // the lowest corner's filters have rung out
constexpr size_t kWindow = 22050;

std::vector<double> Tones(size_t n, double phaseStep) {
  std::vector<double> v(n, 0.0);
  for (size_t k = 0; k < kTones.size(); ++k)
    for (size_t i = 0; i < n; ++i)
      v[i] += kToneAmp * std::sin(2.0 * M_PI * kTones[k] * double(i) / kRate + phaseStep * double(k));
  return v;
}

// The amplitude of every tone in v[from, from + kWindow): a least-squares fit
// of a sine and a cosine per tone, all at once, which is exact for the steady
// output of a linear system whatever its delay and whatever the window.
std::array<double, kTones.size()> ToneAmplitudes(const std::vector<double>& v, size_t from) {
  constexpr size_t m = 2 * kTones.size();
  std::vector<double> a(m * m, 0.0), b(m, 0.0), basis(m, 0.0), x(m, 0.0);
  for (size_t i = from; i < from + kWindow; ++i) {
    for (size_t k = 0; k < kTones.size(); ++k) {
      const double w = 2.0 * M_PI * kTones[k] * double(i) / kRate;
      basis[2 * k] = std::sin(w);
      basis[2 * k + 1] = std::cos(w);
    }
    for (size_t r = 0; r < m; ++r) {
      b[r] += basis[r] * v[i];
      for (size_t c = 0; c < m; ++c) a[r * m + c] += basis[r] * basis[c];
    }
  }
  // Gaussian elimination with partial pivoting, then back substitution.
  for (size_t col = 0; col < m; ++col) {
    size_t pivot = col;
    for (size_t r = col + 1; r < m; ++r)
      if (std::fabs(a[r * m + col]) > std::fabs(a[pivot * m + col])) pivot = r;
    for (size_t c = 0; c < m; ++c) std::swap(a[col * m + c], a[pivot * m + c]);
    std::swap(b[col], b[pivot]);
    for (size_t r = col + 1; r < m; ++r) {
      const double k = a[r * m + col] / a[col * m + col];
      for (size_t c = col; c < m; ++c) a[r * m + c] -= k * a[col * m + c];
      b[r] -= k * b[col];
    }
  }
  for (size_t r = m; r-- > 0;) {
    double s = b[r];
    for (size_t c = r + 1; c < m; ++c) s -= a[r * m + c] * x[c];
    x[r] = s / a[r * m + r];
  }
  std::array<double, kTones.size()> amp{};
  for (size_t k = 0; k < kTones.size(); ++k) amp[k] = std::hypot(x[2 * k], x[2 * k + 1]);
  return amp;
}

// How the bands are used: "Gain Select" and which band "Process" switches are on.
struct Layout {
  const char* name;
  int gainSelect;
  bool lowProcess, midProcess, highProcess;
};
// Without a "Process" switch: sum mode (the bands' sum clipped) and post mode
// (split after the clipper); with them: each band clipped on its own.
constexpr Layout kLayouts[] = {
    {"sum, In Gain", 0, false, false, false},
    {"post, Out Gain", 2, false, false, false},
    {"bands, In Gain", 0, true, true, true},
    {"bands, SideChain", 1, true, true, true},
    {"bands, Out Gain", 2, true, true, true},
    {"low and mid bands, SideChain", 1, true, true, false},
};

struct Corners {
  double hpf, lpf;
};
// The closest pair the ranges allow, pairs a little and far apart, and each
// corner at an end of its range.
constexpr Corners kCorners[] = {{1000.0, 2500.0}, {700.0, 3500.0}, {300.0, 6000.0},
                                {21.0, 19999.0},  {1000.0, 19999.0}, {21.0, 2500.0}};

std::vector<double> Render(int over, const Layout& layout, Corners c, double mix) {
  EngineFixture e(kRate);
  e.Set(kOver, over);
  // The corners first: the band logic they run turns off the switches of the
  // bands that do not exist yet.
  e.Set(kFilterLow, c.hpf);
  e.Set(kFilterHigh, c.lpf);
  e.Set(kGainSelect, layout.gainSelect);
  e.Set(kLowProcess, layout.lowProcess);
  e.Set(kMidProcess, layout.midProcess);
  e.Set(kHighProcess, layout.highProcess);
  e.Set(kMix, mix);
  e.ApplyBands();
  e.SettleFade();
  auto l = Tones(kSettle + kWindow + 4096, 0.7), r = Tones(kSettle + kWindow + 4096, 1.3);
  std::vector<double> ol, or_;
  e.Render(l, r, ol, or_, 256);
  return ol;
}

double WorstDb(const std::array<double, kTones.size()>& amp,
               const std::array<double, kTones.size()>& ref, size_t* at) {
  double worst = 0.0;
  for (size_t k = 0; k < amp.size(); ++k) {
    const double db = 20.0 * std::log10(amp[k] / ref[k]);
    if (std::fabs(db) > std::fabs(worst)) {
      worst = db;
      *at = k;
    }
  }
  return worst;
}

constexpr double kFlatDb = 0.03;

// At the host rate every layout sums flat; and the dry path, split and summed
// the same way, keeps the wet path's phase, so that every mix is the same.
TEST(BandSplit, SumsFlatAtTheHostRateAndTheDryPathKeepsItsPhase) {
  std::array<double, kTones.size()> input;
  input.fill(kToneAmp);
  for (const Layout& layout : kLayouts) {
    for (const Corners c : kCorners) {
      const std::string what = std::string(layout.name) + " at " + std::to_string(int(c.hpf)) +
                               " / " + std::to_string(int(c.lpf)) + " Hz";
      const auto wet = Render(0, layout, c, 100.0);
      size_t at = 0;
      const double db = WorstDb(ToneAmplitudes(wet, kSettle), input, &at);
      EXPECT_LT(std::fabs(db), kFlatDb) << what << ": " << db << " dB at " << kTones[at] << " Hz";
      // The same output at half mix: the dry half equals the wet one.
      const auto mixed = Render(0, layout, c, 50.0);
      double diff = 0.0;
      for (size_t i = kSettle; i < wet.size(); ++i) diff = std::max(diff, std::fabs(mixed[i] - wet[i]));
      EXPECT_LT(diff, 1e-9) << what;
    }
  }
}

// Oversampled, against the input: the oversampled chain is late by whole
// samples like the delay lines beside it and passes the band flat, so bands
// clipped at different rates still add up to the input.
TEST(BandSplit, SumsFlatOversampled) {
  const Corners corners[] = {kCorners[0], kCorners[2], kCorners[3]};
  std::array<double, kTones.size()> input;
  input.fill(kToneAmp);
  for (int over = 1; over <= 3; ++over) {
    for (const Layout& layout : kLayouts) {
      for (const Corners c : corners) {
        const auto amp = ToneAmplitudes(Render(over, layout, c, 100.0), kSettle);
        size_t at = 0;
        const double db = WorstDb(amp, input, &at);
        EXPECT_LT(std::fabs(db), kFlatDb)
            << layout.name << ", oversample " << over << " at " << c.hpf << " / " << c.lpf
            << " Hz: " << db << " dB at " << kTones[at] << " Hz";
      }
    }
  }
}

// The response of a crossover filter at f: its section's response to the
// power of its section count.
std::complex<double> FilterResponse(const CascadeFilter& filter, double f) {
  const auto c = filter.GetCoefficients();
  const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * f / kRate), z2 = z1 * z1;
  const std::complex<double> section =
      (c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 + c.a1 * z1 + c.a2 * z2);
  return std::pow(section, filter.SectionCount());
}

// Solos and band gains act on the three bands of the split: the low band
// (low-pass at "HPF" and the all-pass at "LPF"), the mid band (high-pass at
// "HPF", low-pass at "LPF") and the high band (high-pass at both corners),
// each with its phase, so that the output is the gained bands' complex sum.
TEST(BandSplit, SolosAndBandGainsActOnTheThreeBands) {
  struct Case {
    const char* name;
    Layout layout;
    int solo;  // a solo parameter id, or -1
    double gainDb[3];
    double expect[3];  // the factor each band reaches the output with
  };
  const double lo = std::pow(10.0, 6.0 / 20.0), mid = std::pow(10.0, -12.0 / 20.0),
               hi = std::pow(10.0, 3.0 / 20.0);
  const Case cases[] = {
      {"low solo", kLayouts[0], kLowSolo, {0, 0, 0}, {1, 0, 0}},
      {"mid solo", kLayouts[1], kMidSolo, {0, 0, 0}, {0, 1, 0}},
      {"high solo", kLayouts[3], kHiSolo, {0, 0, 0}, {0, 0, 1}},
      {"gains, In Gain", kLayouts[0], -1, {6, -12, 3}, {lo, mid, hi}},
      {"gains, Out Gain", kLayouts[1], -1, {6, -12, 3}, {lo, mid, hi}},
      {"gains, bands, Out Gain", kLayouts[4], -1, {6, -12, 3}, {lo, mid, hi}},
      // The clipper is driven by the gain and the gain taken off again.
      {"gains, bands, SideChain", kLayouts[3], -1, {6, -12, 3}, {1, 1, 1}},
  };
  for (const Corners c : {kCorners[0], kCorners[2]}) {
    CascadeFilter group[kCrossoverGroupSize];
    SetCrossoverGroupOrders(group);
    DesignCrossoverGroup(group, c.hpf, c.lpf, kRate);
    for (const Case& k : cases) {
      EngineFixture e(kRate);
      e.Set(kFilterLow, c.hpf);
      e.Set(kFilterHigh, c.lpf);
      e.Set(kGainSelect, k.layout.gainSelect);
      e.Set(kLowProcess, k.layout.lowProcess);
      e.Set(kMidProcess, k.layout.midProcess);
      e.Set(kHighProcess, k.layout.highProcess);
      e.Set(kLowGain, k.gainDb[0]);
      e.Set(kMidGain, k.gainDb[1]);
      e.Set(kHighGain, k.gainDb[2]);
      if (k.solo >= 0) e.Set(k.solo, 1.0);
      e.ApplyBands();
      auto l = Tones(kSettle + kWindow, 0.7), r = Tones(kSettle + kWindow, 1.3);
      std::vector<double> ol, or_;
      e.Render(l, r, ol, or_, 256);
      const auto amp = ToneAmplitudes(ol, kSettle);
      for (size_t t = 0; t < kTones.size(); ++t) {
        const double f = kTones[t];
        const std::complex<double> low = FilterResponse(group[0], f) * FilterResponse(group[4], f);
        const std::complex<double> upper = FilterResponse(group[2], f);
        const std::complex<double> midBand = upper * FilterResponse(group[3], f);
        const std::complex<double> high = upper * FilterResponse(group[1], f);
        const double expect =
            kToneAmp * std::abs(k.expect[0] * low + k.expect[1] * midBand + k.expect[2] * high);
        // Bands far down at this tone: compare levels, not decibels of noise.
        EXPECT_NEAR(amp[t], expect, 2e-4 * expect + 1e-9)
            << k.name << " at " << c.hpf << " / " << c.lpf << " Hz, tone " << f << " Hz";
      }
    }
  }
}

}  // namespace
