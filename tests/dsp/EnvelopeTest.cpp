/*
 * Checks two smoothers that move by one-pole steps: a meter follower with separate attack and
 * release plus a mean-square averager, and a threshold that glides between two levels. Times are
 * in milliseconds and become coefficients only when they are set, so much of this tests when a
 * cached coefficient is kept and when it is computed anew. The processing tests set times first,
 * then step sample by sample.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dsp/ThresholdEnvelope.h"
#include "dsp/VU_Envelope.h"
#include "core/FastMath.h"

namespace {

constexpr double k1 = VU_Envelope::kMeterK;

TEST(VU_Envelope, ConstructedForOneAndThreeHundredMillisecondsAt44100) {
  VU_Envelope e;
  EXPECT_EQ(e.Value(), 0.0);
  // One millisecond is 44.1 samples at this rate, so the exponent is k1 spread over the time in
  // samples.
  EXPECT_EQ(e.AttackCoef(), FastExpd(k1 / 44.1));
  EXPECT_EQ(e.ReleaseCoef(), FastExpd(k1 / (300 * 44.1)));
  // A coefficient of 1 keeps all of the old value and takes nothing from the input.
  EXPECT_EQ(e.AverageCoef(), 1.0);
  EXPECT_EQ(e.ClearGroup(), kClearFollowers);
  EXPECT_FALSE(e.IsRegistered());
  // The mean square holds still until a time is set.
  e.ProcessMeanSquare(1.0);
  EXPECT_EQ(e.MeanSquare(), 0.0);
}

TEST(VU_Envelope, ClearHeldZeroesTheValueOfItsGroup) {
  ZeroObjectHub hub;
  VU_Envelope a, b;
  b.SetClearGroup(kClearOutputPeaks);
  a.Register(&hub);
  b.Register(&hub);
  struct Case {
    int group;
    bool clearsA, clearsB;
  };
  // a keeps its default group, the followers. Neither envelope is in kClearNone, so that message
  // clears nothing here.
  for (const Case& c : {Case{kClearFollowers, true, false}, Case{kClearOutputPeaks, false, true},
                        Case{kClearAll, true, true}, Case{kClearNone, false, false}}) {
    a.SetValue(0.5);
    b.SetValue(0.5);
    int group = c.group;
    hub.Broadcast(kMsgClearHeld, &group);
    EXPECT_EQ(a.Value() == 0.0, c.clearsA) << c.group;
    EXPECT_EQ(b.Value() == 0.0, c.clearsB) << c.group;
  }
}

TEST(VU_Envelope, FollowsAConstantAndSnapsToZeroBelowTheFloor) {
  VU_Envelope e;
  e.SetTimes(5.0, 50.0, 44100.0, k1);
  for (int i = 0; i < 44100; ++i) e.Process(0.3);
  EXPECT_NEAR(e.Value(), 0.3, 1e-12);
  double previous = e.Value();
  int steps = 0;
  // Pure decay only approaches zero; the snap is what ends this loop, and the step limit below
  // turns a missing snap into a failure instead of a hang.
  while (e.Process(0.0) != 0.0) {
    ASSERT_LT(e.Value(), previous);
    ASSERT_GE(e.Value(), kSilenceFloor);
    previous = e.Value();
    ASSERT_LT(++steps, 1000000);
  }
  // The last value before the snap would have decayed just below the floor.
  EXPECT_LT(previous * e.ReleaseCoef(), kSilenceFloor);
}

TEST(VU_Envelope, AttackShorterThanTenSamplesFollowsAtOnce) {
  for (double attack : {1e-7, 1e-6}) {
    for (double fs : {44100.0, 96000.0, 192000.0}) {
      VU_Envelope e;
      e.SetTimes(attack, 300.0, fs, k1);
      // Even 1e-6 ms at 192000 is only 0.000192 of a sample. The coefficient is held at this tiny
      // value rather than 0, so one step from 0 misses 0.8 by far less than the tolerance.
      EXPECT_EQ(e.AttackCoef(), 2.22045e-15);
      EXPECT_NEAR(e.Process(0.8), 0.8, 2.22045e-15);
    }
  }
}

// Coefficients are cached with the times and the whole-number rate.
TEST(VU_Envelope, SetTimesRecomputesOnlyWhenATimeOrTheWholeRateMoves) {
  struct Case {
    double rate1, rate2;
    double attack2, release2;
    bool attackRecomputed, releaseRecomputed;
  };
  // 44100.4 and 44100.9 share the whole rate 44100, so the new rate is stored but both
  // coefficients stay. In the last case 5.0 + 1e-13 is a different double, which needs a tolerance
  // in the comparison, while 5000.0 + 1e-13 rounds back to 5000.0.
  const Case cases[] = {
      {44100.4, 44100.9, 5.0, 5000.0, false, false},
      {44100.0, 48000.0, 5.0, 5000.0, true, true},
      {44100.0, 44100.0, 7.0, 5000.0, true, false},
      {44100.0, 44100.0, 5.0, 300.0, false, true},
      {44100.0, 44100.0, 5.0 + 1e-13, 5000.0 + 1e-13, false, false},
  };
  for (const Case& c : cases) {
    VU_Envelope e;
    e.SetTimes(5.0, 5000.0, c.rate1, k1);
    const double attack1 = e.AttackCoef(), release1 = e.ReleaseCoef();
    e.SetTimes(c.attack2, c.release2, c.rate2, k1);
    EXPECT_EQ(e.Rate(), c.rate2);
    EXPECT_EQ(e.AttackCoef(), c.attackRecomputed ? VU_Envelope::Coefficient(c.attack2, c.rate2, k1)
                                                 : attack1)
        << c.rate1 << " " << c.rate2;
    EXPECT_EQ(e.ReleaseCoef(),
              c.releaseRecomputed ? VU_Envelope::Coefficient(c.release2, c.rate2, k1) : release1)
        << c.rate1 << " " << c.rate2;
  }
  // Shows that the first case proves something: computed afresh, the two rates would give
  // different coefficients.
  EXPECT_NE(VU_Envelope::Coefficient(5.0, 44100.4, k1), VU_Envelope::Coefficient(5.0, 44100.9, k1));
}

TEST(VU_Envelope, FirstSetTimesComputesWhateverTheTimes) {
  VU_Envelope e;  // made for 1 ms and 300 ms, but with no rate recorded
  // The times equal the constructor's, so comparing times alone would keep coefficients made for
  // another rate and another k.
  e.SetTimes(1.0, 300.0, 96000.0, -2.0);
  EXPECT_EQ(e.AttackCoef(), VU_Envelope::Coefficient(1.0, 96000.0, -2.0));
  EXPECT_EQ(e.ReleaseCoef(), VU_Envelope::Coefficient(300.0, 96000.0, -2.0));
  VU_Envelope avg;
  avg.SetAverageTime(1.0, 48000.0);
  EXPECT_EQ(avg.AverageCoef(), VU_Envelope::Coefficient(1.0, 48000.0, k1));
}

TEST(VU_Envelope, AveragerGivesTheRmsOfItsInput) {
  struct Case {
    double a, rms;
  };
  // An amplitude of 2 has a mean square of 4, yet GetRms stops at 1; MeanSquare itself is not
  // limited.
  for (const Case& c : {Case{0.5, 0.5}, Case{1.0, 1.0}, Case{2.0, 1.0}}) {
    VU_Envelope e;
    e.SetAverageTime(500.0, 44100.0);
    // Alternating signs average to zero but have a constant square, so only an averager that
    // squares first settles at a * a.
    for (int i = 0; i < 44100 * 60; ++i) e.ProcessMeanSquare(i % 2 ? c.a : -c.a);
    EXPECT_NEAR(e.MeanSquare(), c.a * c.a, 1e-9) << c.a;
    EXPECT_NEAR(e.GetRms(), c.rms, 1e-9) << c.a;
  }
  VU_Envelope quiet;
  quiet.SetAverageTime(500.0, 44100.0);
  quiet.ProcessMeanSquare(1.0);
  for (int i = 0; i < 44100 * 200; ++i) quiet.ProcessMeanSquare(0.0);
  // After long silence the result rests at the root of the floor, about 4.7e-8, and not at 0.
  EXPECT_NEAR(quiet.GetRms(), std::sqrt(2.22045e-15), 1e-12);
}

TEST(ThresholdEnvelope, GlidesCoverNinetyNinePercentInTheirTimes) {
  ThresholdEnvelope env;
  env.Refresh(1.0, 0.5, 100.0, 1000.0, 44100.0);
  // 100 ms is 4410 samples. Gliding from 1.0 to 0.5 leaves 1% of the distance: 0.5 + 0.5 * 0.01 =
  // 0.505. The release then starts from there, 0.495 below its goal.
  for (int i = 0; i < 4410; ++i) env.Process(true);
  EXPECT_NEAR(env.mValue, 0.505, 1e-9);
  for (int i = 0; i < 44100; ++i) env.Process(false);
  EXPECT_NEAR(env.mValue, 1.0 - 0.495 * 0.01, 1e-9);  // about 0.995
}

TEST(ThresholdEnvelope, CoefficientsFollowTheTimesNotTheRate) {
  ThresholdEnvelope env;
  EXPECT_EQ(env.mAttackCoef, 0.9);
  env.Refresh(1.0, 0.5, 100.0, 1000.0, 44100.0);
  const double attack = env.mAttackCoef, release = env.mReleaseCoef;
  EXPECT_EQ(attack, std::exp(ThresholdEnvelope::kGlideK / 4410.0));
  // New levels are taken over at once, but a changed rate with the same times leaves both
  // coefficients as they were.
  env.Refresh(0.9, 0.4, 100.0, 1000.0, 96000.0);
  EXPECT_EQ(env.mAttackCoef, attack);
  EXPECT_EQ(env.mReleaseCoef, release);
  EXPECT_EQ(env.mStart, 0.9);
  EXPECT_EQ(env.mEnd, 0.4);
  // Only the attack time changes, so only its coefficient is computed, now from the current rate:
  // 50 ms at 96000 is 4800 samples.
  env.Refresh(0.9, 0.4, 50.0, 1000.0, 96000.0);
  EXPECT_EQ(env.mAttackCoef, std::exp(ThresholdEnvelope::kGlideK / 4800.0));
  EXPECT_EQ(env.mReleaseCoef, release);
}

}  // namespace
