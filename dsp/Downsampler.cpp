#include "dsp/Downsampler.h"

#include <algorithm>

#include "dsp/PolyphaseDesign.h"

Downsampler::Downsampler(int factor, int windowType, double cutoff) {
  Design(factor, 25, windowType, cutoff, 1.0);
}

void Downsampler::Design(int factor, int taps, int windowType, double cutoff, double param) {
  const PolyphaseLayout l =
      DesignPolyphaseRows(&mCoef[0][0], factor, taps, windowType, cutoff, param);
  mFactor = l.factor;
  mRow = 0;
  mAcc = 0.0;
  mTaps = l.taps;
  mTapsPerPhase = l.tapsPerPhase;
  mDotLength = l.dotLength;
}

void Downsampler::Reset() noexcept {
  std::fill(&mHistory[0][0], &mHistory[0][0] + kMaxFactor * 2 * kPhaseRowStride, 0.0);
  mAcc = 0.0;
}
