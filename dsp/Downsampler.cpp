/*
 * Designs the decimator's kernel and handles what lies outside the per-sample path: reading taps
 * back, finishing a partial step and clearing the history.
 */
#include "dsp/Downsampler.h"

#include <algorithm>
#include <iterator>

#include "dsp/PolyphaseDesign.h"

Downsampler::Downsampler(int factor, int windowType, double cutoff) {
  Design(factor, 25, windowType, cutoff, 1.0);
}

void Downsampler::Design(int factor, int taps, int windowType, double cutoff, double param) {
  const PolyphaseLayout l = PlanPolyphase(factor, taps);
  double h[kPolyphaseDesignCapacity];
  DesignPrototype(h, l, windowType, cutoff, param);
  mDotLength = (l.taps + kPhaseDotBlock - 1) / kPhaseDotBlock * kPhaseDotBlock;
  std::fill(std::begin(mKernel), std::end(mKernel), 0.0);
  // Stored flush with the end, so h[0] meets the newest sample and the padding zeros meet the
  // oldest.
  for (int m = 0; m < l.taps; ++m) mKernel[mDotLength - 1 - m] = h[m];
  mFactor = l.factor;
  mTaps = l.taps;
  mTapsPerPhase = l.tapsPerPhase;
  mRow = 0;
}

double Downsampler::Coef(int row, int c) const noexcept {
  const int m = c * mFactor + row;
  return m < mTaps ? mKernel[mDotLength - 1 - m] : 0.0;
}

void Downsampler::CloseStep() noexcept {
  // A step cut short: its sub-samples not pushed count as silence.
  for (int r = mRow; r < mFactor; ++r) {
    // With factor 4 and one push done, r runs from 1 to 3 and overwrites stale values at base + 2,
    // + 1 and + 0.
    const int slot = (mStepBase + mFactor - 1 - r) & (kRing - 1);
    mStream[slot] = 0.0;
    mStream[slot + kRing] = 0.0;
  }
  mStepBase = (mStepBase + mFactor) & (kRing - 1);
  mRow = 0;
}

// Clears both copies of the ring; a partly filled step keeps its row count.
void Downsampler::Reset() noexcept { std::fill(std::begin(mStream), std::end(mStream), 0.0); }
