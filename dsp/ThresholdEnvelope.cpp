/*
 * Takes over the block's thresholds and times, recomputing a glide coefficient only when its time
 * has moved.
 */
#include "dsp/ThresholdEnvelope.h"

#include <cmath>

namespace {
constexpr double kTimeEpsilon = 2.22045e-12;
}

void ThresholdEnvelope::Refresh(double startValue, double endValue, double attack,
                                double release, double sampleRate) noexcept {
  mStart = startValue;
  mEnd = endValue;
  mAttackMs = attack;
  mReleaseMs = release;
  if (std::fabs(mAttackMs - mAttackMadeFor) > kTimeEpsilon) {
    // 1 ms at 48000 Hz gives exp(-4.605 / 48) = 0.9085, which leaves 0.01 of the distance after 48
    // steps.
    mAttackCoef = std::exp(kGlideK / ((mAttackMs * sampleRate) * 0.001));
    mAttackMadeFor = mAttackMs;
  }
  if (std::fabs(mReleaseMs - mReleaseMadeFor) > kTimeEpsilon) {
    mReleaseCoef = std::exp(kGlideK / ((mReleaseMs * sampleRate) * 0.001));
    mReleaseMadeFor = mReleaseMs;
  }
}
