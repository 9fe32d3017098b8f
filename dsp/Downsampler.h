#pragma once
#include "dsp/PhaseDot.h"

// Polyphase FIR decimator: of the F sub-samples of one output sample, the
// first pushed goes to row 0, the next to row 1 and so on; each row filters
// its own history and the sums collect in an accumulator that Take hands
// out. With the Upsampler's latest-first hand-out this is an ordinary
// decimator: y[t] = sum over m of h[m] * u[tF + F - 1 - m].
//
// Each row's history is a ring of twice the row capacity written at two
// places, so its dot product runs over one contiguous run.
//
// Threads: as the Upsampler.
class Downsampler {
 public:
  static constexpr int kMaxFactor = 8;
  static constexpr int kMinTaps = 8;
  static constexpr int kMaxTaps = 504;
  static constexpr int kDesignCapacity = 512;

  Downsampler(int factor, int windowType, double cutoff);

  // Same clamping as Upsampler::Design; the histories and the accumulated
  // signal stay, the row counter and the accumulator start over.
  void Design(int factor, int taps, int windowType, double cutoff, double param);

  void Push(double u) noexcept {
    const int p = mRow;
    int& pos = mHistoryPos[p];
    pos = pos == 0 ? kPhaseRowStride - 1 : pos - 1;
    mHistory[p][pos] = u;
    mHistory[p][pos + kPhaseRowStride] = u;
    mAcc += PhaseDot(mCoef[p], &mHistory[p][pos], mDotLength);
    mRow = p + 1 == mFactor ? 0 : p + 1;
  }
  double Take() noexcept {
    const double y = mAcc;
    mAcc = 0.0;
    mRow = 0;
    return y;
  }
  // Clears the histories and the accumulator; coefficients and the row
  // counter stay.
  void Reset() noexcept;

  int Factor() const noexcept { return mFactor; }
  int Taps() const noexcept { return mTaps; }
  int TapsPerPhase() const noexcept { return mTapsPerPhase; }
  int Row() const noexcept { return mRow; }
  double Coef(int row, int c) const noexcept { return mCoef[row][c]; }

 private:
  int mTaps = 0;
  int mTapsPerPhase = 0;
  int mFactor = 1;
  int mRow = 0;
  double mAcc = 0.0;
  int mDotLength = kPhaseDotBlock;
  int mHistoryPos[kMaxFactor] = {};
  alignas(32) double mCoef[kMaxFactor][kPhaseRowStride] = {};
  alignas(32) double mHistory[kMaxFactor][2 * kPhaseRowStride] = {};
};
