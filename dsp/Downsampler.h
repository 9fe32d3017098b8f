#pragma once
#include "dsp/PhaseDot.h"

// FIR decimator by F. Of the F sub-samples of one output sample the clipper
// hands over the latest first (the Upsampler's order), and Take returns the
// low-passed stream at the step's latest sub-sample:
// y[t] = sum over m of h[m] * u[tF + F - 1 - m], an ordinary decimator.
//
// The sub-samples are kept in time order in a ring of twice its capacity,
// each written at two places, so that the newest stretch is always one
// contiguous run; Take is then one dot product over it against the kernel
// stored back to front. Summing the polyphase rows one by one as they fill
// gives the same sum in another order; one long sum keeps eight partial sums
// in flight and, with the ring's stretch starting on a 32-byte boundary at
// 4X and 8X, never splits a load across cache lines.
//
// Threads: Design on the thread that reconfigures the plug-in; Push, Take
// and Reset on the audio thread (Reset also in the plug-in's reset).
class Downsampler {
 public:
  static constexpr int kMaxFactor = 8;
  static constexpr int kMinTaps = 8;
  static constexpr int kMaxTaps = 504;
  static constexpr int kDesignCapacity = 512;
  static constexpr int kRing = 512;  // kernel capacity, rounded up to the dot block

  Downsampler(int factor, int windowType, double cutoff);

  // Same clamping as Upsampler::Design; the stream history stays, the row
  // counter starts over.
  void Design(int factor, int taps, int windowType, double cutoff, double param);

  // The sub-samples of one output sample go in latest first; after F of them
  // Take gives the output sample (after fewer, the missing ones count as 0).
  void Push(double u) noexcept {
    // Pushed latest first: the step's sub-samples are placed from its end.
    const int slot = (mStepBase + mFactor - 1 - mRow) & (kRing - 1);
    mStream[slot] = u;
    mStream[slot + kRing] = u;
    mRow = mRow + 1 == mFactor ? 0 : mRow + 1;
    if (mRow == 0) mStepBase = (mStepBase + mFactor) & (kRing - 1);
  }
  // A whole step at once, u[p] its sub-sample p in time order (0 the
  // earliest): the same as pushing u[F - 1] down to u[0]. Only between steps
  // (Row() == 0).
  void PushStep(const double* u) noexcept {
    for (int p = 0; p < mFactor; ++p) {
      const int slot = (mStepBase + p) & (kRing - 1);
      mStream[slot] = u[p];
      mStream[slot + kRing] = u[p];
    }
    mStepBase = (mStepBase + mFactor) & (kRing - 1);
  }
  double Take() noexcept {
    if (mRow != 0) CloseStep();
    return PhaseDot(mKernel, &mStream[mStepBase + kRing - mDotLength], mDotLength);
  }
  // Clears the stream history; the kernel and the counters stay.
  void Reset() noexcept;

  int Factor() const noexcept { return mFactor; }
  int Taps() const noexcept { return mTaps; }
  int TapsPerPhase() const noexcept { return mTapsPerPhase; }
  int Row() const noexcept { return mRow; }
  // Tap c of polyphase row `row`: prototype tap c * F + row.
  double Coef(int row, int c) const noexcept;

 private:
  void CloseStep() noexcept;

  int mTaps = 0;
  int mTapsPerPhase = 0;
  int mFactor = 1;
  int mRow = 0;       // sub-samples of the current step pushed so far
  int mStepBase = 0;  // ring slot of the current step's earliest sub-sample
  int mDotLength = kPhaseDotBlock;  // taps rounded up to the dot block
  alignas(64) double mKernel[kRing] = {};  // mKernel[j] = h[mDotLength - 1 - j]
  alignas(64) double mStream[2 * kRing] = {};
};
