/*
 * Computes the follower's coefficients from times and sample rate, and turns the running mean
 * square into an RMS reading. The setters do the exponentials ahead of time, so the per-sample
 * steps in the header only multiply and add.
 */
#include "dsp/VU_Envelope.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/FastMath.h"

// The coefficients match the default times of 1 and 300 ms at 44100 Hz, so the follower can run
// before SetTimes is called.
VU_Envelope::VU_Envelope()
    : mReleaseCoef(Coefficient(300.0, 44100.0, kMeterK)),
      mAttackCoef(Coefficient(1.0, 44100.0, kMeterK)),
      mFloor(kSilenceFloor),
      mRate(std::numeric_limits<double>::quiet_NaN()) {
  SetClearTarget(&mValue, kClearFollowers);
}

double VU_Envelope::Coefficient(double timeMs, double sampleRate, double k) noexcept {
  // 300 ms at 44100 Hz is 13230 samples, so kMeterK gives about exp(-0.4353 / 13230) = 0.999967.
  return FastExpd(k / ((timeMs * sampleRate) * 0.001));
}

bool VU_Envelope::RateChanged(double sampleRate) const noexcept {
  if (std::isnan(mRate)) return true;
  // 44100.0 and 44100.9 count as the same rate.
  return std::trunc(sampleRate) != std::trunc(mRate);
}

void VU_Envelope::SetTimes(double attackMs, double releaseMs, double sampleRate,
                           double k) noexcept {
  const bool rateChanged = RateChanged(sampleRate);
  if (std::fabs(releaseMs - mReleaseTime) > kTimeEpsilon || rateChanged) {
    mReleaseTime = releaseMs;
    mReleaseCoef = Coefficient(releaseMs, sampleRate, k);
  }
  if (std::fabs(attackMs - mAttackTime) > kTimeEpsilon || rateChanged) {
    mAttackTime = attackMs;
    mAttackCoef = (1.0 / sampleRate) * 10.0 > attackMs ? kInstantCoef
                                                        : Coefficient(attackMs, sampleRate, k);
  }
  mRate = sampleRate;
}

void VU_Envelope::SetAverageTime(double averageMs, double sampleRate) noexcept {
  if (std::fabs(averageMs - mAverageTime) > kTimeEpsilon || RateChanged(sampleRate)) {
    mAverageTime = averageMs;
    mAverageCoef = Coefficient(averageMs, sampleRate, kMeterK);
  }
  mRate = sampleRate;
}

double VU_Envelope::GetRms() const noexcept {
  // With a mean square of 0 this reads about 4.7e-8, not 0.
  return std::clamp(std::sqrt(mMeanSquare + 2.22045e-15), 0.0, 1.0);
}
