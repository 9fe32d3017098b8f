#pragma once
#include "dsp/VU_Envelope.h"
#include "core/FastMath.h"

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

  // Steps every lane through n samples; in[j][i] is sample j's input of
  // lane i. The followers feed nothing back into the processing, so a
  // stretch's inputs are gathered first and stepped here in one go, all
  // lanes at once: eight to a register where the processor has AVX-512.
  void Run(const double (*in)[kLanes], int n) noexcept;

  void Store(VU_Envelope* env) const noexcept {
    for (int i = 0; i < kLanes; ++i) {
      VU_Envelope& e = env[kFollower[i]];
      if (e.Value() == mLoaded[i]) e.SetValue(mValue[i]);
    }
  }

 private:
  alignas(64) double mValue[kLanes];
  alignas(64) double mAttack[kLanes];
  alignas(64) double mRelease[kLanes];
  double mLoaded[kLanes];
};
