#pragma once
#include <emmintrin.h>

#include "dsp/VU_Envelope.h"
#include "plugin/core/FastMath.h"

// The sixteen level followers of the meters and readouts stepped side by
// side for one block: values and coefficients sit in plain arrays, so the
// per-sample step is one vectorisable loop instead of sixteen dependency
// chains through shared memory. Same law as VU_Envelope::Process.
//
// Audio thread only. A clear message that lands while a block runs wins: the
// block's result is not stored over a value someone else changed meanwhile.
class FollowerBank {
 public:
  static constexpr int kLanes = 16;
  // Lane i follows mEnv[kFollower[i]]; 12 and 13 (the averagers) are not here.
  static constexpr int kFollower[kLanes] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17};

  void Load(const VU_Envelope* env) noexcept {
    for (int i = 0; i < kLanes; ++i) {
      const VU_Envelope& e = env[kFollower[i]];
      mValue[i] = mLoaded[i] = e.Value();
      mAttack[i] = e.AttackCoef();
      mRelease[i] = e.ReleaseCoef();
    }
  }

  // This sample's inputs, two lanes (channel 0, channel 1) to a register:
  // the input levels, the output magnitudes, the excesses and the excesses
  // with channel 1's taken as a magnitude. Lanes 0-1 and 8-9 follow the
  // levels, 2-3, 10-11 and 12-13 the outputs, 4-7 the excesses and 14-15 the
  // magnitude pair. The pairs come in registers: assembled in memory from
  // single values they would stall every load on a failed store forwarding.
  void Step(__m128d level, __m128d out, __m128d excess, __m128d excessAbs) noexcept {
    StepPair(0, level);
    StepPair(2, out);
    StepPair(4, excess);
    StepPair(6, excess);
    StepPair(8, level);
    StepPair(10, out);
    StepPair(12, out);
    StepPair(14, excessAbs);
  }

  void Store(VU_Envelope* env) const noexcept {
    for (int i = 0; i < kLanes; ++i) {
      VU_Envelope& e = env[kFollower[i]];
      if (e.Value() == mLoaded[i]) e.SetValue(mValue[i]);
    }
  }

 private:
  // Branch-free: which coefficient a lane takes changes from sample to sample
  // and would defeat prediction.
  void StepPair(int i, __m128d in) noexcept {
    const __m128d floor = _mm_set1_pd(kSilenceFloor);
    const __m128d v = _mm_load_pd(mValue + i);
    const __m128d rising = _mm_cmpgt_pd(in, v);
    const __m128d coef = _mm_or_pd(_mm_and_pd(rising, _mm_load_pd(mAttack + i)),
                                   _mm_andnot_pd(rising, _mm_load_pd(mRelease + i)));
    const __m128d next = _mm_add_pd(_mm_mul_pd(_mm_sub_pd(v, in), coef), in);
    _mm_store_pd(mValue + i, _mm_andnot_pd(_mm_cmplt_pd(next, floor), next));
  }

  alignas(32) double mValue[kLanes];
  alignas(32) double mAttack[kLanes];
  alignas(32) double mRelease[kLanes];
  double mLoaded[kLanes];
};
