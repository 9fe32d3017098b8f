#include "plugin/FollowerBank.h"

// The lane vectors pass only inside one function of this file, never through
// a call, so the note that their calling convention differs with and without
// AVX-512 concerns no call that is made.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

using V8 = double __attribute__((vector_size(64)));
using M8 = long long __attribute__((vector_size(64)));
constexpr int kGroups = FollowerBank::kLanes / 8;

// Every lane, every sample: the rising lanes take the attack, the others the
// release, and a value under the silence floor drops to 0. Selects by mask,
// not branches: which coefficient a lane takes changes from sample to sample.
// The same operations in the same order as the single follower's, so every
// vector width gives the same values.
__attribute__((always_inline)) inline void RunLoop(double* value, const double* attack,
                                                   const double* release,
                                                   const double (*in)[FollowerBank::kLanes],
                                                   int n) noexcept {
  V8 v[kGroups], at[kGroups], re[kGroups];
  for (int g = 0; g < kGroups; ++g) {
    __builtin_memcpy(&v[g], value + 8 * g, sizeof(V8));
    __builtin_memcpy(&at[g], attack + 8 * g, sizeof(V8));
    __builtin_memcpy(&re[g], release + 8 * g, sizeof(V8));
  }
  const V8 floor = {kSilenceFloor, kSilenceFloor, kSilenceFloor, kSilenceFloor,
                    kSilenceFloor, kSilenceFloor, kSilenceFloor, kSilenceFloor};
  for (int j = 0; j < n; ++j) {
    for (int g = 0; g < kGroups; ++g) {
      V8 x;
      __builtin_memcpy(&x, in[j] + 8 * g, sizeof(V8));
      const M8 rising = x > v[g];
      const V8 coef = (V8)(((M8)at[g] & rising) | ((M8)re[g] & ~rising));
      const V8 next = (v[g] - x) * coef + x;
      v[g] = (V8)((M8)next & ~(next < floor));
    }
  }
  for (int g = 0; g < kGroups; ++g) __builtin_memcpy(value + 8 * g, &v[g], sizeof(V8));
}

void RunPortable(double* value, const double* attack, const double* release,
                 const double (*in)[FollowerBank::kLanes], int n) noexcept {
  RunLoop(value, attack, release, in, n);
}

__attribute__((target("avx512f"))) void RunAvx512(double* value, const double* attack,
                                                  const double* release,
                                                  const double (*in)[FollowerBank::kLanes],
                                                  int n) noexcept {
  RunLoop(value, attack, release, in, n);
}

using RunFn = void (*)(double*, const double*, const double*, const double (*)[FollowerBank::kLanes],
                       int) noexcept;
// Chosen once while the library loads: the portable code until then.
constinit RunFn kRun = RunPortable;
const bool kChosen = [] {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) kRun = RunAvx512;
  return true;
}();

}  // namespace

void FollowerBank::Run(const double (*in)[kLanes], int n) noexcept {
  kRun(mValue, mAttack, mRelease, in, n);
}
