#pragma once

// The glide of a channel's clipping threshold: while the channel clips the
// mValue moves from the mStart threshold towards the mEnd threshold, covering
// 99 % of the distance in the attack time, and back towards the mStart in the
// release time while it does not.
//
// Threads: audio thread only (refreshed at the mStart of each block, stepped
// per sample). A change of the sample rate alone keeps the coefficients until
// one of the times moves.
class ThresholdEnvelope {
 public:
  // ln 0.01: the glide covers 99 % of the distance in the given time.
  static constexpr double kGlideK = -4.605170185988091;

  void Refresh(double start, double end, double attackMs, double releaseMs,
               double sampleRate) noexcept;
  double Process(bool clipping) noexcept {
    mValue = clipping ? (mValue - mEnd) * mAttackCoef + mEnd
                      : (mValue - mStart) * mReleaseCoef + mStart;
    return mValue;
  }

  // A plain record: block processing reads the value and, with "Link" on,
  // writes it directly.

  double mStart = 1.0;
  double mEnd = 1.0;
  double mAttackMs = 1.0;
  double mReleaseMs = 1.0;
  double mValue = 1.0;
  double mAttackCoef = 0.9;
  double mReleaseCoef = 0.9;
  double mAttackMadeFor = 0.0;  // 0: the first refresh computes both
  double mReleaseMadeFor = 0.0;
};
