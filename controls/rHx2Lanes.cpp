// The history displays' followers stepped side by side for the engine: one
// display to a vector lane, eight lanes to a register where the processor
// has AVX-512. Each follower is one long chain of dependent arithmetic; side
// by side the chains overlap instead of queueing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "controls/rHx2.h"

// The lane vectors pass only between always-inlined helpers of this file,
// never through a call, so the note that their calling convention differs
// with and without AVX-512 concerns no call that is made.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {
using V8 = double __attribute__((vector_size(64)));
using M8 = long long __attribute__((vector_size(64)));
static_assert(rHx2::kRowLanes == 8);

// Every helper that takes or returns a vector is always inlined: an
// out-of-line call between the AVX-512 and the portable code would pass it
// wrongly (unoptimised builds make such calls).
__attribute__((always_inline)) inline V8 Splat(double x) noexcept {
  return V8{x, x, x, x, x, x, x, x};
}
}  // namespace

struct HistoryLanes {
  using Rows = const double (*)[rHx2::kRowLanes];
  using Histories = rHx2* const (&)[rHx2::kRowLanes];

  // SetValueFromPlug's law in every lane: a non-finite sample counts as 0, a
  // sample at or above the slice's peak raises it and takes the attack, any
  // other the release. Selects, not branches: which way a follower moves
  // changes from sample to sample.
  __attribute__((always_inline)) static inline void Step(V8 x, M8 shown, V8& env, V8& peak,
                                                         V8 attack, V8 release) noexcept {
    const M8 magnitude = (M8)x & ~(M8)Splat(-0.0);
    const M8 finite = (V8)magnitude <= Splat(std::numeric_limits<double>::max());
    const V8 a = (V8)(magnitude & finite & shown);
    const M8 rising = a >= peak;
    peak = (V8)(((M8)a & rising) | ((M8)peak & ~rising));
    const V8 coef = (V8)(((M8)attack & rising) | ((M8)release & ~rising));
    env = (env - a) * coef + a;
  }

  __attribute__((always_inline)) static inline void Run(Histories histories, Rows rows,
                                                        unsigned shown, int n) noexcept {
    constexpr int L = rHx2::kRowLanes;
    alignas(64) double env[L] = {}, peak[L] = {}, attack[L] = {}, release[L] = {};
    int count[L] = {}, perColumn[L] = {};
    M8 shownMask;
    for (int k = 0; k < L; ++k) shownMask[k] = (shown >> k) & 1u ? -1 : 0;
    for (int k = 0; k < L; ++k) {
      const rHx2* h = histories[k];
      if (!h) {
        perColumn[k] = std::numeric_limits<int>::max();  // never completes a column
        continue;
      }
      env[k] = h->mEnv;
      peak[k] = h->mPeak;
      attack[k] = h->mAttack;
      release[k] = h->mRelease.load();
      count[k] = h->mSampleCount;
      perColumn[k] = h->mSamplesPerColumn.load();
    }
    V8 e, p, at, re;
    std::memcpy(&e, env, sizeof e);
    std::memcpy(&p, peak, sizeof p);
    std::memcpy(&at, attack, sizeof at);
    std::memcpy(&re, release, sizeof re);
    int i = 0;
    while (i < n) {
      // A column spans perColumn + 1 pushes: up to the first display's
      // completing push, no column is due.
      int run = n - i;
      for (int k = 0; k < L; ++k) run = std::min(run, std::max(perColumn[k] - count[k], 0));
      for (int j = i; j < i + run; ++j) {
        V8 x;
        std::memcpy(&x, rows[j], sizeof x);
        Step(x, shownMask, e, p, at, re);
      }
      for (int k = 0; k < L; ++k) count[k] += run;
      i += run;
      if (i == n) break;
      V8 x;
      std::memcpy(&x, rows[i], sizeof x);
      Step(x, shownMask, e, p, at, re);
      ++i;
      for (int k = 0; k < L; ++k) {
        if (count[k]++ < perColumn[k]) continue;
        count[k] = 0;
        histories[k]->CompleteColumn(p[k]);
        // The next slice starts from the follower, so a long release decays
        // smoothly across columns instead of dropping to the next slice's peak.
        p[k] = e[k];
      }
    }
    std::memcpy(env, &e, sizeof e);
    std::memcpy(peak, &p, sizeof p);
    for (int k = 0; k < L; ++k) {
      rHx2* h = histories[k];
      if (!h) continue;
      h->mSampleCount = count[k];
      h->mEnv = env[k];
      h->mPeak = peak[k];
    }
  }

  static void Portable(Histories histories, Rows rows, unsigned shown, int n) noexcept {
    Run(histories, rows, shown, n);
  }
  __attribute__((target("avx512f"))) static void Avx512(Histories histories, Rows rows,
                                                        unsigned shown, int n) noexcept {
    Run(histories, rows, shown, n);
  }
};

namespace {
using PushFn = void (*)(HistoryLanes::Histories, HistoryLanes::Rows, unsigned, int) noexcept;
// Chosen once while the library loads: the portable code until then. Both
// compute the same values; AVX-512 only widens the vectors.
constinit PushFn kPush = HistoryLanes::Portable;
const bool kChosen = [] {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) kPush = HistoryLanes::Avx512;
  return true;
}();
}  // namespace

void rHx2::PushRows(rHx2* const (&histories)[kRowLanes], const double (*rows)[kRowLanes],
                    unsigned shown, int n) noexcept {
  kPush(histories, rows, shown, n);
}
