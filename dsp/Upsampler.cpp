#include "dsp/Upsampler.h"

#include <algorithm>
#include <iterator>

#include "dsp/PolyphaseDesign.h"

Upsampler::Upsampler(int factor, int windowType, double cutoff) {
  Design(factor, 25, windowType, cutoff, 1.0);
}

void Upsampler::Design(int factor, int taps, int windowType, double cutoff, double param) {
  const PolyphaseLayout l =
      DesignPolyphaseRows(&mCoef[0][0], factor, taps, windowType, cutoff, param);
  mFactor = l.factor;
  mFactorGain = l.factor;
  mPhase = l.factor - 1;
  mTaps = l.taps;
  mTapsPerPhase = l.tapsPerPhase;
  mDotLength = l.dotLength;
}

void Upsampler::Reset() noexcept {
  std::fill(std::begin(mHistory), std::end(mHistory), 0.0);
  std::fill(std::begin(mPhaseOut), std::end(mPhaseOut), 0.0);
}
