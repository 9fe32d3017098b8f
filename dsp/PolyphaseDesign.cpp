#include "dsp/PolyphaseDesign.h"

#include <algorithm>

#include "dsp/FirDesign.h"
#include "dsp/PhaseDot.h"

namespace {
constexpr int kMaxFactor = 8;
constexpr int kMinTaps = 8;
constexpr int kMaxTaps = 504;
constexpr int kDesignCapacity = 512;
}  // namespace

PolyphaseLayout DesignPolyphaseRows(double* rows, int factor, int taps, int windowType,
                                    double cutoff, double param) {
  PolyphaseLayout l{};
  // The rows are fixed arrays: a factor or length they cannot carry is held
  // to what they can rather than written past their end.
  l.factor = std::clamp(factor, 1, kMaxFactor);
  cutoff = std::clamp(cutoff, 0.0, 0.5);
  taps = std::clamp(taps, kMinTaps, kMaxTaps);
  taps = (taps + l.factor - 1) / l.factor * l.factor;
  taps = std::min(taps, l.factor * kPhaseRowStride);
  l.taps = taps;
  l.tapsPerPhase = taps / l.factor;
  l.dotLength = (l.tapsPerPhase + kPhaseDotBlock - 1) / kPhaseDotBlock * kPhaseDotBlock;

  double h[kDesignCapacity];
  DesignLowpassFir(h, taps, windowType, cutoff, param);
  std::fill_n(rows, kMaxFactor * kPhaseRowStride, 0.0);
  for (int i = 0; i < taps; ++i) rows[(i % l.factor) * kPhaseRowStride + i / l.factor] = h[i];
  return l;
}
