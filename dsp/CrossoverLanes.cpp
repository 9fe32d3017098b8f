#include "dsp/CrossoverLanes.h"

// The four-lane values pass only between helpers of this file that are
// always inlined, so the note that their calling convention differs with and
// without AVX concerns no call that is made (an out-of-line call between the
// AVX and the portable code would pass them wrongly, hence always_inline on
// every helper that takes or returns one).
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

using V4 = double __attribute__((vector_size(32)));

struct SectionLanes {
  V4 b0, b1, b2, a1, a2, w1, w2;
};

// One role's filter of every lane: its sections' coefficients and delay
// values gathered into lanes (idle lanes get a pass-through with no state).
struct FilterLanes {
  SectionLanes s[CrossoverLanes::kSections];

  void Load(CascadeFilter* const* f) noexcept {
    for (int k = 0; k < CrossoverLanes::kSections; ++k) {
      SectionLanes& v = s[k];
      for (int l = 0; l < CrossoverLanes::kLanes; ++l) {
        CascadeFilter::Coefficients c{1.0, 0.0, 0.0, 0.0, 0.0};
        double w1 = 0.0, w2 = 0.0;
        if (f[l]) {
          CascadeFilter& sec = f[l]->Section(k);
          c = sec.GetCoefficients();
          w1 = sec.W1();
          w2 = sec.W2();
        }
        v.b0[l] = c.b0;
        v.b1[l] = c.b1;
        v.b2[l] = c.b2;
        v.a1[l] = c.a1;
        v.a2[l] = c.a2;
        v.w1[l] = w1;
        v.w2[l] = w2;
      }
    }
  }
  void Store(CascadeFilter* const* f) const noexcept {
    for (int k = 0; k < CrossoverLanes::kSections; ++k)
      for (int l = 0; l < CrossoverLanes::kLanes; ++l)
        if (f[l]) f[l]->Section(k).SetState(s[k].w1[l], s[k].w2[l]);
  }
};

// The section step with CascadeFilter's own order of operations.
inline __attribute__((always_inline)) V4 Step(SectionLanes& v, V4 x) noexcept {
  const V4 w = x - v.a1 * v.w1 - v.a2 * v.w2;
  const V4 y = v.b0 * w + v.b1 * v.w1 + v.b2 * v.w2;
  v.w2 = v.w1;
  v.w1 = w;
  return y;
}

inline __attribute__((always_inline)) V4 Filter(FilterLanes& f, V4 x) noexcept {
  for (int k = 0; k < CrossoverLanes::kSections; ++k) x = Step(f.s[k], x);
  return x;
}

inline __attribute__((always_inline)) V4 LoadV(const double* p) noexcept {
  V4 v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
inline __attribute__((always_inline)) void StoreV(double* p, V4 v) noexcept { __builtin_memcpy(p, &v, sizeof v); }

// Copies of the state live in locals so that the compiler keeps them in
// registers across the loop.
template <bool kChain>
inline __attribute__((always_inline)) void RunLoop(FilterLanes* f, const double (*in)[4],
                                                   double (*outA)[4], double (*outB)[4],
                                                   double (*outC)[4], int n) noexcept {
  FilterLanes a = f[0], b = f[1], c1 = f[2], c2 = f[3];
  for (int i = 0; i < n; ++i) {
    const V4 x = LoadV(in[i]);
    StoreV(outA[i], Filter(a, x));
    StoreV(outB[i], Filter(b, x));
    if constexpr (kChain) StoreV(outC[i], Filter(c2, Filter(c1, x)));
  }
  f[0] = a;
  f[1] = b;
  f[2] = c1;
  f[3] = c2;
}

template <bool kChain>
void RunPortable(FilterLanes* f, const double (*in)[4], double (*outA)[4], double (*outB)[4],
                 double (*outC)[4], int n) noexcept {
  RunLoop<kChain>(f, in, outA, outB, outC, n);
}

template <bool kChain>
__attribute__((target("avx"))) void RunAvx(FilterLanes* f, const double (*in)[4],
                                           double (*outA)[4], double (*outB)[4],
                                           double (*outC)[4], int n) noexcept {
  RunLoop<kChain>(f, in, outA, outB, outC, n);
}

using RunFn = void (*)(FilterLanes*, const double (*)[4], double (*)[4], double (*)[4],
                       double (*)[4], int) noexcept;
struct Dispatch {
  RunFn plain, chain;
};
// Chosen once while the library loads (see PhaseDot): the portable code
// until then. Both compute the same values; AVX only widens the vectors.
constinit Dispatch kDispatch = {RunPortable<false>, RunPortable<true>};
const bool kChosen = [] {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx")) kDispatch = {RunAvx<false>, RunAvx<true>};
  return true;
}();

}  // namespace

void CrossoverLanes::Run(const double (*in)[kLanes], double (*outA)[kLanes],
                         double (*outB)[kLanes], double (*outC)[kLanes], int n) noexcept {
  CascadeFilter* roles[4][kLanes];
  bool regular = true;
  for (int l = 0; l < kLanes; ++l) {
    const Lane& ln = lane[l];
    roles[0][l] = ln.a;
    roles[1][l] = ln.a ? ln.b : nullptr;
    roles[2][l] = ln.a && chain ? ln.c1 : nullptr;
    roles[3][l] = ln.a && chain ? ln.c2 : nullptr;
    for (int r = 0; r < (chain ? 4 : 2); ++r)
      if (ln.a && roles[r][l]->SectionCount() != kSections) regular = false;
  }
  if (!regular) {
    for (int l = 0; l < kLanes; ++l) {
      const Lane& ln = lane[l];
      if (!ln.a) continue;
      for (int i = 0; i < n; ++i) {
        const double x = in[i][l];
        outA[i][l] = ln.a->Process(x);
        outB[i][l] = ln.b->Process(x);
        if (chain) outC[i][l] = ln.c2->Process(ln.c1->Process(x));
      }
    }
    return;
  }
  FilterLanes f[4];
  for (int r = 0; r < 4; ++r) f[r].Load(roles[r]);
  (chain ? kDispatch.chain : kDispatch.plain)(f, in, outA, outB, outC, n);
  for (int r = 0; r < 4; ++r) f[r].Store(roles[r]);
}
