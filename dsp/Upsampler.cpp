/*
 * Deals a lowpass prototype out into the phase rows that Push filters with, and clears the signal
 * state on request. The row count and dot length that Push uses are set along with the rows.
 */
#include "dsp/Upsampler.h"

#include <algorithm>
#include <iterator>

#include "dsp/PolyphaseDesign.h"

Upsampler::Upsampler(int factor, int windowType, double cutoff) {
  Design(factor, 25, windowType, cutoff, 1.0);
}

void Upsampler::Design(int factor, int taps, int windowType, double cutoff, double param) {
  const PolyphaseLayout l = PlanPolyphase(factor, taps);
  double h[kPolyphaseDesignCapacity];
  DesignPrototype(h, l, windowType, cutoff, param);
  // Zero beyond each row's taps: the dot products run over whole blocks.
  std::fill(std::begin(mFirst), std::end(mFirst), 0.0);
  std::fill(&mRest[0][0], &mRest[0][0] + kMaxFactor * kPhaseRowStride, 0.0);
  for (int i = 0; i < l.taps; ++i) {
    // At factor 4, tap 9 is row 1, c = 2, and lands in mRest[1][1].
    const int row = i % l.factor, c = i / l.factor;
    (c == 0 ? mFirst[row] : mRest[row][c - 1]) = h[i];
  }
  mFactor = l.factor;
  // Makes up for the level that zero-stuffing divides by the factor.
  mFactorGain = l.factor;
  mPhase = l.factor - 1;
  mTaps = l.taps;
  mTapsPerPhase = l.tapsPerPhase;
  mDotLength = (l.tapsPerPhase - 1 + kPhaseDotBlock - 1) / kPhaseDotBlock * kPhaseDotBlock;
  // 8 taps at factor 8 leave mRest empty; one block of zeros is still summed.
  if (mDotLength == 0) mDotLength = kPhaseDotBlock;
}

void Upsampler::Reset() noexcept {
  std::fill(std::begin(mHistory), std::end(mHistory), 0.0);
  std::fill(std::begin(mPhaseOut), std::end(mPhaseOut), 0.0);
}
