#pragma once
#include <memory>

#include "dsp/Downsampler.h"
#include "dsp/Upsampler.h"

// One interpolator and one decimator around a clipper that runs at F times
// the sample rate, with the last sub-sample's values the clipper keeps.
// Per input sample the caller does: mUp->Push(x); F times {v = mUp->Next();
// clip v; mDown->Push(clipped)}; y = mDown->Take().
//
// Threads: designs on the thread that reconfigures the plug-in; the
// per-sample work on the audio thread; Reset in the plug-in's reset.
class OversamplerPair {
 public:
  // The oversampling set-up's designs: KBD windows with alpha = 2 pi, an
  // interpolator of 33 taps per row cut at the host rate's Nyquist frequency
  // and a decimator of 63 taps per row cut at 0.47 of the host rate.
  //
  // The chain delays by (up taps + down taps) / 2F - 1 host samples (the
  // two kernels' centres, less the F - 1 sub-samples by which the decimator's
  // output leads at the step's latest one): with 33 + 63 taps per row that is
  // a whole 47 samples at every factor. A whole delay lets the paths beside
  // the oversampler (dry signal, bands clipped at the host rate) be delay
  // lines that line up with it exactly; half a sample apart, their sum
  // would comb at the top of the band.
  static constexpr int kUpTapsPerPhase = 33;
  static constexpr int kDownTapsPerPhase = 63;
  static_assert((kUpTapsPerPhase + kDownTapsPerPhase) % 2 == 0,
                "the chain's delay must be a whole number of host samples");
  static constexpr double kUpCutoff = 0.5;     // divided by F
  static constexpr double kDownCutoff = 0.47;  // divided by F
  static constexpr double kKbdParam = 2.0;
  // The latency the set-up reports while oversampling is on: the chain's
  // delay, the same for every factor.
  static constexpr int kSetupLatency = (kUpTapsPerPhase + kDownTapsPerPhase) / 2 - 1;

  // The active factor for an "Oversample" request (0, 2, 4 or 8): 0 while
  // it is off or "Bypass" is on, 2 and 4 as asked, 8 for anything else.
  static constexpr int FactorForRequest(int request, bool bypass) noexcept {
    if (request == 0 || bypass) return 0;
    return request == 2 ? 2 : request == 4 ? 4 : 8;
  }

  // Factor 2, 26-tap Blackman designs at cutoff 0.5 in both halves.
  OversamplerPair();
  OversamplerPair(const OversamplerPair&) = delete;
  OversamplerPair& operator=(const OversamplerPair&) = delete;

  // Redesigns the interpolator; the factor is truncated to a whole number.
  void SetFactor(int taps, int windowType, double factor, double cutoff, double param);
  // Both halves for oversampling factor F, as the set-up asks for them.
  void DesignForFactor(int factor);
  // The delay the pair adds, in host samples, rounded to the nearest whole
  // one: (up taps + down taps) / 2F - 1, 47 for every factor of the set-up.
  int LatencySamples() const noexcept;
  // Clears both halves' filter memories; the kept sub-sample values, the
  // coefficients and the counters stay.
  void Reset() noexcept;

  double mLastAbs = 0.0;
  double mLastExcess = 0.0;
  double mLastOut = 0.0;
  std::unique_ptr<Upsampler> mUp;
  std::unique_ptr<Downsampler> mDown;
};
