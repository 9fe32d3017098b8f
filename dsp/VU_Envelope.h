#pragma once
#include "framework/plug/Relaxed.h"
#include "core/ZeroObject.h"

// One-pole level follower for the meters and readouts: it rises with the
// attack coefficient while the input is above its value and falls with the
// release coefficient otherwise, and snaps to 0 below -120 dB so that an idle
// meter reads silence rather than a denormal tail. The averagers of the RMS
// values use the mean-square path instead.
//
// The coefficients are cached with the times and the whole-number sample rate
// they were made for, so the per-sample step computes no exponential.
//
// Threads: Process, ProcessMeanSquare and the reads run on the audio thread;
// SetTimes and SetAverageTime in reset under the plug mutex; kMsgClearHeld
// stores 0 into the value from whichever thread broadcasts it, which is why
// the value is a relaxed atomic.
class VU_Envelope : public ZeroObject {
 public:
  // The follower constant behind the meters' ballistics: over the given time
  // the distance to the input shrinks to exp(kMeterK) = 0.647 of itself.
  static constexpr double kMeterK = -0.4353339357479107;
  static constexpr double kTimeEpsilon = 2.22045e-12;
  // The attack coefficient of a follower that reaches a rising input at once.
  static constexpr double kInstantCoef = 2.22045e-15;

  VU_Envelope();
  ~VU_Envelope() override = default;

  // Recomputes a coefficient only when its time moved or the whole-number
  // part of the rate changed. An attack shorter than ten sample periods
  // follows the input at once.
  void SetTimes(double attackMs, double releaseMs, double sampleRate, double k) noexcept;
  void SetAverageTime(double averageMs, double sampleRate) noexcept;

  double Process(double x) noexcept {
    double v = mValue.load();
    const double coef = x > v ? mAttackCoef : mReleaseCoef;
    v = (v - x) * coef + x;
    if (mFloor > v) v = 0.0;
    mValue.store(v);
    return v;
  }
  void ProcessMeanSquare(double x) noexcept {
    const double s = x * x;
    mMeanSquare = (mMeanSquare - s) * mAverageCoef + s;
  }

  double Value() const noexcept { return mValue.load(); }
  void SetValue(double v) noexcept { mValue.store(v); }
  // sqrt(mean square + 2.22045e-15), clamped to [0, 1].
  double GetRms() const noexcept;
  double MeanSquare() const noexcept { return mMeanSquare; }
  // Audio thread: the running mean square, for a caller that steps the
  // averager itself over a block.
  void SetMeanSquare(double m) noexcept { mMeanSquare = m; }

  double AttackCoef() const noexcept { return mAttackCoef; }
  double ReleaseCoef() const noexcept { return mReleaseCoef; }
  double AverageCoef() const noexcept { return mAverageCoef; }
  double AttackTime() const noexcept { return mAttackTime; }
  double ReleaseTime() const noexcept { return mReleaseTime; }
  double AverageTime() const noexcept { return mAverageTime; }
  double Rate() const noexcept { return mRate; }

  // exp(k / (t * fs * 0.001)) through the table-driven exponential.
  static double Coefficient(double timeMs, double sampleRate, double k) noexcept;

 private:
  bool RateChanged(double sampleRate) const noexcept;

  Relaxed<double> mValue{0.0};
  double mReleaseCoef;
  double mAttackCoef;
  double mMeanSquare = 0.0;
  double mAverageCoef = 1.0;  // the mean square holds still until a time is set
  double mFloor;
  double mAttackTime = 1.0;
  double mReleaseTime = 300.0;
  double mAverageTime = 1.0;
  // No rate recorded yet (NaN never matches), so the first SetTimes and the
  // first SetAverageTime compute their coefficients whatever the times.
  double mRate;
};
