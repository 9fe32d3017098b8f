/*
 * Holds a requested factor and tap count to sizes the fixed coefficient rows can carry, then
 * designs the lowpass prototype at that length.
 */
#include "dsp/PolyphaseDesign.h"

#include <algorithm>

#include "dsp/FirDesign.h"
#include "dsp/PhaseDot.h"

PolyphaseLayout PlanPolyphase(int factor, int taps) noexcept {
  PolyphaseLayout l{};
  l.factor = std::clamp(factor, 1, kPolyphaseMaxFactor);
  taps = std::clamp(taps, 8, 504);
  taps = (taps + l.factor - 1) / l.factor * l.factor;
  // At factor 1 a request for 504 taps ends here as 64.
  l.taps = std::min(taps, l.factor * kPhaseRowStride);
  l.tapsPerPhase = l.taps / l.factor;
  return l;
}

void DesignPrototype(double* h, const PolyphaseLayout& l, int windowType, double cutoff,
                     double param) {
  DesignLowpassFir(h, l.taps, windowType, std::clamp(cutoff, 0.0, 0.5), param);
}
