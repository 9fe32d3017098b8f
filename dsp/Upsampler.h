#pragma once
#include "dsp/PhaseDot.h"

// Polyphase FIR interpolator: for each input sample it computes the F phase
// outputs of a zero-stuffing interpolator at once and hands them out through
// Next, latest sub-sample first (the Downsampler's row order expects that).
// Tap i of the prototype sits in phase row i mod F at position i div F.
//
// Every phase row filters the same input history, so one history serves all
// rows: a ring of twice the row capacity, each input written at two places,
// so that the newest kPhaseRowStride inputs are always one contiguous run,
// newest first. Each row's first tap is kept apart and meets the newest
// input straight from the register it came in.
//
// Threads: Design runs on the thread that reconfigures the plug-in; Push,
// Next and Reset on the audio thread (Reset also in the plug-in's reset).
class Upsampler {
 public:
  static constexpr int kMaxFactor = 8;
  static constexpr int kMinTaps = 8;
  static constexpr int kMaxTaps = 504;
  static constexpr int kDesignCapacity = 512;

  Upsampler(int factor, int windowType, double cutoff);

  // Rebuilds the coefficient rows for factor F (held to 1..8): the cutoff is
  // held to 0..0.5 cycles per high-rate sample, the taps to 8..504, then
  // raised to a multiple of F and held to what the rows can carry (64 per
  // row). The history, the phase outputs and their signal stay.
  void Design(int factor, int taps, int windowType, double cutoff, double param);

  void Push(double x) noexcept {
    mHistoryPos = mHistoryPos == 0 ? kPhaseRowStride - 1 : mHistoryPos - 1;
    mHistory[mHistoryPos] = x;
    mHistory[mHistoryPos + kPhaseRowStride] = x;
    PhaseDotRows(mFirst, &mRest[0][0], mFactor, x, &mHistory[mHistoryPos + 1], mDotLength,
                 mPhaseOut);
    mPhase = mFactor - 1;
  }
  double Next() noexcept {
    const double v = mPhaseOut[mPhase] * mFactorGain;
    mPhase = mPhase == 0 ? mFactor - 1 : mPhase - 1;
    return v;
  }
  // The step's sub-samples all at once, in time order: sub-sample p
  // (0 the earliest) is PhaseOutput(p), which Next hands out as the
  // (F - p)th of the step. Reading them this way leaves the phase counter
  // where F calls of Next would.
  double PhaseOutput(int p) const noexcept { return mPhaseOut[p] * mFactorGain; }
  // Clears the history and the phase outputs; coefficients and the phase
  // counter stay.
  void Reset() noexcept;

  int Factor() const noexcept { return mFactor; }
  int Taps() const noexcept { return mTaps; }
  int TapsPerPhase() const noexcept { return mTapsPerPhase; }
  int Phase() const noexcept { return mPhase; }
  // Tap c of phase row `row`: prototype tap c * F + row.
  double Coef(int row, int c) const noexcept { return c == 0 ? mFirst[row] : mRest[row][c - 1]; }

 private:
  int mPhase = 0;
  int mTaps = 0;
  int mTapsPerPhase = 0;
  int mFactor = 1;
  double mFactorGain = 1.0;
  int mDotLength = kPhaseDotBlock;  // taps per phase but the first, rounded up to the block
  int mHistoryPos = 0;
  alignas(32) double mPhaseOut[kMaxFactor] = {};
  // Each row's first tap (it meets the newest input) apart from the rest.
  alignas(32) double mFirst[kMaxFactor] = {};
  alignas(32) double mRest[kMaxFactor][kPhaseRowStride] = {};
  alignas(32) double mHistory[2 * kPhaseRowStride] = {};
};
